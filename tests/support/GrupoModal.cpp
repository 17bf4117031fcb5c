/*
 * Cuts out what infModal holds and inserts an xmlns attribute straight after the first element's
 * name, ahead of any attributes it already has.
 */
#include "GrupoModal.h"

std::string ConteudoModal(const std::string& Xml, const std::string& Namespace) {
    const size_t abre = Xml.find("<infModal ");
    const size_t fecha = Xml.find("</infModal>");
    if (abre == std::string::npos || fecha == std::string::npos) return "";
    const size_t inicio = Xml.find('>', abre) + 1;
    std::string grupo = Xml.substr(inicio, fecha - inicio);
    grupo.insert(grupo.find_first_of(" >"), " xmlns=\"" + Namespace + "\"");
    return grupo;
}
