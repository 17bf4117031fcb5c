/*
 * Prepares a processed event taken from a consult reply and stores it on request. The event first
 * gets its namespace, then its own fields choose the folder and its identifier the file name.
 */
#include "fiscal/dfe/EventosConsultados.h"

#include <algorithm>
#include <cctype>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t DigitosIdEvento = 52;  // event code 6, key 44, sequence 2

// True for an empty text too, so the caller checks the length as well.
bool SoDigitos(const std::string& Texto) {
    return std::all_of(Texto.begin(), Texto.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::string NomeDoEventoConsultado(const std::string& Texto) {
    const size_t id = Texto.find("Id=");
    // Skips six characters: Id=, the quote and ID. The bound matters because substr throws when it
    // starts past the end.
    if (id != std::string::npos && id + 6 <= Texto.size()) {
        const std::string digitos = Texto.substr(id + 6, DigitosIdEvento);
        if (digitos.size() == DigitosIdEvento && SoDigitos(digitos)) return digitos;
    }
    return FormatDateTime("yyyymmddhhnnss", Now());
}

std::string EventoComNamespace(const std::string& Evento, const std::string& Namespace) {
    const size_t fimNome = Evento.find_first_of(" \t\r\n/>");
    if (fimNome == std::string::npos) return Evento;
    // Looks at the root's start tag alone; a declaration on an inner element does not count.
    const std::string abertura = Evento.substr(0, Evento.find('>'));
    if (abertura.find("xmlns=") != std::string::npos) return Evento;
    // For example, <evento versao="1.00"> becomes <evento xmlns="..." versao="1.00">.
    return Evento.substr(0, fimNome) + " xmlns=\"" + Namespace + "\"" + Evento.substr(fimNome);
}

void GravarEventoConsultado(TROZuDFe& Componente, std::string& Evento, const std::string& Namespace,
                            const std::string& Sufixo, bool Salvar, const TPastaDoEventoConsultado& Pasta) {
    // Done before Salvar is tested, so the caller's text changes even when nothing is written.
    Evento = EventoComNamespace(Evento, Namespace);
    if (!Salvar) return;
    const std::string pasta =
        CaminhoComBarra(Pasta(Trim(LerConteudoTag(Evento, "tpEvento")), LerConteudoTag(Evento, "CNPJ")));
    Componente.Gravar(NomeDoEventoConsultado(Evento) + Sufixo, Evento, pasta);
}
