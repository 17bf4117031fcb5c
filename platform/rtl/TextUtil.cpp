/*
 * Provides the basic text operations: trimming, case, comparison, replacement, UTF-8 slicing, XML
 * escaping, hex and joining. Case handling covers ASCII letters only and works byte by byte,
 * leaving accented letters as they are. The UTF-8 functions share one character-to-byte offset
 * helper, so their cuts fall at the start of a character. Inputs are views and results are new
 * strings.
 */
#include "platform/rtl/TextUtil.h"

#include <algorithm>

namespace {
// The unsigned cast keeps bytes of accented letters, negative in a signed char, from counting as
// blanks.
bool EhBranco(char c) { return static_cast<unsigned char>(c) <= 32; }
char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string TrimLeft(std::string_view Texto) {
    size_t i = 0;
    while (i < Texto.size() && EhBranco(Texto[i])) ++i;
    return std::string(Texto.substr(i));
}

std::string TrimRight(std::string_view Texto) {
    size_t n = Texto.size();
    while (n > 0 && EhBranco(Texto[n - 1])) --n;
    return std::string(Texto.substr(0, n));
}

// The end is trimmed first and bounds the second loop, so a text of blanks only gives an empty
// result.
std::string Trim(std::string_view Texto) {
    size_t inicio = 0, fim = Texto.size();
    while (fim > 0 && EhBranco(Texto[fim - 1])) --fim;
    while (inicio < fim && EhBranco(Texto[inicio])) ++inicio;
    return std::string(Texto.substr(inicio, fim - inicio));
}

std::string UpperCase(std::string_view Texto) {
    std::string r(Texto);
    std::transform(r.begin(), r.end(), r.begin(), Maiuscula);
    return r;
}

std::string LowerCase(std::string_view Texto) {
    std::string r(Texto);
    std::transform(r.begin(), r.end(), r.begin(), Minuscula);
    return r;
}

// "ABC" equals "abc", but an accented capital differs from its small form. The four-iterator
// std::equal also makes texts of unequal length differ.
bool SameText(std::string_view A, std::string_view B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](char a, char b) { return Maiuscula(a) == Maiuscula(b); });
}

std::string StringReplace(std::string_view Texto, std::string_view De, std::string_view Para, bool Todas,
                          bool IgnorarCaixa) {
    // An empty search text would match at every position without moving forward.
    if (De.empty()) return std::string(Texto);
    // Matching runs on an upper-cased copy while the output is cut from the original. This works
    // because case conversion keeps the byte length, so positions agree in both.
    const std::string busca = IgnorarCaixa ? UpperCase(Texto) : std::string(Texto);
    const std::string alvo = IgnorarCaixa ? UpperCase(De) : std::string(De);
    std::string r;
    size_t de = 0;
    for (size_t pos = busca.find(alvo); pos != std::string::npos; pos = busca.find(alvo, de)) {
        r.append(Texto.substr(de, pos - de));
        r.append(Para);
        // The search resumes after the match in the source, so inserted text is not searched
        // again: "a" to "aa" turns "aba" into "aabaa".
        de = pos + alvo.size();
        if (!Todas) break;
    }
    r.append(Texto.substr(de));
    return r;
}

bool StartsStr(std::string_view Prefixo, std::string_view Texto) { return Texto.substr(0, Prefixo.size()) == Prefixo; }

bool EndsStr(std::string_view Sufixo, std::string_view Texto) {
    // The size check must come first, as the subtraction would wrap around for a text shorter than
    // the suffix.
    return Texto.size() >= Sufixo.size() && Texto.substr(Texto.size() - Sufixo.size()) == Sufixo;
}

bool StartsText(std::string_view Prefixo, std::string_view Texto) {
    return Texto.size() >= Prefixo.size() && SameText(Texto.substr(0, Prefixo.size()), Prefixo);
}

// An empty Parte is found in any text.
bool ContainsText(std::string_view Texto, std::string_view Parte) {
    return UpperCase(Texto).find(UpperCase(Parte)) != std::string::npos;
}

// Unlike PreencherEsquerda, this leaves a text longer than the width uncut.
std::string PadLeft(std::string_view Texto, size_t Tamanho, char Caractere) {
    size_t atual = Utf8Length(Texto);
    std::string r = atual < Tamanho ? std::string(Tamanho - atual, Caractere) : std::string();
    return r.append(Texto);
}

size_t Utf8Length(std::string_view Texto) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "ção" has 5 bytes and 3
    // characters.
    return static_cast<size_t>(std::count_if(Texto.begin(), Texto.end(),
                                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

namespace {
// Byte offset of the character with index Caracteres (the text's size when it has fewer).
size_t DeslocamentoUtf8(std::string_view Texto, size_t Caracteres) {
    size_t contados = 0;
    for (size_t i = 0; i < Texto.size(); ++i) {
        if ((static_cast<unsigned char>(Texto[i]) & 0xC0) == 0x80) continue;
        // The test sits on a lead byte, after the continuation bytes of the previous character
        // were passed. For "ção" and index 1 the offset is 2.
        if (contados == Caracteres) return i;
        ++contados;
    }
    return Texto.size();
}
}  // namespace

std::string Utf8Prefixo(std::string_view Texto, size_t Quantidade) {
    return std::string(Texto.substr(0, DeslocamentoUtf8(Texto, Quantidade)));
}

std::string Utf8Sufixo(std::string_view Texto, size_t Quantidade) {
    size_t total = Utf8Length(Texto);
    if (Quantidade >= total) return std::string(Texto);
    // The last characters are found by skipping the others: two from "ção" skip one and give "ão".
    return std::string(Texto.substr(DeslocamentoUtf8(Texto, total - Quantidade)));
}

// Posicao counts from 1, and 0 is treated as 1. A position past the end gives an empty text.
std::string Utf8Trecho(std::string_view Texto, size_t Posicao, size_t Quantidade) {
    const size_t inicio = DeslocamentoUtf8(Texto, Posicao > 0 ? Posicao - 1 : 0);
    return Utf8Prefixo(Texto.substr(inicio), Quantidade);
}

std::string SomenteDigitos(std::string_view Texto) {
    std::string r;
    for (char c : Texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// Text that is already escaped gets its ampersands escaped again, so call this once per value.
std::string EscaparXML(std::string_view Texto) {
    std::string r;
    r.reserve(Texto.size() + 16);
    for (char c : Texto) {
        switch (c) {
            case '&':
                r += "&amp;";
                break;
            case '<':
                r += "&lt;";
                break;
            case '>':
                r += "&gt;";
                break;
            case '"':
                r += "&quot;";
                break;
            case '\'':
                r += "&#39;";
                break;
            default: {
                const auto b = static_cast<unsigned char>(c);
                // XML 1.0 does not allow control characters other than tab, LF and CR, so the rest
                // become spaces.
                r += b < 32 && b != 9 && b != 10 && b != 13 ? ' ' : c;
            }
        }
    }
    return r;
}

std::string TextoEntreMarcas(std::string_view Texto, std::string_view Inicio, std::string_view Fim,
                             bool IncluirMarcas) {
    size_t i = Texto.find(Inicio);
    if (Inicio.empty() || i == std::string_view::npos) return "";
    size_t conteudo = i + Inicio.size();
    // Searching after the opening mark lets both marks be the same text: "|" on both sides of
    // "a|b|c" gives "b".
    size_t f = Fim.empty() ? std::string_view::npos : Texto.find(Fim, conteudo);
    if (f == std::string_view::npos) return "";
    if (IncluirMarcas) return std::string(Texto.substr(i, f + Fim.size() - i));
    return std::string(Texto.substr(conteudo, f - conteudo));
}

std::string TextoParaHex(std::string_view Dados) {
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(Dados.size() * 2);
    // Unsigned bytes keep the shifted index within 0 to 15.
    for (unsigned char c : Dados) {
        r += hex[c >> 4];
        r += hex[c & 0x0F];
    }
    return r;
}

std::string EnumerarTexto(const std::vector<std::string>& Itens) {
    std::string texto;
    // The first item gets no joiner and the last gets " e ": three items read "a, b e c", two read
    // "a e b".
    for (size_t i = 0; i < Itens.size(); ++i) texto += (i == 0 ? "" : i + 1 == Itens.size() ? " e " : ", ") + Itens[i];
    return texto;
}
