/*
 * Prepares manifest report forms and hands them to the report adapter, as one chained print job or
 * as one PDF. A factory makes the form, Preparar gives it its manifest, component and table rows,
 * and only then may its report be laid out, because the layout's bands read those pointers. The
 * forms are owned by the running operation and are destroyed when it returns.
 */
#include "fiscal/print/ROZuMDFeDAMDFeRL.h"

#include <utility>

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

std::string NumeroMDFeFormatado(int nMDF) { return FormatarNumeroSistema("000,000,000", nMDF); }

TfrlDAMDFeRL::TfrlDAMDFeRL() {
    // Ten characters hold the largest 32-bit index, 2147483647.
    cdsMunicipios.AdicionarColuna("INDICE", 10);
    RLMDFe.LarguraPaginaMM = 210;
    RLMDFe.AlturaPaginaMM = 297;
    RLMDFe.MargemSuperior = RLMDFe.MargemInferior = RLMDFe.MargemEsquerda = RLMDFe.MargemDireita =
        impresso::MargemPadraoMM;
    RLMDFe.LarguraLayout = impresso::LarguraBanda;
    RLMDFe.Tabela = &cdsMunicipios;
}

void TfrlDAMDFeRL::Preparar(const TMDFe& AMDFe, TROZuMDFeDAMDFeRL& ADAMDFe) {
    fpMDFe = &AMDFe;
    fpDAMDFe = &ADAMDFe;
    RLMDFe.Fator = TDFeReportFortes::FatorDeEscala(ADAMDFe);
    // Before its key is drawn (a preview), a manifest is proposed under its number.
    RLMDFe.NomeArquivo = SomenteDigitos(AMDFe.infMDFe.Id).empty() ? std::to_string(AMDFe.Ide.nMDF) + "-mdfe.pdf"
                                                                  : TROZuMDFeDAMDFeRL::NomeDAMDFe(AMDFe);
    // Emptied first, so preparing a form again does not add to the earlier rows.
    cdsMunicipios.EmptyDataSet();
    for (int i = 0; i < AMDFe.infDoc.infMunDescarga.Count(); ++i) {
        cdsMunicipios.Append();
        // A row carries just the position in infMunDescarga; the data stays in the manifest.
        cdsMunicipios.SetField("INDICE", std::to_string(i));
        cdsMunicipios.Post();
    }
}

void TfrlDAMDFeRL::Imprimir(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                            const std::vector<const TMDFe*>& AMDFes) {
    std::vector<std::unique_ptr<TfrlDAMDFeRL>> formularios;
    for (const TMDFe* documento : AMDFes) {
        // Null entries are skipped without breaking the chain.
        if (!documento) continue;
        std::unique_ptr<TfrlDAMDFeRL> formulario = Layout();
        formulario->Preparar(*documento, ADAMDFe);
        // Proximo points into a form held by unique_ptr, so the address survives the growth of the
        // vector.
        if (!formularios.empty()) formularios.back()->RLMDFe.Proximo = &formulario->RLMDFe;
        formularios.push_back(std::move(formulario));
    }
    if (formularios.empty()) return;
    TDFeReportFortes::ExibirOuImprimir(formularios.front()->RLMDFe, ADAMDFe);
}

void TfrlDAMDFeRL::SalvarPDF(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe,
                             const std::string& AFile) {
    std::unique_ptr<TfrlDAMDFeRL> formulario = Layout();
    formulario->Preparar(AMDFe, ADAMDFe);
    TDFeReportFortes::AjustarReport(formulario->RLMDFe, ADAMDFe);
    TDFeReportFortes::AjustarMargem(formulario->RLMDFe, ADAMDFe);
    TFiltroPDF& filtro = formulario->RLPDFFilter1;
    TDFeReportFortes::AjustarFiltroPDF(filtro, ADAMDFe, AFile);
    const std::string numero = NumeroMDFeFormatado(AMDFe.Ide.nMDF);
    filtro.Titulo = "DAMDFe - MDFe nº " + numero;
    filtro.PalavrasChave = "Número:" + numero +
                           "; Data de emissão: " + FormatarDataSistema("dd/mm/yyyy", AMDFe.Ide.dhEmi) +
                           "; CNPJ: " + AMDFe.emit.CNPJCPF;
    // Lays the report out, so the settings and margins must already be applied.
    filtro.Gravar(formulario->RLMDFe.Preparar());
}

}  // namespace mdfe
