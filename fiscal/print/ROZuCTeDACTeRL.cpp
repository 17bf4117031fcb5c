/*
 * Holds what the DACTE forms share: page setup, scaling, file name, chaining and PDF output.
 * Imprimir and SalvarPDF both get a form from the layout factory and hand it its CT-e and
 * component through Preparar before its report runs. From there Imprimir links the reports into
 * one job, while SalvarPDF goes through GravarRelatorioPDF. The forms only point to the CT-e and
 * the component, so both must stay alive until the operation returns.
 */
#include "fiscal/print/ROZuCTeDACTeRL.h"

#include <optional>
#include <utility>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/DACTeTomador.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The originating documents, two to a row: kind, issuer's document or access key, series and number.
constexpr std::pair<const char*, int> ColunasDocumentos[] = {
    {"TIPO_1", 15}, {"CNPJCPF_1", 70}, {"DOCUMENTO_1", 43}, {"TIPO_2", 15}, {"CNPJCPF_2", 70}, {"DOCUMENTO_2", 43},
};

}  // namespace

std::string NumeroCTeFormatado(int nCT) { return FormatarNumeroSistema("000,000,000", nCT); }

void GravarRelatorioPDF(TRelatorio& Relatorio, TFiltroPDF& Filtro, TROZuCTeDACTeRL& aDACTe, const TCTe* ACTe,
                        const std::string& PrefixoTitulo, const std::string& AFile) {
    TDFeReportFortes::AjustarReport(Relatorio, aDACTe);
    TDFeReportFortes::AjustarMargem(Relatorio, aDACTe);
    TDFeReportFortes::AjustarFiltroPDF(Filtro, aDACTe, AFile);
    if (ACTe) {
        // One formatted number serves both title and keywords, so the two cannot differ.
        const std::string numero = NumeroCTeFormatado(ACTe->ide.nCT);
        Filtro.Titulo = PrefixoTitulo + numero;
        Filtro.PalavrasChave = "Número:" + numero +
                               "; Data de emissão: " + FormatarDataSistema("dd/mm/yyyy", ACTe->ide.dhEmi) +
                               "; Destinatário: " + ACTe->dest.xNome + "; CNPJ: " + ACTe->dest.CNPJCPF;
    }
    // The pages are prepared only after the report has its settings and margins, because the
    // filter writes this prepared document.
    TDocumentoPreparado documento = Relatorio.Preparar();
    // The filter would otherwise take the report's own title: a document about no CT-e carries none.
    if (!ACTe) documento.Titulo.clear();
    Filtro.Gravar(documento);
}

TfrmDACTeRL::TfrmDACTeRL() {
    for (const auto& [nome, largura] : ColunasDocumentos) cdsDocumentos.AdicionarColuna(nome, largura);
    RLCTe.LarguraPaginaMM = 210;
    RLCTe.AlturaPaginaMM = 297;
    RLCTe.MargemSuperior = RLCTe.MargemInferior = RLCTe.MargemEsquerda = RLCTe.MargemDireita = impresso::MargemPadraoMM;
    RLCTe.LarguraLayout = impresso::LarguraBanda;
    RLCTe.MostrarProgresso = false;
    // The report points into its own form, which is one reason a form must not be copied or moved.
    RLCTe.Tabela = &cdsDocumentos;
}

void TfrmDACTeRL::Preparar(const TCTe& ACTe, TROZuCTeDACTeRL& aDACTe) {
    // Set before the report runs, since the band steps and TextoResumoCanhoto dereference both
    // pointers without testing them.
    fpCTe = &ACTe;
    fpDACTe = &aDACTe;
    RLCTe.Fator = TDFeReportFortes::FatorDeEscala(aDACTe);
    // Before its key is drawn (a preview), a CT-e is proposed under its number.
    RLCTe.NomeArquivo = SomenteDigitos(ACTe.infCTe.Id).empty() ? std::to_string(ACTe.ide.nCT) + "-cte.pdf"
                                                               : TROZuCTeDACTeRL::NomeDACTe(ACTe);
}

void TfrmDACTeRL::Imprimir(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                           const std::vector<const TCTe*>& ACTes) {
    // Owns the forms until the job is over. The reports are chained by plain pointers, which stay
    // valid when the vector grows because each form has its own place on the heap.
    std::vector<std::unique_ptr<TfrmDACTeRL>> formularios;
    for (const TCTe* cte : ACTes) {
        if (!cte) continue;
        std::unique_ptr<TfrmDACTeRL> formulario = Layout();
        formulario->Preparar(*cte, aDACTe);
        // Links the previous report to this one before the form is moved into the vector, while
        // back() is still the predecessor.
        if (!formularios.empty()) formularios.back()->RLCTe.Proximo = &formulario->RLCTe;
        formularios.push_back(std::move(formulario));
    }
    // Reached with an empty list and also with one that holds nothing but null entries; front()
    // below needs at least one form.
    if (formularios.empty()) throw EROZuException("Nenhum relatorio foi inicializado.");

    TDFeReportFortes::ExibirOuImprimir(formularios.front()->RLCTe, aDACTe);
}

void TfrmDACTeRL::SalvarPDF(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe, const TCTe& ACTe,
                            const std::string& AFile) {
    std::unique_ptr<TfrmDACTeRL> formulario = Layout();
    formulario->Preparar(ACTe, aDACTe);
    GravarRelatorioPDF(formulario->RLCTe, formulario->RLPDFFilter1, aDACTe, &ACTe, "DACTE - Conhecimento nº ", AFile);
}

std::string TfrmDACTeRL::TextoResumoCanhoto() const {
    // There may be no taker; the label is then printed with nothing after it.
    const std::optional<dacte::TParteCTe> tomador = dacte::TomadorCTe(*fpCTe);
    return "EMIT: " + fpCTe->emit.xNome + " - " + "EMISSÃO: " + FormatarDataSistema("dd/mm/yyyy", fpCTe->ide.dhEmi) +
           "  -  TOMADOR: " + (tomador ? tomador->xNome : "") + " - VALOR A RECEBER: R$ " +
           fpDACTe->FormatarValorUnitario(fpCTe->vPrest.vRec);
}

}  // namespace cte
