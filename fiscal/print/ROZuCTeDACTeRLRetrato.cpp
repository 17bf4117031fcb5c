/*
 * Builds the A4 form from a single table whose rows give a band's name, height, page rule,
 * condition, builder and fill step. The constructor turns the rows into report bands, and their
 * before-print steps go back to the row to decide whether to print and how to fill. When the
 * report starts, RLCTeBeforePrint first resets the row count, loads the documents table and sets
 * the heights that depend on the CT-e, so the bands find this state ready. The CT-e and the
 * printing component are read through fpCTe and fpDACTe, which must be set before the report runs.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"

namespace cte {

namespace {

// Has the parameters of the table's Imprime column, so it can stand in a row directly; the helpers
// below need a lambda around them.
bool Sempre(const TCTe&, const TROZuCTeDACTeRL&) { return true; }
// Substitution and annulment are left out, which is why they get no receipt stub; the documents
// band adds tcSubstituto in its own condition.
bool NormalOuComplemento(const TCTe& c) { return c.ide.tpCTe == tcNormal || c.ide.tpCTe == tcComplemento; }
bool Modelo67(const TCTe& c) { return c.ide.modelo == 67; }
bool NormalNoModal(const TCTe& c, TpcteModal Modal) { return c.ide.tpCTe == tcNormal && c.ide.modal == Modal; }

}  // namespace

// The table is built on the first call and lives until the program ends. The constructor's lambdas
// keep references to its rows, so it must stay constant. The names are also the keys by which
// RLCTeBeforePrint finds bands: a band renamed here must be renamed there too.
const std::vector<TfrmDACTeRLRetrato::TLinhaBanda>& TfrmDACTeRLRetrato::Bandas() {
    using F = TfrmDACTeRLRetrato;
    using D = const TROZuCTeDACTeRL&;
    static const std::vector<TLinhaBanda> bandas = {
        {"rlb_01_Recibo", 84, true,
         [](const TCTe& c, D d) {
             // This stub and rlb_18_Recibo share their conditions except for PosCanhoto, so at
             // most one of them prints. The air stub that follows does not look at PosCanhoto.
             return NormalOuComplemento(c) && c.ide.modal != mdAereo && d.PosCanhoto == prCabecalho;
         },
         dacte::MontarRecibo, &F::rlb_01_ReciboBeforePrint},
        {"rlb_01_Recibo_Aereo", 124, true,
         [](const TCTe& c, D) { return c.ide.modal == mdAereo && NormalOuComplemento(c); }, dacte::MontarReciboAereo,
         nullptr},
        {"rlb_02_Cabecalho", 184, false, Sempre, dacte::MontarCabecalho, &F::rlb_02_CabecalhoBeforePrint},
        {"rlb_03_DadosDACTe", 202, true, [](const TCTe& c, D) { return !Modelo67(c); }, dacte::MontarDadosDACTe,
         &F::rlb_03_DadosDACTeBeforePrint},
        {"rlb_03_DadosDACTe_OS", 69, true, [](const TCTe& c, D) { return Modelo67(c); }, dacte::MontarDadosDACTeOS,
         &F::rlb_03_DadosDACTe_OSBeforePrint},
        {"rlb_04_DadosNotaFiscal", 90, true,
         [](const TCTe& c, D) { return (c.ide.tpCTe == tcNormal || c.ide.tpCTe == tcSubstituto) && !Modelo67(c); },
         dacte::MontarDadosNotaFiscal, &F::rlb_04_DadosNotaFiscalBeforePrint},
        {"rlb_05_Complemento", 81, true, [](const TCTe& c, D) { return c.ide.tpCTe == tcComplemento; },
         dacte::MontarComplemento, &F::rlb_05_ComplementoBeforePrint},
        {"rlb_06_ProdutosPerigosos", 83, true, [](const TCTe& c, D) { return c.infCTeNorm.peri.Count() > 0; },
         dacte::MontarProdutosPerigosos, &F::rlb_06_ProdutosPerigososBeforePrint},
        {"rlb_CTeOS_PrestacaoServico", 77, false, [](const TCTe& c, D) { return Modelo67(c); },
         dacte::MontarPrestacaoServico, &F::rlb_CTeOS_PrestacaoServicoBeforePrint},
        {"rlb_06_ValorPrestacao", 117, true, Sempre, dacte::MontarValorPrestacao, &F::rlb_06_ValorPrestacaoBeforePrint},
        {"rlb_07_HeaderItens", 81, false,
         [](const TCTe& c, D) { return (NormalOuComplemento(c) || c.ide.tpCTe == tcSubstituto) && !Modelo67(c); },
         dacte::MontarDocumentos, &F::rlb_07_HeaderItensBeforePrint, &F::rlb_07_HeaderItensAfterPrint},
        {"rlb_Cte_Anulado_Substituido", 81, false,
         [](const TCTe& c, D) { return c.ide.tpCTe == tcAnulacao || c.ide.tpCTe == tcSubstituto; },
         dacte::MontarAnuladoSubstituido, &F::rlb_Cte_Anulado_SubstituidoBeforePrint},
        {"rlb_Fluxo_Carga", 44, true,
         [](const TCTe& c, D) { return c.infCTe.versao >= 3 && !Modelo67(c) && c.ide.modal == mdAereo; },
         dacte::MontarFluxoCarga, &F::rlb_Fluxo_CargaBeforePrint},
        {"rlb_09_Obs", 68, true, Sempre, dacte::MontarObs, &F::rlb_09_ObsBeforePrint},
        {"rlb_06_VeiculosNovos", 63, true, [](const TCTe& c, D) { return c.infCTeNorm.veicNovos.Count() > 0; },
         dacte::MontarVeiculosNovos, &F::rlb_06_VeiculosNovosBeforePrint},
        {"rlb_Dados_Seguradora", 44, false, [](const TCTe& c, D) { return Modelo67(c) || c.ide.modal == mdMultimodal; },
         dacte::MontarDadosSeguradora, &F::rlb_Dados_SeguradoraBeforePrint},
        {"rlb_10_ModRodFracionado", 44, true, [](const TCTe& c, D) { return NormalNoModal(c, mdRodoviario); },
         dacte::MontarModalRodoviario, &F::rlb_10_ModRodFracionadoBeforePrint},
        // Switched on by the road band only: a normal CT-e of a layout before 3.00 carried by full load.
        {"rlb_11_ModRodLot104", 107, true,
         [](const TCTe& c, D) {
             // A normal full-load road CT-e of version 2 prints this band as well as
             // rlb_10_ModRodFracionado; the same CT-e in version 3 prints only the latter.
             return NormalNoModal(c, mdRodoviario) && c.infCTeNorm.rodo.lota == ltSim && c.infCTe.versao < 3;
         },
         dacte::MontarModalRodoviarioLotacao, &F::rlb_11_ModRodLot104BeforePrint},
        {"rlb_12_ModAereo", 97, true, [](const TCTe& c, D) { return NormalNoModal(c, mdAereo); },
         dacte::MontarModalAereo, &F::rlb_12_ModAereoBeforePrint},
        {"rlb_13_ModAquaviario", 92, true, [](const TCTe& c, D) { return NormalNoModal(c, mdAquaviario); },
         dacte::MontarModalAquaviario, &F::rlb_13_ModAquaviarioBeforePrint},
        // Rail and pipeline carry no content: their height stays 0.
        {"rlb_14_ModFerroviario", 0, true, [](const TCTe& c, D) { return NormalNoModal(c, mdFerroviario); }, nullptr,
         nullptr},
        {"rlb_15_ModDutoviario", 0, true, [](const TCTe& c, D) { return NormalNoModal(c, mdDutoviario); }, nullptr,
         nullptr},
        {"rlb_16_DadosExcEmitente", 69, true, Sempre, dacte::MontarDadosExcEmitente,
         &F::rlb_16_DadosExcEmitenteBeforePrint},
        {"rlb_17_Sistema", 16, true, Sempre, dacte::MontarSistema, &F::rlb_17_SistemaBeforePrint},
        {"rlb_18_Recibo", 97, true,
         [](const TCTe& c, D d) {
             return NormalOuComplemento(c) && c.ide.modal != mdAereo && d.PosCanhoto == prRodape;
         },
         dacte::MontarReciboRodape, &F::rlb_18_ReciboBeforePrint},
    };
    return bandas;
}

// Every band is a page header, so the conditions are asked again on later pages and the page rule
// in the row is what keeps a band to page 1.
TfrmDACTeRLRetrato::TfrmDACTeRLRetrato() {
    RLCTe.AoIniciar = [this](TRelatorio&) { RLCTeBeforePrint(); };
    RLCTe.TituloPreview = "DACT-e ";
    for (const TLinhaBanda& linha : Bandas()) {
        TBanda& banda = RLCTe.AdicionarBanda(TTipoBanda::CabecalhoPagina, linha.Nome, linha.Altura);
        if (linha.Montar) linha.Montar(banda);
        // The row is captured by reference, which holds because the table is static. The form is
        // captured through this, so it must outlive the report's run and stay at its address.
        banda.AntesImprimir = [this, &linha](TBanda& b, bool& imprimir) {
            // The page rule is tested first: with PaginaAtual() at 2, rlb_09_Obs is refused
            // although its condition is Sempre, while rlb_02_Cabecalho still prints. A refused
            // band is not filled either.
            imprimir = (!linha.SoNaPrimeiraPagina || RLCTe.PaginaAtual() == 1) && linha.Imprime(*fpCTe, *fpDACTe);
            if (imprimir && linha.Preencher) (this->*linha.Preencher)(b);
        };
        if (linha.DepoisImprimir)
            banda.DepoisImprimir = [this, &linha](TBanda& b, bool& nova) { (this->*linha.DepoisImprimir)(b, nova); };
    }
}

void TfrmDACTeRLRetrato::ProtocoloCTe(const std::string& sProtocolo) { ProtocoloCompartilhado() = sProtocolo; }

void TfrmDACTeRLRetrato::RLCTeBeforePrint() {
    const TCTe& cte = *fpCTe;
    // Starts the count afresh, so that rows counted in an earlier run do not shorten this CT-e's
    // pages.
    Linhas = 0;
    PreencherDocumentos();

    // Both heights are assigned because the band keeps its last one: a CT-e after a CT-e OS must
    // go back from 144 to 117.
    RLCTe.Banda("rlb_06_ValorPrestacao").Altura = cte.ide.modelo == 67 ? 144 : 117;

    // Only the band of the document's modal keeps a height; rail and pipeline have no content.
    for (const char* modal : {"rlb_10_ModRodFracionado", "rlb_11_ModRodLot104", "rlb_12_ModAereo",
                              "rlb_13_ModAquaviario", "rlb_14_ModFerroviario", "rlb_15_ModDutoviario"})
        RLCTe.Banda(modal).Altura = 0;
    // The heights repeat those of the band table, so a change of design height has to be made in
    // both places.
    switch (cte.ide.modal) {
        case mdRodoviario:
            RLCTe.Banda("rlb_10_ModRodFracionado").Altura = 44;
            // The height alone does not show the band. A full-load CT-e of version 3 gets 107
            // here, yet the row's condition still refuses it.
            if (cte.infCTeNorm.rodo.lota != ltNao) RLCTe.Banda("rlb_11_ModRodLot104").Altura = 107;
            break;
        case mdAereo:
            RLCTe.Banda("rlb_12_ModAereo").Altura = 97;
            break;
        case mdAquaviario:
            RLCTe.Banda("rlb_13_ModAquaviario").Altura = 92;
            break;
        // Rail, pipeline and multimodal end here and keep the zero heights set above.
        default:
            break;
    }

    RLCTe.Titulo = "CT-e: " + NumeroCTeFormatado(cte.ide.nCT);
    // Done at the start and not in the header's fill step, so it runs once per report start while
    // the header prints on every page.
    AreaQRCode(RLCTe.Banda("rlb_02_Cabecalho"));
}

// The static local makes one text for all forms of this class, and returning a reference lets
// ProtocoloCTe write to it.
std::string& TfrmDACTeRLRetrato::ProtocoloCompartilhado() {
    static std::string protocolo;
    return protocolo;
}

}  // namespace cte
