/*
 * Decides by plain text search whether XML declares UTF-8, and on that answer adds or strips the
 * declaration, converting bytes that are not valid UTF-8 as it does so.
 */
#include "fiscal/xml/XmlDeclaracao.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

bool XMLDeclaraUTF8(const std::string& XML) {
    std::string inicio = LowerCase(Utf8Prefixo(XML, 50));
    size_t encoding = inicio.find("encoding");
    // The 8 skips the word "encoding" itself, so a "utf-8" standing before it does not count.
    return encoding != std::string::npos && inicio.find("utf-8", encoding + 8) != std::string::npos;
}

std::string CodificarUTF8(const std::string& Texto) { return Utf8Valido(Texto) ? Texto : AnsiParaUtf8(Texto); }

std::string GarantirXMLUTF8(const std::string& XML) {
    if (XMLDeclaraUTF8(XML)) return XML;
    return DeclaracaoXMLUTF8 + CodificarUTF8(XML);
}

std::string RetirarDeclaracaoXML(const std::string& XML, bool TodasOcorrencias) {
    std::string r = XML;
    size_t de = 0;
    for (;;) {
        size_t inicio = r.find("<?", de);
        if (inicio == std::string::npos) break;
        size_t fim = r.find("?>", inicio + 2);
        if (fim == std::string::npos) break;
        r.erase(inicio, fim + 2 - inicio);
        // The search resumes at the cut, so a "<" before it and a "?" after it never join into a
        // new opening: "<<?a?>?b?>" ends as "<?b?>".
        de = inicio;
        if (!TodasOcorrencias) break;
    }
    return r;
}

std::string DecodificarXMLUTF8(const std::string& XML) {
    if (!XMLDeclaraUTF8(XML)) return XML;
    return RetirarDeclaracaoXML(CodificarUTF8(XML));
}
