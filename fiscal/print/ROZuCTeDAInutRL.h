#pragma once

// The report form of the CT-e inutilization document: the report, its PDF filter and the one-row table that
// makes its detail band print once, and the two class operations that print or preview an inutilization and
// write it as a PDF file. A layout derives from it, adds its bands in its constructor and reads fpInutCTe and
// fpDACTe from its band steps while the report runs.
//
// A form lives for one class operation only; the inutilization, the CT-e and the component belong to the caller
// and must outlive the call. Main thread only; needs a QGuiApplication.

#include <functional>
#include <memory>
#include <string>

#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace cte {

struct TCTe;
class TinutCTe;
class TROZuCTeDACTeRL;

class TfrmCTeDAInutRL {
public:
    // Creates the table with its single row and the A4 report that runs over it.
    TfrmCTeDAInutRL();
    virtual ~TfrmCTeDAInutRL() = default;
    TfrmCTeDAInutRL(const TfrmCTeDAInutRL&) = delete;
    TfrmCTeDAInutRL& operator=(const TfrmCTeDAInutRL&) = delete;

    // Creates one form of a layout class.
    using TFabricaLayout = std::function<std::unique_ptr<TfrmCTeDAInutRL>()>;

    // The inutilization with the component's settings and margins, in the modal preview (MostraPreview) or on
    // the printer. ACTe is not printed. Errors of the report or the print service reach the caller.
    static void Imprimir(const TFabricaLayout& Layout, TROZuCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe,
                         const TCTe* ACTe);
    // Writes the inutilization to AFile (full name), created by "Projeto ROZu (Componente CT-e)". With a CT-e the
    // PDF is titled "Inutilização - Conhecimento nº " and its number, with the DACTE's keywords; without one it
    // has neither. Errors of the file name and folder come from the report adapter before anything is written.
    static void SalvarPDF(const TFabricaLayout& Layout, TROZuCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe,
                          const TCTe* ACTe, const std::string& AFile);

    TRelatorio RLCTeInut;
    TFiltroPDF RLPDFFilter1;
    TTabelaMemoria cdsItens;
    const TinutCTe* fpInutCTe = nullptr;  // not owned
    const TCTe* fpCTe = nullptr;          // not owned; only titles the PDF
    TROZuCTeDACTeRL* fpDACTe = nullptr;   // not owned

private:
    static std::unique_ptr<TfrmCTeDAInutRL> Criar(const TFabricaLayout& Layout, TROZuCTeDACTeRL& ADACTe,
                                                  const TinutCTe& AInutCTe, const TCTe* ACTe);
};

}  // namespace cte
