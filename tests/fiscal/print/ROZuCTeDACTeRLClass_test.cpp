#include "fiscal/print/ROZuCTeDACTeRLClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DACTeFixture.h"
#include "TestMensagem.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

using namespace cte;
using namespace dacte_teste;

namespace {

// Texts of the page's items, joined by blanks.
std::string TextoDaPagina(const TPaginaPreparada& Pagina) {
    std::string texto;
    for (const TItemPreparado& item : Pagina.Itens)
        if (item.Tipo == TTipoItem::Texto) texto += item.Texto + " ";
    return texto;
}

std::string Titulo(int nCT) { return "DACTE - Conhecimento nº 000.000.00" + std::to_string(nCT); }

}  // namespace

// The component linked to a CT-e component holding the CT-e numbered 1, 2 and 3, PDFs going to the test folder.
class DACTeComponente : public DACTeTeste {
protected:
    void SetUp() override {
        DACTeTeste::SetUp();
        dacte.SetROZuCTE(&componente);
        for (int n = 1; n <= 3; ++n)
            componente.Conhecimentos().Add().CTe = DocumentoDACTe(57, [n](TCTe& c) { c.ide.nCT = n; });
        dacte.SetPathPDF(pasta + "/pdf/");
    }
    void TearDown() override {
        dacte.SetROZuCTE(nullptr);
        DACTeTeste::TearDown();
    }

    std::string ArquivoDaChave(int Indice) {
        return pasta + "/pdf/" + SomenteDigitos(componente.Conhecimentos().Items(Indice).CTe.infCTe.Id) + "-cte.pdf";
    }

    TROZuCTe componente;
};

TEST_F(DACTeComponente, ImprimirDACTePDFWritesOneFilePerCTeOfTheList) {
    dacte.ImprimirDACTePDF(nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string arquivo = ArquivoDaChave(i);
        EXPECT_EQ(componente.Conhecimentos().Items(i).NomeArqPDF, arquivo);
        ASSERT_TRUE(std::filesystem::exists(arquivo));
        EXPECT_EQ(CampoInfoPdf(arquivo, "Title"), Titulo(i + 1));
        EXPECT_NE(Compacto(TextoBruto(arquivo, 1))
                      .find(ChaveEmGrupos(SomenteDigitos(componente.Conhecimentos().Items(i).CTe.infCTe.Id))),
                  std::string::npos);
    }
    EXPECT_EQ(dacte.GetArquivoPDF(), ArquivoDaChave(2));

    // A CT-e of its own: only its file, in ArquivoPDF; the list's names stay.
    const TCTe avulso = DocumentoDACTe(57, [](TCTe& c) { c.ide.nCT = 9; });
    dacte.SetROZuCTE(nullptr);
    dacte.ImprimirDACTePDF(&avulso);
    EXPECT_EQ(dacte.GetArquivoPDF(), pasta + "/pdf/" + SomenteDigitos(avulso.infCTe.Id) + "-cte.pdf");
    EXPECT_EQ(CampoInfoPdf(dacte.GetArquivoPDF(), "Title"), Titulo(9));
    EXPECT_EQ(componente.Conhecimentos().Items(0).NomeArqPDF, ArquivoDaChave(0));
}

TEST_F(DACTeComponente, NomeDocumentoGivesEveryCTeTheSameFile) {
    dacte.SetNomeDocumento("unico");
    dacte.ImprimirDACTePDF(nullptr);
    const std::string unico = pasta + "/pdf/unico.pdf";
    EXPECT_EQ(dacte.GetArquivoPDF(), unico);
    EXPECT_EQ(CampoInfoPdf(unico, "Title"), Titulo(3));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(componente.Conhecimentos().Items(i).NomeArqPDF, unico);
        EXPECT_FALSE(std::filesystem::exists(ArquivoDaChave(i)));
    }
}

TEST_F(DACTeComponente, ImprimirDACTePrintsTheListAsOneJobOnA4) {
    const struct {
        const char* Caso;
        TpcnTamanhoPapel Papel;
        int Copias;
    } casos[] = {{"A4", tpA4, 1}, {"A4 two copies", tpA4_2vias, 2}, {"A5 until its layout comes", tpA5, 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        servico->Pedidos.clear();
        dacte.TamanhoPapel = caso.Papel;
        dacte.SetNumCopias(caso.Copias);
        dacte.ImprimirDACTe(nullptr);
        ASSERT_EQ(servico->Pedidos.size(), 1u);
        EXPECT_EQ(servico->ImpressoraGravada.FCopias, caso.Copias);
        const TDocumentoPreparado& documento = servico->Pedidos[0].Documento;
        ASSERT_EQ(documento.Paginas.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TPaginaPreparada& pagina = documento.Paginas[i];
            EXPECT_EQ(pagina.LarguraMM, 210);
            EXPECT_EQ(pagina.AlturaMM, 297);
            const std::string texto = TextoDaPagina(pagina);
            EXPECT_NE(texto.find("01/01"), std::string::npos);
            EXPECT_NE(texto.find("000.000.00" + std::to_string(i + 1)), std::string::npos) << texto;
        }
    }
    // A CT-e of its own needs no list.
    servico->Pedidos.clear();
    const TCTe avulso = DocumentoDACTe();
    dacte.SetROZuCTE(nullptr);
    dacte.ImprimirDACTe(&avulso);
    ASSERT_EQ(servico->Pedidos.size(), 1u);
    EXPECT_EQ(servico->Pedidos[0].Documento.Paginas.size(), 1u);
}

TEST_F(DACTeComponente, WithoutLinkedComponentTheListOperationsRefuse) {
    dacte.SetROZuCTE(nullptr);
    const std::function<void()> operacoes[] = {[&] { dacte.ImprimirDACTe(nullptr); },
                                               [&] { dacte.ImprimirDACTePDF(nullptr); }};
    for (const auto& operacao : operacoes) {
        EXPECT_EQ(MensagemDe<EROZuException>(operacao), "Componente ROZuCTE não associado.");
    }
    EXPECT_TRUE(servico->Pedidos.empty());
    EXPECT_FALSE(std::filesystem::exists(pasta + "/pdf"));
}

TEST_F(DACTeComponente, AnEmptyListPrintsNothing) {
    componente.Conhecimentos().Clear();
    EXPECT_EQ(MensagemDe<EROZuException>([&] { dacte.ImprimirDACTe(nullptr); }), "Nenhum relatorio foi inicializado.");
    dacte.ImprimirDACTePDF(nullptr);
    EXPECT_EQ(dacte.GetArquivoPDF(), "");
    EXPECT_FALSE(std::filesystem::exists(pasta + "/pdf"));
}
