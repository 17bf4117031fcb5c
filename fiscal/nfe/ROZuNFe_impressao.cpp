// The NF-e component's printing of events and inutilizations, and the mail of an event.

#include <sstream>

#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/nfe/ROZuDFeDANFeReport.h"
#include "fiscal/nfe/ROZuNFe.h"

namespace nfe {

// Callers get a reference they can use without a null test, because a component with no report
// attached ends here in an exception.
TROZuDFeDANFeReport& TROZuNFe::DANFEAssociado() {
    if (!FDANFE) throw EROZuNFeException("Componente DANFE não associado.");
    return *FDANFE;
}

void TROZuNFe::ImprimirEvento() { DANFEAssociado().ImprimirEVENTO(nullptr); }
void TROZuNFe::ImprimirEventoPDF() { DANFEAssociado().ImprimirEVENTOPDF(nullptr); }
void TROZuNFe::ImprimirInutilizacao() { DANFEAssociado().ImprimirINUTILIZACAO(nullptr); }
void TROZuNFe::ImprimirInutilizacaoPDF() { DANFEAssociado().ImprimirINUTILIZACAOPDF(nullptr); }

// The text is the writer's UTF-8, byte for byte.
bool TROZuNFe::GravarStream(std::stringstream& AStream) {
    // XML already held by the generator is reused as it stands; it is built only when there is
    // none.
    if (FEventoNFe.Gerador.ArquivoFormatoXML.empty()) FEventoNFe.GerarXML();
    AStream.str(FEventoNFe.Gerador.ArquivoFormatoXML);
    // str() replaces the text but leaves the state flags, so a stream already read to its end
    // needs this before it can be read again.
    AStream.clear();
    return true;
}

void TROZuNFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                                 const TStringList* sCC, const TStringList* Anexos, const TStringList* sReplyTo) {
    // The return keeps Evento[0] below from being reached on an empty list.
    if (FEventoNFe.Evento.Empty()) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return;
    }
    std::stringstream xml;
    // The first event alone names the attachment, however many there are.
    const TInfEventoCollectionItem& evento = FEventoNFe.Evento[0];
    const std::string nomeXml = AnexoXMLDoEvento(
        evento.RetInfEvento, evento.InfEvento.id, "-procEventoNFe.xml",
        [this](std::stringstream& S) { GravarStream(S); }, xml);
    // This must precede the GetArquivoPDF call: it makes the PDF and throws when FDANFE is null,
    // so the pointer is valid below.
    ImprimirEventoPDF();
    const TStringList anexos = AnexosDoEvento(Anexos, FDANFE->GetArquivoPDF());
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, nomeXml, sReplyTo);
}

}  // namespace nfe
