#pragma once

// The DAMDFE printing component: the MDF-e printing component that the A4 DAMDFE and the MDF-e event document
// of this folder serve. Its print operations run the layouts over the manifests and events of the linked MDF-e
// component. Not thread-safe; main thread only, with a QGuiApplication.

#include <string>
#include <vector>

#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"

namespace mdfe {

struct TInfEventoCollectionItem;

class TROZuMDFeDAMDFeRL : public TROZuMDFeDAMDFeClass {
public:
    TROZuMDFeDAMDFeRL() = default;

    // Kept with the settings; the printer dialog itself follows MostraSetup and MostraPreview.
    bool PrintDialog = true;

    // Prints or previews the DAMDFE of AMDFe, or without one of every manifest of the linked component, in list
    // order, as one job whose page numbers restart with each manifest. No manifest: nothing happens.
    void ImprimirDAMDFe(const TMDFe* AMDFe) override;
    // Writes one PDF per manifest (AMDFe, or each manifest of the linked component) named "<the key's 44
    // digits>-mdfe.pdf" in PathPDF, or NomeDocumento when set; ArquivoPDF names the last file written. A file
    // error stops the run and leaves the files written before it.
    void ImprimirDAMDFePDF(const TMDFe* AMDFe) override;
    // Prints or previews every event of the linked component, in order, each as its own job: with AMDFe, with
    // that manifest; otherwise with the listed manifest whose key has the digits of the event's, or with none.
    void ImprimirEVENTO(const TMDFe* AMDFe) override;
    // Writes one PDF per event, "<the event Id's digits>-procEventoMDFe.pdf" in PathPDF (or NomeDocumento), each
    // with AMDFe when given or when no manifest is listed, else with its manifest found as for printing.
    // ArquivoPDF names the files written, joined by CR LF.
    void ImprimirEVENTOPDF(const TMDFe* AMDFe) override;
    // The operations that read the linked component's lists raise EROZuException "Componente ROZuMDFe não
    // associado." without one, before anything is printed or written.

    // The bare names of a manifest's DAMDFE file and of an event's: what a print or a preview proposes when
    // the document is saved as PDF.
    static std::string NomeDAMDFe(const TMDFe& AMDFe);
    static std::string NomeEvento(const TInfEventoCollectionItem& AEvento);
    // The full names: PathPDF with the bare name, or NomeDocumento.
    std::string NomeArquivoDAMDFe(const TMDFe& AMDFe);
    std::string NomeArquivoEvento(const TInfEventoCollectionItem& AEvento);

    // The address printed after "Consulte em:" for a manifest of that state and environment: the linked
    // component's consultation address; empty without a component or when its services table has none.
    std::string URLConsulta(int cUF, TpcnTipoAmbiente tpAmb) const;

private:
    TROZuMDFe& MDFeAssociado();
    std::vector<const TMDFe*> DocumentosDaLista();
    // The listed manifest whose key has the digits of the event's key; null when none has.
    const TMDFe* MDFeDoEvento(const TInfEventoCollectionItem& AEvento);
};

}  // namespace mdfe
