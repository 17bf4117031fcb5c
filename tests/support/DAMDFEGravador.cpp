/*
 * Logs every MDF-e print call in Chamadas. The plain forms do nothing more; the PDF forms then
 * gather file names, write the files through GravarPdfsMinimos and keep its result in ArquivoPDF.
 */
#include "DAMDFEGravador.h"

#include "PdfMinimo.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/TextUtil.h"

void TDAMDFEGravador::ImprimirDAMDFe(const mdfe::TMDFe* AMDFe) { Chamadas.push_back({"ImprimirDAMDFe", AMDFe}); }

void TDAMDFEGravador::ImprimirDAMDFePDF(const mdfe::TMDFe* AMDFe) {
    Chamadas.push_back({"ImprimirDAMDFePDF", AMDFe});
    std::vector<std::string> nomes;
    // The linked manifests are read only when no document is given.
    if (AMDFe)
        nomes.push_back(SomenteDigitos(AMDFe->infMDFe.Id) + "-mdfe.pdf");
    else if (ROZuMDFe())
        for (const mdfe::Manifesto& manifesto : ROZuMDFe()->Manifestos())
            nomes.push_back(SomenteDigitos(manifesto.MDFe.infMDFe.Id) + "-mdfe.pdf");
    SetArquivoPDF(GravarPdfsMinimos(GetPathPDF(), GetNomeDocumento(), "DAMDFE", nomes));
}

void TDAMDFEGravador::ImprimirEVENTO(const mdfe::TMDFe* AMDFe) { Chamadas.push_back({"ImprimirEVENTO", AMDFe}); }

void TDAMDFEGravador::ImprimirEVENTOPDF(const mdfe::TMDFe* AMDFe) {
    Chamadas.push_back({"ImprimirEVENTOPDF", AMDFe});
    std::vector<std::string> nomes;
    // AMDFe has no effect on the names; without a linked component there are no events and an
    // empty list is passed on.
    if (ROZuMDFe())
        for (const mdfe::TInfEventoCollectionItem& evento : ROZuMDFe()->EventoMDFe().Evento)
            nomes.push_back(SomenteDigitos(evento.InfEvento.Id) + "-procEventoMDFe.pdf");
    SetArquivoPDF(GravarPdfsMinimos(GetPathPDF(), GetNomeDocumento(), "EVENTO", nomes));
}
