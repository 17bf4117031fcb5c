/*
 * Prepares the report form of a CT-e event and sends it to the preview, the printer or a PDF file.
 * Both outputs go through Criar, which makes the form with the layout's factory and then hands it
 * the event, the CT-e and the component. The layout's constructor thus runs while those pointers
 * are still null and may only build controls; data is read once the report runs.
 */
#include "fiscal/print/ROZuCTeDAEventoRL.h"

#include <utility>

#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/ROZuCTeDACTeRL.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuDFeReportFortes.h"

namespace cte {

namespace {

// The documents table the layout's item band names; nothing fills it.
constexpr std::pair<const char*, int> ColunasDocumentosEvento[] = {
    {"TIPO_1", 14}, {"CNPJCPF_1", 70}, {"DOCUMENTO_1", 33}, {"TIPO_2", 14}, {"CNPJCPF_2", 70}, {"DOCUMENTO_2", 33},
};

}  // namespace

TfrmCTeDAEventoRL::TfrmCTeDAEventoRL() {
    for (const auto& [nome, largura] : ColunasDocumentosEvento) cdsDocumentos.AdicionarColuna(nome, largura);
    RLCTeEvento.LarguraPaginaMM = 210;
    RLCTeEvento.AlturaPaginaMM = 297;
    RLCTeEvento.MargemSuperior = RLCTeEvento.MargemInferior = impresso::MargemPadraoMM;
    RLCTeEvento.MargemEsquerda = RLCTeEvento.MargemDireita = impresso::MargemPadraoMM;
    RLCTeEvento.LarguraLayout = impresso::LarguraBanda;
    // A starting title only; a layout may replace it when the report starts, as the portrait one
    // does.
    RLCTeEvento.Titulo = "DACTe CC";
}

std::unique_ptr<TfrmCTeDAEventoRL> TfrmCTeDAEventoRL::Criar(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                                                            const TInfEventoCollectionItem& AEventoCTe,
                                                            const TCTe* ACTe) {
    // The factory must yield a form, as the result is used at once.
    std::unique_ptr<TfrmCTeDAEventoRL> formulario = Layout();
    formulario->fpDACTe = &aDACTe;
    formulario->fpEventoCTe = &AEventoCTe;
    formulario->fpCTe = ACTe;
    // The scale and the file name come from the component and the event, so they can be set only
    // here, not in the constructor.
    formulario->RLCTeEvento.Fator = TDFeReportFortes::FatorDeEscala(aDACTe);
    formulario->RLCTeEvento.NomeArquivo = TROZuCTeDACTeRL::NomeEvento(AEventoCTe);
    return formulario;
}

void TfrmCTeDAEventoRL::Imprimir(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                                 const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe) {
    std::unique_ptr<TfrmCTeDAEventoRL> formulario = Criar(Layout, aDACTe, AEventoCTe, ACTe);
    // Has to finish with the report before returning: the form is destroyed at the end of this
    // function.
    TDFeReportFortes::ExibirOuImprimir(formulario->RLCTeEvento, aDACTe);
}

void TfrmCTeDAEventoRL::SalvarPDF(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                                  const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe,
                                  const std::string& AFile) {
    std::unique_ptr<TfrmCTeDAEventoRL> formulario = Criar(Layout, aDACTe, AEventoCTe, ACTe);
    GravarRelatorioPDF(formulario->RLCTeEvento, formulario->RLPDFFilter1, aDACTe, ACTe, "DACTE - Conhecimento nº ",
                       AFile);
}

}  // namespace cte
