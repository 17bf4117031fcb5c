#pragma once

// The report form of the DAMDFE: the report, its PDF filter and the table of unloading municipalities (one row
// each) that the document list prints from, and the two class operations that print or preview several
// manifests as one chained job and write one manifest as a PDF file. A layout derives from it, adds its bands
// in its constructor and reads fpMDFe and fpDAMDFe from its band steps while the report runs.
//
// A form lives for one class operation only. Main thread only; needs a QGuiApplication.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace mdfe {

class TMDFe;
class TROZuMDFeDAMDFeRL;

class TfrlDAMDFeRL {
public:
    // Creates the municipalities table and the A4 report with 7 mm margins.
    TfrlDAMDFeRL();
    virtual ~TfrlDAMDFeRL() = default;
    TfrlDAMDFeRL(const TfrlDAMDFeRL&) = delete;
    TfrlDAMDFeRL& operator=(const TfrlDAMDFeRL&) = delete;

    // Creates one form of a layout class.
    using TFabricaLayout = std::function<std::unique_ptr<TfrlDAMDFeRL>()>;

    // One form per manifest, in order, their reports chained behind the first one, which takes the component's
    // settings and margins for the whole job; then the modal preview (MostraPreview) or the printer. No
    // manifest: nothing happens. The manifests must outlive the call.
    static void Imprimir(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                         const std::vector<const TMDFe*>& AMDFes);
    // Writes the manifest to AFile (full name), titled "DAMDFe - MDFe nº " and its number, with its number,
    // emission date and issuer as keywords. Errors of the file name and folder come from the report adapter
    // before anything is written.
    static void SalvarPDF(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe,
                          const std::string& AFile);

    TRelatorio RLMDFe;
    TFiltroPDF RLPDFFilter1;
    TTabelaMemoria cdsMunicipios;           // one row per unloading municipality, in order
    const TMDFe* fpMDFe = nullptr;          // not owned
    TROZuMDFeDAMDFeRL* fpDAMDFe = nullptr;  // not owned

    // Gives the form its manifest and component, one table row per unloading municipality and, with
    // AlterarEscalaPadrao, the layout factor; the report is then ready to lay out.
    void Preparar(const TMDFe& AMDFe, TROZuMDFeDAMDFeRL& ADAMDFe);
};

// nMDF as "000,000,000" with the system's thousands separator (000.000.123).
std::string NumeroMDFeFormatado(int nMDF);

}  // namespace mdfe
