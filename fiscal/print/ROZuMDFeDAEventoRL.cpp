/*
 * Builds a form for one MDF-e event, then prints or previews it or writes it as a PDF. Criar
 * serves both paths: the layout factory makes the form, and the caller's objects, the scale and
 * the report's file name are set before the report runs. Imprimir leaves the rest to
 * ExibirOuImprimir, while SalvarPDF applies the same settings and margins itself, then the target
 * file, title and keywords, and writes last.
 */
#include "fiscal/print/ROZuMDFeDAEventoRL.h"

#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace mdfe {

namespace {

// The documents table the layout's item band names; nothing fills it.
constexpr const char* ColunasDocumentos[] = {"TIPO_1", "CNPJCPF_1", "DOCUMENTO_1",
                                             "TIPO_2", "CNPJCPF_2", "DOCUMENTO_2"};

}  // namespace

// Adds the columns but no row. A layout's constructor runs after this one and can rely on the page
// size and layout width; the margins set here are replaced later by AjustarMargem.
TfrmMDFeDAEventoRL::TfrmMDFeDAEventoRL() {
    for (const char* coluna : ColunasDocumentos) Datasource1.AdicionarColuna(coluna, 70);
    RLMDFeEvento.LarguraPaginaMM = 210;
    RLMDFeEvento.AlturaPaginaMM = 297;
    RLMDFeEvento.MargemSuperior = RLMDFeEvento.MargemInferior = impresso::MargemPadraoMM;
    RLMDFeEvento.MargemEsquerda = RLMDFeEvento.MargemDireita = impresso::MargemPadraoMM;
    RLMDFeEvento.LarguraLayout = impresso::LarguraBanda;
}

std::unique_ptr<TfrmMDFeDAEventoRL> TfrmMDFeDAEventoRL::Criar(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                                                              const TInfEventoCollectionItem& AEventoMDFe,
                                                              const TMDFe* AMDFe) {
    // The three pointers are still null while the layout's constructor runs, so only its band
    // steps may read them.
    std::unique_ptr<TfrmMDFeDAEventoRL> formulario = Layout();
    formulario->fpDAMDFe = &ADAMDFe;
    formulario->fpEventoMDFe = &AEventoMDFe;
    formulario->fpMDFe = AMDFe;
    formulario->RLMDFeEvento.Fator = TDFeReportFortes::FatorDeEscala(ADAMDFe);
    formulario->RLMDFeEvento.NomeArquivo = TROZuMDFeDAMDFeRL::NomeEvento(AEventoMDFe);
    return formulario;
}

void TfrmMDFeDAEventoRL::Imprimir(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                                  const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe) {
    std::unique_ptr<TfrmMDFeDAEventoRL> formulario = Criar(Layout, ADAMDFe, AEventoMDFe, AMDFe);
    TDFeReportFortes::ExibirOuImprimir(formulario->RLMDFeEvento, ADAMDFe);
}

void TfrmMDFeDAEventoRL::SalvarPDF(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                                   const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe,
                                   const std::string& AFile) {
    std::unique_ptr<TfrmMDFeDAEventoRL> formulario = Criar(Layout, ADAMDFe, AEventoMDFe, AMDFe);
    TDFeReportFortes::AjustarReport(formulario->RLMDFeEvento, ADAMDFe);
    TDFeReportFortes::AjustarMargem(formulario->RLMDFeEvento, ADAMDFe);
    TFiltroPDF& filtro = formulario->RLPDFFilter1;
    TDFeReportFortes::AjustarFiltroPDF(filtro, ADAMDFe, AFile);
    const TRetInfEvento& resultado = AEventoMDFe.RetInfEvento;
    // An event not registered yet has no result: its own key names it then.
    const std::string chave = resultado.chMDFe.empty() ? AEventoMDFe.InfEvento.chMDFe : resultado.chMDFe;
    filtro.Titulo = "DAMDFe EVENTO - MDFe " + chave;
    // Sequence and date are read from the registration result, the author from the event itself.
    // The mask pads the sequence to nine digits, so 1 gets eight zeros in front.
    filtro.PalavrasChave = "Número: " + FormatarNumeroSistema("000,000,000", resultado.nSeqEvento) +
                           "; Data de emissão: " + FormatarDataSistema("dd/mm/yyyy", resultado.dhRegEvento) +
                           "; CNPJ: " + AEventoMDFe.InfEvento.CNPJCPF;
    // Stays last: Preparar runs the report, whose band steps read the pointers set in Criar, and
    // Gravar needs the file name, title and keywords already in the filter.
    filtro.Gravar(formulario->RLMDFeEvento.Preparar());
}

}  // namespace mdfe
