// The A4 inutilization document, read back from the written PDF and from its prepared page.

#include "fiscal/print/ROZuCTeDAInutRLRetrato.h"
#include "TextoTeste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DACTeFixture.h"
#include "DAEventoFixture.h"
#include "RelogioFixo.h"
#include "platform/rtl/DateTime.h"

namespace rozu_cte_dainut_rlretrato_test {
using namespace cte;
using namespace dacte_teste;
using namespace evento_teste;

namespace {}  // namespace

// Offers two routes to the same document. PdfInutilizacao writes a file that the PDF helpers read
// back, which covers file properties and positions on paper; Linhas prepares the page in memory
// and never touches the disk, which suits tests that only compare texts.
class DAInutilizacao : public DACTeTeste {
protected:
    std::string PdfInutilizacao(const TinutCTe& Inut, const std::string& Nome, const TCTe* CTe = nullptr) {
        const std::string arquivo = pasta + "/" + Nome + ".pdf";
        TfrmCTeDAInutRLRetrato::SalvarPDF(dacte, Inut, CTe, arquivo);
        return arquivo;
    }
    // The texts of the prepared page, in drawing order.
    std::vector<std::string> Linhas(const TinutCTe& Inut) {
        TfrmCTeDAInutRLRetrato form;
        // The form is given bare addresses, so dacte and Inut must stay alive until Preparar has
        // run. Both outlast this call, and what is returned is a copy of the texts.
        form.fpDACTe = &dacte;
        form.fpInutCTe = &Inut;
        std::vector<std::string> linhas;
        // The page is taken with at(0), which throws when nothing was prepared, so an empty
        // document fails the test instead of reading past the end.
        const TDocumentoPreparado documento = form.RLCTeInut.Preparar();
        for (const TItemPreparado& item : documento.Paginas.at(0).Itens)
            if (item.Tipo == TTipoItem::Texto) linhas.push_back(item.Texto);
        return linhas;
    }
};

TEST_F(DAInutilizacao, ShowsTheVoidedRangeWithStatusProtocolAndJustification) {
    TinutCTe inut = Inutilizacao();
    // The start of the range is set on the reply, and the text expected below is "15 a 20".
    inut.RetInutCTe.nCTIni = 15;
    // The footer prints the current time, so the clock is fixed before the PDF is written and held
    // in a named variable until the test ends.
    const RelogioFixo relogio(EncodeDateTime(2024, 3, 11, 9, 8, 7));
    const std::string pdf = PdfInutilizacao(inut, "inutilizacao");
    RenderizarPagina(pdf, 1, 100, "inutilizacao");
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
    EXPECT_EQ(CampoInfoPdf(pdf, "Creator"), "Projeto ROZu (Componente CT-e)");
    EXPECT_EQ(CampoInfoPdf(pdf, "Title"), "");
    EXPECT_EQ(CampoInfoPdf(pdf, "Keywords"), "");

    // The expected texts run over several fields with single blanks between them, so they check
    // the order of captions and values as well as their presence.
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    for (const char* esperado :
         {"INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E Não possui valor fiscal, simples representação do fato indicado abaixo. "
          "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.",
          "INUTILIZAÇÃO DE NUMERAÇÃO ORGÃO 35 AMBIENTE HOMOLOGAÇÃO - SEM VALOR FISCAL ANO 23 MODELO 57 SÉRIE 1 "
          "NÚMERAÇÃO INUTILIZADA 15 a 20 STATUS 102 - Inutilizacao de numero homologado Nº PROTOCOLO "
          "135230000000050 11/03/2023 10:00:00 JUSTIFICATIVA Numeracao pulada por falha no sistema",
          "DATA E HORA DA IMPRESSÃO: 11/03/2024 09:08:07 Projeto ROZu - https://www.projetorozu.com.br -"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(Contem(texto, esperado)) << texto;
    }
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    // Finding "15 a 20" in the text would not show which caption it belongs to. Here the caption
    // standing over the value is picked from the four neighbours of that row.
    EXPECT_EQ(LegendaSobre(palavras, "15 a 20", {"ANO", "MODELO", "SÉRIE", "NÚMERAÇÃO INUTILIZADA"}),
              "NÚMERAÇÃO INUTILIZADA");
    EXPECT_EQ(LegendaSobre(palavras, "57", {"ANO", "MODELO", "SÉRIE", "NÚMERAÇÃO INUTILIZADA"}), "MODELO");
    // The footer closes the page at its bottom.
    EXPECT_GT(AcharPalavra(palavras, "IMPRESSÃO:").yMin, 800);
}

// Request and reply disagree in the first two cases, so an environment taken from the reply would
// fail. One second after midnight still prints 00:00:01; a reception time with no time part prints
// the date alone.
TEST_F(DAInutilizacao, EnvironmentIsTheRequestsAndTheProtocolDateDropsMidnight) {
    const struct {
        const char* Caso;
        TpcnTipoAmbiente Pedido, Resposta;
        TDateTime Recebimento;
        const char* Ambiente;
        const char* Protocolo;
    } casos[] = {
        {"homologation request, production reply", taHomologacao, taProducao, EncodeDateTime(2023, 3, 11, 10, 0, 0),
         "HOMOLOGAÇÃO - SEM VALOR FISCAL", "135230000000050 11/03/2023 10:00:00"},
        {"production request, homologation reply", taProducao, taHomologacao, EncodeDateTime(2023, 3, 11, 0, 0, 1),
         "PRODUÇÃO", "135230000000050 11/03/2023 00:00:01"},
        {"reply at midnight", taProducao, taProducao, EncodeDate(2023, 3, 11), "PRODUÇÃO",
         "135230000000050 11/03/2023"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        TinutCTe inut = Inutilizacao(caso.Pedido);
        inut.RetInutCTe.tpAmb = caso.Resposta;
        inut.RetInutCTe.dhRecbto = caso.Recebimento;
        const std::vector<std::string> linhas = Linhas(inut);
        // Comparing with a list of one text also fails when something extra is drawn between the
        // two captions.
        EXPECT_EQ(LinhasEntre(linhas, "AMBIENTE", "ANO"), std::vector<std::string>{caso.Ambiente});
        EXPECT_EQ(LinhasEntre(linhas, "Nº PROTOCOLO", "JUSTIFICATIVA"), std::vector<std::string>{caso.Protocolo});
    }
}

TEST_F(DAInutilizacao, JustificationKeepsItsLinesAndWrapsLongOnes) {
    TinutCTe inut = Inutilizacao();
    std::string longa = "Numeração";
    // Gives 9 + 12 * 17 = 213 characters, too long for one line of the box but short enough for
    // two.
    for (int i = 0; i < 12; ++i) longa += " pulada por falha";
    inut.RetInutCTe.xJust = "Primeira linha - Ação\nSegunda linha\n" + longa;
    // The printing line, time included, is the end marker of the search below, so it has to be
    // known beforehand.
    const RelogioFixo relogio(EncodeDateTime(2024, 3, 11, 9, 8, 7));
    const std::vector<std::string> linhas =
        LinhasEntre(Linhas(inut), "JUSTIFICATIVA", "DATA E HORA DA IMPRESSÃO: 11/03/2024 09:08:07");
    // Stops here on another count, because the checks that follow index up to linhas[3].
    ASSERT_EQ(linhas.size(), 4u) << ::testing::PrintToString(linhas);
    EXPECT_EQ(linhas[0], "Primeira linha - Ação");
    EXPECT_EQ(linhas[1], "Segunda linha");
    // Joining the two halves with one blank gives the text back, so the wrap breaks at a blank and
    // loses no word.
    EXPECT_EQ(linhas[2] + " " + linhas[3], longa);
}

// The credit appears only when system and user are both empty. With one of them missing the
// separator stays, as in "S - " and " - Conceição".
TEST_F(DAInutilizacao, FooterShowsSystemAndUserOrTheCredit) {
    const struct {
        const char* Sistema;
        const char* Usuario;
        const char* Rodape;
    } casos[] = {
        {"", "", "Desenvolvido por Projeto ROZu - https://www.projetorozu.com.br"},
        {"S", "", "S - "},
        {"", "Conceição", " - Conceição"},
        {"TALVI", "Conceição", "TALVI - Conceição"},
    };
    const TinutCTe inut = Inutilizacao();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Rodape);
        dacte.Sistema = caso.Sistema;
        dacte.Usuario = caso.Usuario;
        // Relies on the footer being the last text drawn. Both settings are assigned on every turn
        // because dacte is shared by the cases.
        EXPECT_EQ(Linhas(inut).back(), caso.Rodape);
    }
}

TEST_F(DAInutilizacao, PdfWithCTeIsTitledAfterItAndFramesArePenWidthOne) {
    const TCTe cte = DocumentoDACTe();
    const std::string pdf = PdfInutilizacao(Inutilizacao(), "inutilizacao-cte", &cte);
    EXPECT_EQ(CampoInfoPdf(pdf, "Title"), "Inutilização - Conhecimento nº 000.001.234");
    EXPECT_EQ(CampoInfoPdf(pdf, "Keywords"),
              "Número:000.001.234; Data de emissão: 09/03/2023; Destinatário: Destinatário da Silva; CNPJ: "
              "111.444.777-35");
    EXPECT_EQ(CampoInfoPdf(pdf, "Creator"), "Projeto ROZu (Componente CT-e)");
    // The CT-e only titles the file.
    EXPECT_FALSE(Contem(Compacto(TextoBruto(pdf, 1)), "000.001.234"));

    TfrmCTeDAInutRLRetrato form;
    form.fpDACTe = &dacte;
    // Kept in a variable because the form holds its address; a temporary would be gone before
    // Preparar runs.
    const TinutCTe inut = Inutilizacao();
    form.fpInutCTe = &inut;
    int formas = 0;
    const TDocumentoPreparado documento = form.RLCTeInut.Preparar();
    for (const TItemPreparado& item : documento.Paginas.at(0).Itens)
        if (item.Tipo == TTipoItem::Moldura || item.Tipo == TTipoItem::Linha) {
            ++formas;
            EXPECT_EQ(item.Espessura, 1);
        }
    // Without this count a page with no frames or rules would pass, since the loop would have
    // compared nothing.
    EXPECT_GT(formas, 10);
}

}  // namespace rozu_cte_dainut_rlretrato_test
