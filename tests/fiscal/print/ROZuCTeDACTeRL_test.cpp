/*
 * Sends CT-e documents through TfrmDACTeRLRetrato::Imprimir and inspects the requests that arrive
 * in the fixture's servico->Pedidos: their kind, job data and prepared pages. Options are set on
 * the fixture's dacte before each call, since Imprimir takes them from there. The last test needs
 * no print job: it builds a form directly, fills its documents table, and points it at a CT-e and
 * at dacte before asking for the receipt summary.
 */
#include "fiscal/print/ROZuCTeDACTeRL.h"

#include <gtest/gtest.h>

#include "DACTeFixture.h"
#include "TestMensagem.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_cte_dacte_rl_test {
using namespace cte;
using namespace dacte_teste;

class DACTeForm : public DACTeTeste {};

namespace {

// Texts of the page's items, joined by blanks.
std::string TextoDaPaginaRL(const TPaginaPreparada& Pagina) {
    std::string texto;
    for (const TItemPreparado& item : Pagina.Itens)
        if (item.Tipo == TTipoItem::Texto) texto += item.Texto + " ";
    return texto;
}

}  // namespace

TEST_F(DACTeForm, ImprimirChainsEveryCTeIntoOneJobNumberedPerDocument) {
    const TCTe primeiro = DocumentoDACTe(), segundo = DocumentoDACTe();
    TfrmDACTeRLRetrato::Imprimir(dacte, {&primeiro, &segundo});
    ASSERT_EQ(servico->Pedidos.size(), 1u);
    const auto& pedido = servico->Pedidos[0];
    EXPECT_EQ(pedido.Tipo, "imprimir");
    EXPECT_EQ(pedido.Trabalho.Nome, "CT-e: 000.001.234");
    EXPECT_EQ(pedido.Trabalho.TituloPreview, "DACT-e ");
    ASSERT_EQ(pedido.Documento.Paginas.size(), 2u);
    for (const TPaginaPreparada& pagina : pedido.Documento.Paginas) {
        // Numbering restarts with each document: the second CT-e is the job's second page, yet it
        // is page 1 of 1 and not 2 of 2.
        EXPECT_EQ(pagina.Numero, 1);
        EXPECT_NE(TextoDaPaginaRL(pagina).find("01/01"), std::string::npos);
    }
}

TEST_F(DACTeForm, ImprimirChoosesPreviewOrPrinterAndTheDialog) {
    const struct {
        const char* Caso;
        bool Preview, Setup;
        const char* Tipo;
        // Setup counts only without preview: the first case has both set and still expects no
        // dialog.
        bool Dialogo;
    } casos[] = {
        {"preview", true, true, "visualizar", false},
        {"printer with setup", false, true, "imprimir", true},
        {"printer", false, false, "imprimir", false},
    };
    const TCTe c = DocumentoDACTe();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        // All cases share one service, so the earlier request must go or the count of 1 below
        // fails from the second case on.
        servico->Pedidos.clear();
        dacte.MostraPreview = caso.Preview;
        dacte.MostraSetup = caso.Setup;
        TfrmDACTeRLRetrato::Imprimir(dacte, {&c, &c});
        ASSERT_EQ(servico->Pedidos.size(), 1u);
        EXPECT_EQ(servico->Pedidos[0].Tipo, caso.Tipo);
        EXPECT_EQ(servico->Pedidos[0].Trabalho.MostrarDialogo, caso.Dialogo);
    }
}

TEST_F(DACTeForm, ImprimirWithoutCTeFails) {
    EXPECT_EQ(MensagemDe<EROZuException>([&] { TfrmDACTeRLRetrato::Imprimir(dacte, {}); }),
              "Nenhum relatorio foi inicializado.");
    // The exception must come before anything is handed to the service.
    EXPECT_TRUE(servico->Pedidos.empty());
}

TEST_F(DACTeForm, ScaleFollowsNovaEscala) {
    const TCTe c = DocumentoDACTe();
    dacte.AlterarEscalaPadrao = true;
    dacte.NovaEscala = 72;
    dacte.MargemSuperior = dacte.MargemEsquerda = 0;
    TfrmDACTeRLRetrato::Imprimir(dacte, {&c});
    ASSERT_EQ(servico->Pedidos.size(), 1u);
    // The key barcode: 30 high, in a box 292 design pixels wide that keeps ten blank modules each side.
    double esquerda = 1e9, direita = 0;
    for (const TItemPreparado& item : servico->Pedidos[0].Documento.Paginas.at(0).Itens)
        if (item.Tipo == TTipoItem::Retangulo && std::abs(item.Caixa.height() - 30 * 0.75) < 1e-6) {
            // The start values 1e9 and 0 give way to the first bar found. With no bar at all the
            // width would be -1e9 and the check below fails.
            esquerda = std::min(esquerda, item.Caixa.left());
            direita = std::max(direita, item.Caixa.right());
        }
    // At this scale a design pixel measures 0.75, so the box is 219 wide. The 20 blank modules
    // take their share of it, and the bars span the rest.
    EXPECT_NEAR(direita - esquerda, 292 * 0.75 * ModulosChave / (ModulosChave + 20), 1e-6);
}

TEST_F(DACTeForm, DocumentsTableAndReceiptSummary) {
    TfrmDACTeRLRetrato form;
    EXPECT_EQ(form.cdsDocumentos.ColunaCount(), 6);
    form.cdsDocumentos.Append();
    // The column holds 70 characters, so 80 nines are cut to 70 when stored.
    form.cdsDocumentos.SetField("CNPJCPF_1", std::string(80, '9'));
    form.cdsDocumentos.Post();
    EXPECT_EQ(form.cdsDocumentos.FieldByName("CNPJCPF_1").size(), 70u);

    const struct {
        const char* Caso;
        const char* toma4;
        TpcteTomador toma03;
        const char* Tomador;
    } casos[] = {
        {"sender", "", tmRemetente, "REMETENTE DE CARGAS SA"},
        {"dispatcher", "", tmExpedidor, "EXPEDIDOR LTDA"},
        {"receiver", "", tmRecebedor, "RECEBEDOR LTDA"},
        {"recipient", "", tmDestinatario, "Destinatário da Silva"},
        {"other payer", "OUTRO TOMADOR", tmOutros, "OUTRO TOMADOR"},
        {"other without name", "", tmOutros, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        TCTe c = DocumentoDACTe();
        c.ide.toma4.xNome = caso.toma4;
        c.ide.toma03.Toma = caso.toma03;
        // The form keeps only a pointer, and c lives for one pass, so it is set anew for each
        // case.
        form.fpCTe = &c;
        form.fpDACTe = &dacte;
        // An empty taker name drops nothing else: the line then reads "TOMADOR: " directly
        // followed by " - VALOR A RECEBER".
        EXPECT_EQ(form.TextoResumoCanhoto(), std::string("EMIT: TRANSPORTADORA TALVI LTDA - EMISSÃO: 09/03/2023  -  "
                                                         "TOMADOR: ") +
                                                 caso.Tomador + " - VALOR A RECEBER: R$ 1.500,00");
    }
}

}  // namespace rozu_cte_dacte_rl_test
