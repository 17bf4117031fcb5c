/*
 * Checks the base class for printing a DACTE without producing a page: its starting values, the
 * print operations that only raise their own name, and the folder it gives for PDF files. The
 * folder tests link a printer to a TROZuCTe, so the path comes from the printer's own PathPDF plus
 * the component's file settings and its loaded documents. Each case builds a fresh component,
 * printer and temporary folder, so no setting or directory passes from one case to the next.
 */
#include "fiscal/cte/ROZuCTeDACTEClass.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RelogioFixo.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_cte_dacteclass_test {
using namespace cte;

TEST(ROZuCTeDACTEClass, InitialSettings) {
    TROZuCTeDACTEClass d;
    EXPECT_EQ(d.ROZuCTE(), nullptr);
    EXPECT_FALSE(d.ImprimirHoraSaida);
    EXPECT_EQ(d.ImprimirHoraSaida_Hora, "");
    EXPECT_EQ(d.TipoDACTE, tiSemGeracao);
    EXPECT_EQ(d.TamanhoPapel, tpA4);
    EXPECT_EQ(d.Protocolo, "");
    EXPECT_FALSE(d.Cancelada);
    EXPECT_FALSE(d.ExibeResumoCanhoto);
    EXPECT_FALSE(d.EPECEnviado);
    EXPECT_EQ(d.PosCanhoto, prCabecalho);
    EXPECT_FALSE(d.ImprimeDescPorc);
    // The printed-document base underneath.
    EXPECT_EQ(d.GetNumCopias(), 1);
    EXPECT_DOUBLE_EQ(d.MargemDireita, 5.1);
}

// The message is the operation's name with DACTE in capitals, so ImprimirDACTe raises
// "ImprimirDACTE". Null and a real document must give the same text, which shows that the argument
// plays no part.
TEST(ROZuCTeDACTEClass, EachBasePrintOperationRaisesItsName) {
    const struct {
        void (TROZuCTeDACTEClass::*Operacao)(const TCTe*);
        const char* Nome;
    } casos[] = {
        {&TROZuCTeDACTEClass::ImprimirDACTe, "ImprimirDACTE"},
        {&TROZuCTeDACTEClass::ImprimirDACTePDF, "ImprimirDACTEPDF"},
        {&TROZuCTeDACTEClass::ImprimirEVENTO, "ImprimirEVENTO"},
        {&TROZuCTeDACTEClass::ImprimirEVENTOPDF, "ImprimirEVENTOPDF"},
        {&TROZuCTeDACTEClass::ImprimirINUTILIZACAO, "ImprimirINUTILIZACAO"},
        {&TROZuCTeDACTEClass::ImprimirINUTILIZACAOPDF, "ImprimirINUTILIZACAOPDF"},
    };
    TROZuCTeDACTEClass impressora;
    TCTe cte;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        for (const TCTe* documento : {static_cast<const TCTe*>(nullptr), static_cast<const TCTe*>(&cte)}) {
            EXPECT_EQ(MensagemDe<EROZuException>([&] { (impressora.*c.Operacao)(documento); }), c.Nome);
        }
    }
}

TEST(ROZuCTeDACTEClass, ThePdfFolderIsSplitLikeTheXmlFolders) {
    const struct {
        const char* Caso;
        bool SepararPorCNPJ, AdicionarLiteral;
        int Modelo;  // -1: no document loaded
        // Expected tail after the temporary folder; a missing closing slash is added before the
        // comparison.
        std::string Final;
    } casos[] = {
        {"by CNPJ: the first document's issuer", true, false, 57, "/pdf/11222333000181"},
        {"no document: unchanged", true, true, -1, "/pdf/"},
        {"literal of a CT-e", false, true, 57, "/pdf/CTe"},
        {"literal of the component's model", false, true, 0, "/pdf/CTeOS"},
        {"a GTV-e gets no literal", false, true, 64, "/pdf/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string pasta = PastaTemporariaTeste();
        TROZuCTe componente;
        // The model setting matters where the document's own model is 0: the literal then falls
        // back to CTeOS.
        componente.Configuracoes().Geral().SetModeloDF(moCTeOS);
        componente.Configuracoes().Arquivos().SepararPorCNPJ = c.SepararPorCNPJ;
        componente.Configuracoes().Arquivos().AdicionarLiteral = c.AdicionarLiteral;
        TROZuCTeDACTEClass impressora;
        impressora.SetPathPDF(pasta + "/pdf");
        impressora.UsaSeparadorPathPDF = true;
        impressora.SetROZuCTE(&componente);
        if (c.Modelo >= 0) {
            TCTe& cte = componente.Conhecimentos().Add().CTe;
            cte.ide.modelo = c.Modelo;
            // The punctuation has to go: 11.222.333/0001-81 becomes the folder 11222333000181. The
            // second document's CNPJ must leave no trace in the path.
            cte.emit.CNPJ = "11.222.333/0001-81";
            componente.Conhecimentos().Add().CTe.emit.CNPJ = "99888777000100";
        }
        const std::string resultado = impressora.GetPathPDF();
        std::string esperado = pasta + c.Final;
        if (esperado.back() != '/') esperado += '/';
        EXPECT_EQ(resultado, esperado);
        // Asking for the path also creates the folder, which is checked here just for the cases
        // with a document.
        if (c.Modelo >= 0) {
            EXPECT_TRUE(std::filesystem::is_directory(resultado));
        }
    }
}

TEST(ROZuCTeDACTEClass, DatedPdfFoldersTakeTheEmissionDateWhenAsked) {
    // The clock stands in May 2024 and the document is dated March 2023, so 202303 or 202405 tells
    // which date was used.
    RelogioFixo relogio(EncodeDateTime(2024, 5, 20, 9, 0, 0));
    const struct {
        bool EmissaoPathCTe;
        const char* Final;
    } casos[] = {{true, "/pdf/202303/"}, {false, "/pdf/202405/"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.EmissaoPathCTe);
        const std::string pasta = PastaTemporariaTeste();
        TROZuCTe componente;
        componente.Configuracoes().Arquivos().SetSepararPorMes(true);
        componente.Configuracoes().Arquivos().EmissaoPathCTe = c.EmissaoPathCTe;
        componente.Conhecimentos().Add().CTe.ide.dhEmi = EncodeDateTime(2023, 3, 9, 10, 15, 0);
        TROZuCTeDACTEClass impressora;
        impressora.SetPathPDF(pasta + "/pdf");
        impressora.UsaSeparadorPathPDF = true;
        // The link is made from the component's side here, and GetPathPDF must still reach the
        // loaded document.
        componente.SetDACTE(&impressora);
        EXPECT_EQ(impressora.GetPathPDF(), pasta + c.Final);
    }
}

}  // namespace rozu_cte_dacteclass_test
