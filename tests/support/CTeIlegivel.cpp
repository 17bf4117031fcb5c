/*
 * Appends to a CT-e text a copy whose emission date is not a date.
 */
#include "CTeIlegivel.h"

#include <stdexcept>

std::string ComCTeIlegivelDepois(const std::string& Texto) {
    // XML allows a declaration only at the very start, so the copy loses it.
    std::string copia = Texto.rfind("<?xml", 0) == 0 ? Texto.substr(Texto.find("?>") + 2) : Texto;
    const size_t data = copia.find("<dhEmi>"), fim = copia.find("</dhEmi>");
    if (data == std::string::npos || fim == std::string::npos) throw std::logic_error("CT-e sem dhEmi");
    // 7 is the length of "<dhEmi>", so only the content between the tags changes.
    copia.replace(data + 7, fim - data - 7, "ontem");
    return Texto + copia;
}
