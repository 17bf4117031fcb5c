/*
 * Checks the base class that prints the manifest document: its starting settings, the print
 * operations it leaves to a layout class, and the folder and names of the PDF files. The folder
 * depends on a linked component, since GetPathPDF takes the splitting rules from that component's
 * file settings and the issuer or emission date from its manifests. The link can be made from
 * either side, with SetROZuMDFe or SetDAMDFE, and the tests use both. The last test uses a
 * recording layout class to show that a linked printer reaches the component's manifests by
 * itself.
 */
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DAMDFEGravador.h"
#include "RelogioFixo.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_mdfe_damdfe_class_test {
using namespace mdfe;

TEST(ROZuMDFeDAMDFeClass, InitialSettings) {
    TROZuMDFeDAMDFeClass d;
    EXPECT_EQ(d.ROZuMDFe(), nullptr);
    EXPECT_FALSE(d.ImprimeHoraSaida);
    EXPECT_EQ(d.ImprimeHoraSaida_Hora, "");
    EXPECT_EQ(d.TipoDAMDFe, tiSemGeracao);
    EXPECT_EQ(d.TamanhoPapel, tpA4);
    EXPECT_EQ(d.Protocolo, "");
    EXPECT_FALSE(d.Cancelada);
    EXPECT_FALSE(d.Encerrado);
    EXPECT_EQ(d.ImprimeDadosExtras, (TConjuntoDadosExtrasMDFe{deValorTotal, deRelacaoDFe}));
    EXPECT_FALSE(d.ExibirMunicipioDescarregamento);
    // The printed-document base underneath.
    EXPECT_EQ(d.GetNumCopias(), 1);
    // Off at the start, which is why the folder tests below switch it on before they ask for the
    // path.
    EXPECT_FALSE(d.UsaSeparadorPathPDF);
}

TEST(ROZuMDFeDAMDFeClass, EachBasePrintOperationRaisesItsName) {
    // Pointers to members let one loop cover the four operations; each must raise an exception
    // whose whole message is the method's name.
    const struct {
        void (TROZuMDFeDAMDFeClass::*Operacao)(const TMDFe*);
        const char* Nome;
    } casos[] = {
        {&TROZuMDFeDAMDFeClass::ImprimirDAMDFe, "ImprimirDAMDFe"},
        {&TROZuMDFeDAMDFeClass::ImprimirDAMDFePDF, "ImprimirDAMDFePDF"},
        {&TROZuMDFeDAMDFeClass::ImprimirEVENTO, "ImprimirEVENTO"},
        {&TROZuMDFeDAMDFeClass::ImprimirEVENTOPDF, "ImprimirEVENTOPDF"},
    };
    TROZuMDFeDAMDFeClass impressora;
    TMDFe mdfe;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        // The casts give both list elements one type, which the braced list needs. A null document
        // and a real one must raise the same message.
        for (const TMDFe* documento : {static_cast<const TMDFe*>(nullptr), static_cast<const TMDFe*>(&mdfe)}) {
            EXPECT_EQ(MensagemDe<EROZuException>([&] { (impressora.*c.Operacao)(documento); }), c.Nome);
        }
    }
}

TEST(ROZuMDFeDAMDFeClass, ThePdfFolderIsSplitLikeTheManifestFolders) {
    // Each row switches on at most one way of splitting, so Final shows what that switch adds to
    // /pdf. The path comes back with a closing slash in each case, although it is set without one.
    const struct {
        const char* Caso;
        bool SepararPorCNPJ, AdicionarLiteral, ComManifesto;
        std::string Final;
    } casos[] = {
        {"by CNPJ: the first manifest's issuer", true, false, true, "/pdf/11222333000181/"},
        {"by CNPJ without a manifest: unchanged", true, false, false, "/pdf/"},
        {"literal", false, true, true, "/pdf/MDFe/"},
        {"nothing to split by", false, false, true, "/pdf/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string pasta = PastaTemporariaTeste();
        TROZuMDFe componente;
        componente.Configuracoes().Arquivos().SepararPorCNPJ = c.SepararPorCNPJ;
        componente.Configuracoes().Arquivos().AdicionarLiteral = c.AdicionarLiteral;
        TROZuMDFeDAMDFeClass impressora;
        impressora.SetPathPDF(pasta + "/pdf");
        impressora.UsaSeparadorPathPDF = true;
        // Without this link the printer would have no file settings and no manifests to split by.
        impressora.SetROZuMDFe(&componente);
        if (c.ComManifesto) {
            // The punctuation is dropped for the folder name: 11.222.333/0001-81 gives
            // 11222333000181. The second issuer is there to show that the first manifest decides.
            componente.Manifestos().Add().MDFe.emit.CNPJCPF = "11.222.333/0001-81";
            componente.Manifestos().Add().MDFe.emit.CNPJCPF = "99888777000100";
        }
        const std::string resultado = impressora.GetPathPDF();
        EXPECT_EQ(resultado, pasta + c.Final);
        if (c.ComManifesto) {
            EXPECT_TRUE(std::filesystem::is_directory(resultado));
        }
    }
}

TEST(ROZuMDFeDAMDFeClass, DatedPdfFoldersTakeTheEmissionDateWhenAsked) {
    // The clock stands in May while the manifest is issued in March, so the month in the folder
    // name tells which date was used: 202403 for the emission, 202405 for the clock.
    RelogioFixo relogio(EncodeDateTime(2024, 5, 20, 9, 0, 0));
    const struct {
        bool EmissaoPathMDFe;
        const char* Final;
    } casos[] = {{true, "/pdf/202403/"}, {false, "/pdf/202405/"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.EmissaoPathMDFe);
        const std::string pasta = PastaTemporariaTeste();
        TROZuMDFe componente;
        componente.Configuracoes().Arquivos().SetSepararPorMes(true);
        componente.Configuracoes().Arquivos().EmissaoPathMDFe = c.EmissaoPathMDFe;
        componente.Manifestos().Add().MDFe.Ide.dhEmi = EncodeDateTime(2024, 3, 9, 10, 15, 0);
        TROZuMDFeDAMDFeClass impressora;
        impressora.SetPathPDF(pasta + "/pdf");
        impressora.UsaSeparadorPathPDF = true;
        // Here the link is made from the component's side, and the printer must still find the
        // component's settings and manifest.
        componente.SetDAMDFE(&impressora);
        EXPECT_EQ(impressora.GetPathPDF(), pasta + c.Final);
    }
}

TEST(ROZuMDFeDAMDFeClass, ALayoutComponentPrintsTheLinkedComponentsManifests) {
    const std::string pasta = PastaTemporariaTeste();
    TROZuMDFe componente;
    TDAMDFEGravador impressora;
    impressora.SetPathPDF(pasta + "/pdf");
    componente.SetDAMDFE(&impressora);
    const std::string chaves[] = {"31240312345678000195580010000001231876543214",
                                  "31240312345678000195580010000001241876543219"};
    // The Id carries the prefix MDFe before the 44-digit key; the PDF file names expected below
    // start with the bare key.
    for (const std::string& chave : chaves) componente.Manifestos().Add().MDFe.infMDFe.Id = "MDFe" + chave;

    // A null document stands for the manifests of the linked component, so both are printed.
    impressora.ImprimirDAMDFePDF(nullptr);
    const std::string primeiro = pasta + "/pdf/" + chaves[0] + "-mdfe.pdf";
    const std::string segundo = pasta + "/pdf/" + chaves[1] + "-mdfe.pdf";
    // The two file names are joined by a line break, in the order in which the manifests were
    // added.
    EXPECT_EQ(impressora.GetArquivoPDF(), primeiro + "\r\n" + segundo);
    EXPECT_TRUE(std::filesystem::is_regular_file(primeiro));
    EXPECT_TRUE(std::filesystem::is_regular_file(segundo));
    // Two files come from a single recorded call, so the caller does not have to loop over the
    // manifests.
    ASSERT_EQ(impressora.Chamadas.size(), 1u);
    EXPECT_EQ(impressora.Chamadas[0].Operacao, "ImprimirDAMDFePDF");
}

}  // namespace rozu_mdfe_damdfe_class_test
