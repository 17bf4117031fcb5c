#include "fiscal/xml/XmlEntidades.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

namespace {

struct Entidade {
    std::string_view nome;  // between "&" and ";"
    std::string_view texto;
};

// The five references every XML text may hold.
constexpr Entidade Basicas[] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};

// The named references of the letters with accents, cedilla and tilde, and the ordinal signs, as texts carry
// them in Portuguese names and addresses.
constexpr Entidade Acentuadas[] = {
    {"aacute", "á"}, {"Aacute", "Á"}, {"agrave", "à"}, {"Agrave", "À"}, {"acirc", "â"},  {"Acirc", "Â"},
    {"atilde", "ã"}, {"Atilde", "Ã"}, {"auml", "ä"},   {"Auml", "Ä"},   {"eacute", "é"}, {"Eacute", "É"},
    {"egrave", "è"}, {"Egrave", "È"}, {"ecirc", "ê"},  {"Ecirc", "Ê"},  {"euml", "ë"},   {"Euml", "Ë"},
    {"iacute", "í"}, {"Iacute", "Í"}, {"igrave", "ì"}, {"Igrave", "Ì"}, {"icirc", "î"},  {"Icirc", "Î"},
    {"iuml", "ï"},   {"Iuml", "Ï"},   {"oacute", "ó"}, {"Oacute", "Ó"}, {"ograve", "ò"}, {"Ograve", "Ò"},
    {"ocirc", "ô"},  {"Ocirc", "Ô"},  {"otilde", "õ"}, {"Otilde", "Õ"}, {"ouml", "ö"},   {"Ouml", "Ö"},
    {"uacute", "ú"}, {"Uacute", "Ú"}, {"ugrave", "ù"}, {"Ugrave", "Ù"}, {"ucirc", "û"},  {"Ucirc", "Û"},
    {"uuml", "ü"},   {"Uuml", "Ü"},   {"ccedil", "ç"}, {"Ccedil", "Ç"}, {"ntilde", "ñ"}, {"Ntilde", "Ñ"},
    {"ordm", "º"},   {"ordf", "ª"},
};

int ValorHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether XML 1.0 admits the code as a character (its production Char): a reference to any other is ill-formed.
bool CaractereXML(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Reads the digits of a numeric reference; false when they are no number or the code is not a character XML admits.
// Leading zeros, however many, leave the code at 0; the code is bounded as it grows.
bool LerCodigo(std::string_view digitos, int base, unsigned long& codigo) {
    if (digitos.empty()) return false;
    codigo = 0;
    for (char c : digitos) {
        int v = base == 16 ? ValorHexa(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (v < 0) return false;
        codigo = codigo * base + v;
        if (codigo > 0x10FFFF) return false;
    }
    return CaractereXML(codigo);
}

enum class Lida { Nenhuma, Ilegivel, Texto };

// The reference named Nome (what stands between "&" and ";"): Troca is the text it stands for, or for an unreadable
// numeric one its digits as written.
Lida LerReferencia(std::string_view Nome, bool comAcentuadas, std::string& Troca) {
    for (const auto& e : Basicas)
        if (Nome == e.nome) return Troca = e.texto, Lida::Texto;
    if (comAcentuadas)
        for (const auto& e : Acentuadas)
            if (Nome == e.nome) return Troca = e.texto, Lida::Texto;
    if (Nome.size() < 2 || Nome[0] != '#') return Lida::Nenhuma;
    const bool hexa = Nome[1] == 'x' || Nome[1] == 'X';
    const std::string_view digitos = Nome.substr(hexa ? 2 : 1);
    unsigned long codigo = 0;
    Troca = LerCodigo(digitos, hexa ? 16 : 10, codigo) ? CodepointParaUtf8(codigo) : "";
    if (!Troca.empty()) return Lida::Texto;
    Troca = std::string(digitos);
    return Lida::Ilegivel;
}

// How far past its "&" a reference's ";" may stand, not counting the leading zeros of a numeric one: names and
// significant digits are few, and a far semicolon belongs to other text.
constexpr size_t AlcanceDaReferencia = 12;

// Where the reference whose "&" stands at Amp ends (its ";"), npos when no ";" ends it close by. XML puts no bound
// on the leading zeros of a numeric reference ("&#00000000056;" is "8"), so the reach starts after them. A run of
// zeros follows one "&#" alone and the reach is bounded: a text of zeros costs its length, however long the run.
size_t FimDaReferencia(std::string_view s, size_t Amp) {
    size_t p = Amp + 1, zeros = 0;
    if (p < s.size() && s[p] == '#') {
        p += p + 1 < s.size() && (s[p + 1] == 'x' || s[p + 1] == 'X') ? 2 : 1;
        const size_t digito = std::min(s.size(), s.find_first_not_of('0', p));
        zeros = digito - p;
        p = digito;
    }
    return s.substr(0, std::min(s.size(), Amp + AlcanceDaReferencia + zeros + 1)).find(';', p);
}

// One left-to-right pass, in place: each reference found is replaced, and scanning goes on after it in the
// source. No reference is shorter than the text it stands for, so what is written never passes what is read.
void Decodificar(std::string& s, bool comAcentuadas) {
    size_t i = 0, w = 0;
    const auto escrever = [&](const char* texto, size_t n) {
        if (n > 0 && s.data() + w != texto) std::memmove(s.data() + w, texto, n);
        w += n;
    };
    while (i < s.size()) {
        size_t amp = s.find('&', i);
        if (amp == std::string::npos) break;
        escrever(s.data() + i, amp - i);
        const size_t fim = FimDaReferencia(s, amp);
        std::string troca;
        if (fim != std::string::npos &&
            LerReferencia(std::string_view(s).substr(amp + 1, fim - amp - 1), comAcentuadas, troca) != Lida::Nenhuma) {
            // An unreadable reference leaves its digits as they were written.
            escrever(troca.data(), troca.size());
            i = fim + 1;
        } else {
            s[w++] = '&';
            i = amp + 1;
        }
    }
    escrever(s.data() + i, s.size() - i);
    s.resize(w);
}

}  // namespace

std::string CodepointParaUtf8(unsigned long c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return "";
    std::string r;
    if (c < 0x80) {
        r += static_cast<char>(c);
    } else if (c < 0x800) {
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        r += static_cast<char>(0xE0 | (c >> 12));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        r += static_cast<char>(0xF0 | (c >> 18));
        r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
    return r;
}

std::string DecodificarTextoXML(const std::string& Texto) {
    size_t cdata = Texto.find("<![CDATA[");
    if (cdata != std::string::npos) {
        std::string r = Texto;
        r.erase(cdata, 9);
        size_t fim = r.find("]]>");
        if (fim != std::string::npos) r.erase(fim, 3);
        return Trim(r);
    }
    std::string r = Texto;
    Decodificar(r, false);
    return Trim(r);
}

std::string TextoDecodificadoEntreMarcas(const std::string& Texto, const std::string& Inicio, const std::string& Fim) {
    return DecodificarTextoXML(TextoEntreMarcas(Texto, Inicio, Fim));
}

std::optional<TReferenciaXML> ReferenciaXML(std::string_view Texto, size_t Pos) {
    const size_t fim = FimDaReferencia(Texto, Pos);
    std::string troca;
    if (fim == std::string_view::npos ||
        LerReferencia(Texto.substr(Pos + 1, fim - Pos - 1), false, troca) != Lida::Texto)
        return std::nullopt;
    return TReferenciaXML{std::move(troca), fim + 1};
}

std::string TratarEntidadesXML(std::string Texto, bool Decodificar_, bool TextoUTF8) {
    if (!Decodificar_) return Texto;
    if (!TextoUTF8 || !Utf8Valido(Texto)) Texto = AnsiParaUtf8(Texto);
    Decodificar(Texto, true);
    return Texto;
}
