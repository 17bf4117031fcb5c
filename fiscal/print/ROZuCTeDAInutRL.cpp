/*
 * Runs one inutilization report per call: Criar has the layout factory build a form and hands it
 * the caller's objects, then Imprimir or SalvarPDF drives the form's report, and the unique_ptr
 * frees the form on return or on an exception. The constructor prepares the table and the page, so
 * a layout's own constructor finds both ready when it adds its bands.
 */
#include "fiscal/print/ROZuCTeDAInutRL.h"

#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/ROZuCTeDACTeRL.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuDFeReportFortes.h"

namespace cte {

TfrmCTeDAInutRL::TfrmCTeDAInutRL() {
    cdsItens.AdicionarColuna("CODIGO", 60);
    cdsItens.Append();
    cdsItens.SetField("CODIGO", "1");
    cdsItens.Post();
    RLCTeInut.Tabela = &cdsItens;
    RLCTeInut.LarguraPaginaMM = 210;
    RLCTeInut.AlturaPaginaMM = 297;
    // Starting values only when printing or previewing: AjustarMargem then overwrites all four
    // with the component's margins.
    RLCTeInut.MargemSuperior = RLCTeInut.MargemInferior = impresso::MargemPadraoMM;
    RLCTeInut.MargemEsquerda = RLCTeInut.MargemDireita = impresso::MargemPadraoMM;
    RLCTeInut.LarguraLayout = impresso::LarguraBanda;
    RLPDFFilter1.Criador = "Projeto ROZu (Componente CT-e)";
}

std::unique_ptr<TfrmCTeDAInutRL> TfrmCTeDAInutRL::Criar(const TFabricaLayout& Layout, TROZuCTeDACTeRL& ADACTe,
                                                        const TinutCTe& AInutCTe, const TCTe* ACTe) {
    // The layout's constructor runs inside this call, while the three pointers are still null, so
    // a layout may read them only from steps that run with the report.
    std::unique_ptr<TfrmCTeDAInutRL> formulario = Layout();
    formulario->fpDACTe = &ADACTe;
    formulario->fpInutCTe = &AInutCTe;
    formulario->fpCTe = ACTe;
    formulario->RLCTeInut.Fator = TDFeReportFortes::FatorDeEscala(ADACTe);
    return formulario;
}

void TfrmCTeDAInutRL::Imprimir(const TFabricaLayout& Layout, TROZuCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe,
                               const TCTe* ACTe) {
    std::unique_ptr<TfrmCTeDAInutRL> formulario = Criar(Layout, ADACTe, AInutCTe, ACTe);
    TDFeReportFortes::ExibirOuImprimir(formulario->RLCTeInut, ADACTe);
}

void TfrmCTeDAInutRL::SalvarPDF(const TFabricaLayout& Layout, TROZuCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe,
                                const TCTe* ACTe, const std::string& AFile) {
    std::unique_ptr<TfrmCTeDAInutRL> formulario = Criar(Layout, ADACTe, AInutCTe, ACTe);
    GravarRelatorioPDF(formulario->RLCTeInut, formulario->RLPDFFilter1, ADACTe, ACTe, "Inutilização - Conhecimento nº ",
                       AFile);
}

}  // namespace cte
