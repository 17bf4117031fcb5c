#pragma once

// The report form of the CT-e event document: the report, its PDF filter and the (always empty) documents table
// of the layout, and the two class operations that print or preview one event and write it as a PDF file. A
// layout derives from it, adds its bands in its constructor and reads fpEventoCTe, fpCTe and fpDACTe from its
// band steps while the report runs.
//
// A form lives for one class operation only; the event, the CT-e and the component belong to the caller and
// must outlive the call. Main thread only; needs a QGuiApplication.

#include <functional>
#include <memory>
#include <string>

#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace cte {

struct TCTe;
struct TInfEventoCollectionItem;
class TROZuCTeDACTeRL;

class TfrmCTeDAEventoRL {
public:
    // Creates the documents table (six text columns) and the A4 report with 7 mm margins.
    TfrmCTeDAEventoRL();
    virtual ~TfrmCTeDAEventoRL() = default;
    TfrmCTeDAEventoRL(const TfrmCTeDAEventoRL&) = delete;
    TfrmCTeDAEventoRL& operator=(const TfrmCTeDAEventoRL&) = delete;

    // Creates one form of a layout class.
    using TFabricaLayout = std::function<std::unique_ptr<TfrmCTeDAEventoRL>()>;

    // The event, of the CT-e ACTe when given, with the component's settings and margins, in the modal preview
    // (MostraPreview) or on the printer. Errors of the report or the print service reach the caller.
    static void Imprimir(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                         const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe);
    // Writes the event to AFile (full name). With a CT-e the PDF is titled "DACTE - Conhecimento nº " and its
    // number, with the DACTE's keywords; without one it has neither. Errors of the file name and folder come
    // from the report adapter before anything is written.
    static void SalvarPDF(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                          const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe, const std::string& AFile);

    TRelatorio RLCTeEvento;
    TFiltroPDF RLPDFFilter1;
    TTabelaMemoria cdsDocumentos;
    TROZuCTeDACTeRL* fpDACTe = nullptr;                     // not owned
    const TCTe* fpCTe = nullptr;                            // not owned; null when the event has no CT-e
    const TInfEventoCollectionItem* fpEventoCTe = nullptr;  // not owned

private:
    static std::unique_ptr<TfrmCTeDAEventoRL> Criar(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                                                    const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe);
};

}  // namespace cte
