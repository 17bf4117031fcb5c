#pragma once

// The report form of the DACTE layouts: the report, its PDF filter and the in-memory table of originating
// documents that a layout prints from, the receipt summary line, and the two class operations that print or
// preview several CT-e as one chained job and write one CT-e as a PDF file. A layout derives from it, adds its
// bands in its constructor and reads fpCTe and fpDACTe from its band steps while the report runs.
//
// A form lives for one class operation only. Main thread only; needs a QGuiApplication.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace cte {

struct TCTe;
class TROZuCTeDACTeRL;

class TfrmDACTeRL {
public:
    // Creates the documents table (six text columns) and the A4 report with 7 mm margins.
    TfrmDACTeRL();
    virtual ~TfrmDACTeRL() = default;
    TfrmDACTeRL(const TfrmDACTeRL&) = delete;
    TfrmDACTeRL& operator=(const TfrmDACTeRL&) = delete;

    // Creates one form of a layout class.
    using TFabricaLayout = std::function<std::unique_ptr<TfrmDACTeRL>()>;

    // One form per CT-e, in order, their reports chained behind the first one, which takes the component's
    // settings and margins for the whole job; then the modal preview (MostraPreview) or the printer. Raises
    // EROZuException "Nenhum relatorio foi inicializado." for no CT-e; errors of the report or the print
    // service reach the caller. The CT-e must outlive the call.
    static void Imprimir(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe, const std::vector<const TCTe*>& ACTes);
    // Writes the CT-e to AFile (full name) with the document title and keywords of a DACTE. Errors of the file
    // name and folder come from the report adapter before anything is written.
    static void SalvarPDF(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe, const TCTe& ACTe,
                          const std::string& AFile);

    // The summary line of the receipt stub: issuer, emission date, payer and the value to receive.
    std::string TextoResumoCanhoto() const;

    TRelatorio RLCTe;
    TFiltroPDF RLPDFFilter1;
    TTabelaMemoria cdsDocumentos;
    const TCTe* fpCTe = nullptr;         // not owned
    TROZuCTeDACTeRL* fpDACTe = nullptr;  // not owned

private:
    // Gives the form its CT-e and component and, with AlterarEscalaPadrao, the layout factor NovaEscala over the
    // screen's pixels per inch.
    void Preparar(const TCTe& ACTe, TROZuCTeDACTeRL& aDACTe);
};

// nCT as "000,000,000" with the system's thousands separator (000.001.234).
std::string NumeroCTeFormatado(int nCT);

// What the forms of the CT-e documents (DACTE, event, inutilization) share when they write one report: gives the
// report the component's settings and margins, prepares the filter for AFile (its name and folder
// errors come first, before anything is written) and writes the pages. With a CT-e the document is titled
// PrefixoTitulo + its number and gets the number, emission date and recipient as keywords; without one it
// has neither title nor keywords.
void GravarRelatorioPDF(TRelatorio& Relatorio, TFiltroPDF& Filtro, TROZuCTeDACTeRL& aDACTe, const TCTe* ACTe,
                        const std::string& PrefixoTitulo, const std::string& AFile);

}  // namespace cte
