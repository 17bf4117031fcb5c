// The text filter of the XML writer.
#include "fiscal/xml/pcnGerador.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Plain letters for the code page's bytes 192 to 255 (À to ÿ).
constexpr char LetrasSemAcento[] =
    "AAAAAAACEEEEIIII"   // 192-207
    "DNOOOOOx0UUUUYbB"   // 208-223
    "aaaaaaaceeeeiiii"   // 224-239
    "onooooo/0uuuuyby";  // 240-255

}  // namespace

std::string RemoverAcentos(const std::string& texto) {
    std::string ansi = Utf8ParaAnsi(texto);
    for (char& c : ansi) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 192) {
            c = LetrasSemAcento[b - 192];
            continue;
        }
        if (b != 8 && b != 10 && b != 13 && (b < 32 || b > 126)) c = ' ';
    }
    return ansi;  // ASCII only now, so it is also valid UTF-8
}

namespace {

std::string ColapsarBrancos(const std::string& texto) {
    std::string r;
    r.reserve(texto.size());
    for (char c : texto)
        if (c != ' ' || r.empty() || r.back() != ' ') r += c;
    return r;
}

}  // namespace

std::string SubstituirQuebrasDeLinha(const std::string& Texto, const std::string& Quebra) {
    std::string r;
    r.reserve(Texto.size());
    for (size_t i = 0; i < Texto.size(); ++i) {
        char c = Texto[i];
        if (c != '\r' && c != '\n') {
            r += c;
            continue;
        }
        if (c == '\r' && i + 1 < Texto.size() && Texto[i + 1] == '\n') ++i;
        r += Quebra;
    }
    return r;
}

namespace {

// Printable ASCII without markup characters, blanks only single and inside: a text every step of the filter
// leaves as it is, as most field values are.
bool TextoJaLimpo(const std::string& Texto) {
    char anterior = ' ';
    for (const char c : Texto) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b > 126 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' ||
            (c == ' ' && anterior == ' '))
            return false;
        anterior = c;
    }
    return anterior != ' ' || Texto.empty();
}

}  // namespace

std::string PrepararTextoXML(bool RetirarEspacos, const std::string& Texto, bool RetirarAcentos, bool SubstituirQuebras,
                             const std::string& QuebraLinha) {
    if (TextoJaLimpo(Texto)) return Texto;
    std::string texto = RetirarAcentos ? RemoverAcentos(Texto) : Texto;
    // The round trip through the code page replaces what it cannot hold, so the XML never carries a character
    // the 8-bit consumers of the documents cannot represent.
    texto = EscaparXML(AnsiParaUtf8(Utf8ParaAnsi(texto)));
    if (RetirarEspacos) texto = ColapsarBrancos(texto);
    if (SubstituirQuebras && !Trim(texto).empty()) texto = SubstituirQuebrasDeLinha(texto, QuebraLinha);
    return Trim(texto);
}
