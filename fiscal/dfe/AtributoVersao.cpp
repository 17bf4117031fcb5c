/*
 * Finds the version by plain text search, moving on to the next occurrence when one is not a
 * whole, quoted attribute.
 */
#include "fiscal/dfe/AtributoVersao.h"

#include <cctype>

std::string PrimeiroAtributoVersao(const std::string& XML) {
    constexpr const char* Nome = "versao=";
    for (size_t pos = XML.find(Nome); pos != std::string::npos; pos = XML.find(Nome, pos + 1)) {
        // Only a whole attribute name counts: "xversao=" is another attribute.
        if (pos == 0 || !std::isspace(static_cast<unsigned char>(XML[pos - 1]))) continue;
        const size_t aspa = pos + std::char_traits<char>::length(Nome);
        if (aspa >= XML.size() || (XML[aspa] != '"' && XML[aspa] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so versao='3.00' gives 3.00.
        const size_t fim = XML.find(XML[aspa], aspa + 1);
        if (fim == std::string::npos) return "";
        return XML.substr(aspa + 1, fim - aspa - 1);
    }
    return "";
}
