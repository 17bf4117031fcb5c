#pragma once

// The DACTE printing component: the CT-e printing component that the layouts of this folder serve (A4 and A5
// DACTE, event and inutilization documents). It holds the settings those layouts read; its print operations
// choose the layout and run it. Not thread-safe; main thread only, with a QGuiApplication.

#include <string>
#include <vector>

#include "fiscal/cte/ROZuCTeDACTEClass.h"

namespace cte {

class TROZuCTeDACTeRL : public TROZuCTeDACTEClass {
public:
    TROZuCTeDACTeRL() = default;

    // Kept with the settings; the printer dialog itself follows MostraSetup and MostraPreview.
    bool PrintDialog = true;

    // Prints or previews the DACTE of ACTE, or without one of every CT-e of the linked component, in list
    // order, as one job. Raises EROZuException "Componente ROZuCTE não associado." when the list is needed and
    // no component is linked, and "Nenhum relatorio foi inicializado." when there is no CT-e at all.
    void ImprimirDACTe(const TCTe* ACTE) override;
    // Writes one PDF per CT-e (ACTE, or each CT-e of the linked component's list, whose item then keeps its
    // file's name in NomeArqPDF) named "<the key's 44 digits>-cte.pdf" in PathPDF, or NomeDocumento when set;
    // ArquivoPDF names the last file written. The same link error as ImprimirDACTe, before anything is written;
    // a file error stops the run and leaves the files written before it.
    void ImprimirDACTePDF(const TCTe* ACTE) override;

    // The full name of a CT-e's DACTE file: PathPDF with the key's digits + "-cte.pdf", or NomeDocumento.
    std::string NomeArquivoDACTe(const TCTe& ACTE);

private:
    // The CT-e of the linked component's list, in order; raises the link error without one.
    std::vector<const TCTe*> DocumentosDaLista();
};

}  // namespace cte
