#pragma once

// The report form of the MDF-e event document: the report, its PDF filter and the (always empty) documents table
// of the layout, and the two class operations that print or preview one event and write it as a PDF file. A
// layout derives from it, adds its bands in its constructor and reads fpEventoMDFe, fpMDFe and fpDAMDFe from its
// band steps while the report runs.
//
// A form lives for one class operation only; the event, the manifest and the component belong to the caller and
// must outlive the call. Main thread only; needs a QGuiApplication.

#include <functional>
#include <memory>
#include <string>

#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace mdfe {

class TMDFe;
struct TInfEventoCollectionItem;
class TROZuMDFeDAMDFeRL;

class TfrmMDFeDAEventoRL {
public:
    // Creates the documents table and the A4 report with 7 mm margins.
    TfrmMDFeDAEventoRL();
    virtual ~TfrmMDFeDAEventoRL() = default;
    TfrmMDFeDAEventoRL(const TfrmMDFeDAEventoRL&) = delete;
    TfrmMDFeDAEventoRL& operator=(const TfrmMDFeDAEventoRL&) = delete;

    using TFabricaLayout = std::function<std::unique_ptr<TfrmMDFeDAEventoRL>()>;

    // The event, of the manifest AMDFe when given, with the component's settings and margins, in the modal
    // preview (MostraPreview) or on the printer. Errors of the report or the print service reach the caller.
    static void Imprimir(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                         const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe);
    // Writes the event to AFile (full name), titled "DAMDFe EVENTO - MDFe " and the manifest's key of the
    // result (of the event when the result has none), with the sequence, the registration date and the
    // author as keywords. Errors of the file name and folder come from the report adapter before anything is
    // written.
    static void SalvarPDF(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                          const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe, const std::string& AFile);

    TRelatorio RLMDFeEvento;
    TFiltroPDF RLPDFFilter1;
    TTabelaMemoria Datasource1;
    TROZuMDFeDAMDFeRL* fpDAMDFe = nullptr;                   // not owned
    const TInfEventoCollectionItem* fpEventoMDFe = nullptr;  // not owned
    const TMDFe* fpMDFe = nullptr;                           // not owned; null when the event has no manifest

private:
    static std::unique_ptr<TfrmMDFeDAEventoRL> Criar(const TFabricaLayout& Layout, TROZuMDFeDAMDFeRL& ADAMDFe,
                                                     const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe);
};

}  // namespace mdfe
