#pragma once

// The DACTE printing component: the CT-e printing component that the layouts of this folder serve (A4 and A5
// DACTE, event and inutilization documents). It holds the settings those layouts read; its print operations
// choose the layout and run it. Not thread-safe; main thread only, with a QGuiApplication.

#include <string>
#include <vector>

#include "fiscal/cte/ROZuCTeDACTEClass.h"

namespace cte {

struct TInfEventoCollectionItem;
class TinutCTe;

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

    // Prints or previews every event of the linked component's event list, in order, each as its own job. With
    // CT-e in the component's list, an event goes with the CT-e whose key has the digits of its own (none when
    // no key matches) and ACTE is not used; with an empty list every event goes with ACTE.
    void ImprimirEVENTO(const TCTe* ACTE) override;
    // Writes one PDF per event, "<the event Id's digits>-procEventoCTe.pdf" in PathPDF (or NomeDocumento), each
    // with its CT-e found as for printing; ACTE, when given, goes with every event instead. ArquivoPDF names the
    // files written, joined by CR LF. A file error stops the run and leaves the files written before it.
    void ImprimirEVENTOPDF(const TCTe* ACTE) override;
    // Prints or previews the linked component's inutilization; ACTE only titles its PDF.
    void ImprimirINUTILIZACAO(const TCTe* ACTE) override;
    // Writes the inutilization to "<its ID's digits>-procInutCTe.pdf" in PathPDF (or NomeDocumento); ArquivoPDF
    // names the file before it is written. With ACTE the PDF is titled after that CT-e.
    void ImprimirINUTILIZACAOPDF(const TCTe* ACTE) override;
    // The four raise EROZuException "Componente ROZuCTE não associado." without a linked component, before
    // anything is printed or written.

    // The bare names of a CT-e's DACTE file (the key's digits + "-cte.pdf") and of an event's (the identifier's
    // digits + "-procEventoCTe.pdf"): what a print or a preview proposes when the document is saved as PDF.
    static std::string NomeDACTe(const TCTe& ACTE);
    static std::string NomeEvento(const TInfEventoCollectionItem& AEvento);
    // The full name of a CT-e's DACTE file: PathPDF with NomeDACTe, or NomeDocumento.
    std::string NomeArquivoDACTe(const TCTe& ACTE);
    // The full names of an event's and of an inutilization's PDF, built the same way.
    std::string NomeArquivoEvento(const TInfEventoCollectionItem& AEvento);
    std::string NomeArquivoInutilizacao(const TinutCTe& AInutCTe);

private:
    // The linked component; raises the link error without one.
    TROZuCTe& CTeAssociado();
    // The CT-e of the linked component's list, in order; raises the link error without one.
    std::vector<const TCTe*> DocumentosDaLista();
    // The CT-e an event goes with: ACTE when the list is empty or Sempre, else the listed CT-e of its key.
    const TCTe* CTeDoEvento(const TInfEventoCollectionItem& AEvento, const TCTe* ACTE, bool Sempre);
};

}  // namespace cte
