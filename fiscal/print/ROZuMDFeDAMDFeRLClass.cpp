/*
 * Runs the print and PDF operations of the component over the manifests and events of the linked
 * MDF-e component. A manifest given by the caller takes precedence; without one, the list supplies
 * the documents, and an event is matched to its manifest by key. The layouts do the drawing, while
 * this code chooses the documents, builds the file names and records in ArquivoPDF what was
 * written.
 */
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"

#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/print/ROZuMDFeDAEventoRLRetrato.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

TROZuMDFe& TROZuMDFeDAMDFeRL::MDFeAssociado() {
    // Reading the lists of a component that is not there would be undefined: refuse instead.
    if (!ROZuMDFe()) throw EROZuException("Componente ROZuMDFe não associado.");
    return *ROZuMDFe();
}

std::vector<const TMDFe*> TROZuMDFeDAMDFeRL::DocumentosDaLista() {
    std::vector<const TMDFe*> documentos;
    const TManifestos& lista = MDFeAssociado().Manifestos();
    // The pointers refer to items of the component's own list, so the list must not change while
    // they are in use.
    for (int i = 0; i < lista.Count(); ++i) documentos.push_back(&lista.Items(i).MDFe);
    return documentos;
}

const TMDFe* TROZuMDFeDAMDFeRL::MDFeDoEvento(const TInfEventoCollectionItem& AEvento) {
    // Keys are compared by their characters, so that an event keeps its manifest whatever form its key was stored in.
    const std::string chave = CaracteresDaChave(AEvento.InfEvento.chMDFe);
    const TManifestos& lista = MDFeAssociado().Manifestos();
    // The first match wins, and no match is an ordinary result: the event is then printed without
    // its manifest bands.
    for (int i = 0; i < lista.Count(); ++i)
        if (CaracteresDaChave(lista.Items(i).MDFe.infMDFe.Id) == chave) return &lista.Items(i).MDFe;
    return nullptr;
}

std::string TROZuMDFeDAMDFeRL::NomeDAMDFe(const TMDFe& AMDFe) {
    return CaracteresDaChave(AMDFe.infMDFe.Id) + "-mdfe.pdf";
}

std::string TROZuMDFeDAMDFeRL::NomeEvento(const TInfEventoCollectionItem& AEvento) {
    return CaracteresDaChave(AEvento.InfEvento.Id) + "-procEventoMDFe.pdf";
}

std::string TROZuMDFeDAMDFeRL::NomeArquivoDAMDFe(const TMDFe& AMDFe) {
    return MontarNomeArquivo(GetPathPDF(), NomeDAMDFe(AMDFe), GetNomeDocumento(), ".pdf");
}

std::string TROZuMDFeDAMDFeRL::NomeArquivoEvento(const TInfEventoCollectionItem& AEvento) {
    return MontarNomeArquivo(GetPathPDF(), NomeEvento(AEvento), GetNomeDocumento(), ".pdf");
}

std::string TROZuMDFeDAMDFeRL::URLConsulta(int cUF, TpcnTipoAmbiente tpAmb) const {
    if (!ROZuMDFe()) return "";
    // A services table without the address leaves the caption alone: the document prints all the same.
    try {
        return ROZuMDFe()->GetURLConsulta(cUF, tpAmb);
    } catch (const std::exception&) {
        return "";
    }
}

void TROZuMDFeDAMDFeRL::ImprimirDAMDFe(const TMDFe* AMDFe) {
    // The linked component is needed here only when no manifest is given, so a given one prints
    // without reading the list.
    TfrlDAMDFeRLRetrato::Imprimir(*this, AMDFe ? std::vector<const TMDFe*>{AMDFe} : DocumentosDaLista());
}

void TROZuMDFeDAMDFeRL::ImprimirDAMDFePDF(const TMDFe* AMDFe) {
    const std::vector<const TMDFe*> documentos = AMDFe ? std::vector<const TMDFe*>{AMDFe} : DocumentosDaLista();
    // Cleared before the first file, so a run that fails at once does not leave the name from an
    // earlier run.
    SetArquivoPDF("");
    for (const TMDFe* documento : documentos) {
        const std::string arquivo = NomeArquivoDAMDFe(*documento);
        TfrlDAMDFeRLRetrato::SalvarPDF(*this, *documento, arquivo);
        // Set after the file is saved, so on an error it still names the last one completed.
        SetArquivoPDF(arquivo);
    }
}

void TROZuMDFeDAMDFeRL::ImprimirEVENTO(const TMDFe* AMDFe) {
    const TInfEventoCollection& eventos = MDFeAssociado().EventoMDFe().Evento;
    for (int i = 0; i < eventos.Count(); ++i)
        TfrmMDFeDAEventoRLRetrato::Imprimir(*this, eventos.Items(i), AMDFe ? AMDFe : MDFeDoEvento(eventos.Items(i)));
}

void TROZuMDFeDAMDFeRL::ImprimirEVENTOPDF(const TMDFe* AMDFe) {
    TROZuMDFe& componente = MDFeAssociado();
    const TInfEventoCollection& eventos = componente.EventoMDFe().Evento;
    // With an empty list there is nothing to search, so the caller's manifest, possibly null, is
    // passed on as it is.
    const bool semLista = componente.Manifestos().Count() == 0;
    SetArquivoPDF("");
    std::string arquivos;
    for (int i = 0; i < eventos.Count(); ++i) {
        const TInfEventoCollectionItem& evento = eventos.Items(i);
        const std::string arquivo = NomeArquivoEvento(evento);
        TfrmMDFeDAEventoRLRetrato::SalvarPDF(*this, evento, AMDFe || semLista ? AMDFe : MDFeDoEvento(evento), arquivo);
        // Two events give "first.pdf", CR LF, "second.pdf", with no separator at the end. The
        // property is updated inside the loop, so it stays right if a later file fails.
        arquivos += (arquivos.empty() ? "" : "\r\n") + arquivo;
        SetArquivoPDF(arquivos);
    }
}

}  // namespace mdfe
