/*
 * Turns exchange INI, given as text or as a file name, into lines, and escapes values for the way
 * back. Loading decides which of the two it got, checks the size, decodes a file to UTF-8, splits
 * into lines and only then resolves the escapes of each line. Reader and writer share the one test
 * in Escape, so changing it affects both directions.
 */
#include "platform/ini/IniTexto.h"

#include <filesystem>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace {

int Hexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs three characters after the backslash, so a sequence cut short by the end of the text stays
// literal.
bool Escape(const std::string& texto, size_t i) {
    return texto[i] == '\\' && i + 3 < texto.size() && (texto[i + 1] == 'x' || texto[i + 1] == 'X') &&
           Hexa(texto[i + 2]) >= 0 && Hexa(texto[i + 3]) >= 0;
}

std::string ResolverEscapes(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (Escape(texto, i)) {
            // For \x41 this gives 4 * 16 + 1 = 65, the letter A. Code 0 would make an empty C
            // string, hence its own case below.
            const char byte[2] = {static_cast<char>(Hexa(texto[i + 2]) * 16 + Hexa(texto[i + 3])), '\0'};
            const std::string caractere = AnsiParaUtf8(byte[0] == '\0' ? std::string(" ") : std::string(byte));
            // A code the page does not define comes back as "?".
            r.append(caractere == "?" && byte[0] != '?' ? std::string(" ") : caractere);
            // Together with the loop's step this passes all four characters.
            i += 3;
        } else {
            r += texto[i];
        }
    }
    return r;
}

// The file's text as UTF-8: the byte-order mark decides, else the bytes when they are valid UTF-8, else the
// 8-bit code page.
std::string LerTextoIni(const std::string& arquivo) {
    const std::string texto = LerArquivoTexto(arquivo);
    return Utf8Valido(texto) ? texto : AnsiParaUtf8(texto);
}

void RecusarSeGrande(uintmax_t Tamanho) {
    if (Tamanho > TamanhoMaximoIniTroca)
        throw EROZuException("INI grande demais (" + std::to_string(Tamanho) + " bytes; o limite é " +
                             std::to_string(TamanhoMaximoIniTroca) + ")");
}

}  // namespace

void CarregarIniDeTextoOuArquivo(const std::string& IniTextoOuArquivo, TStringList& Linhas) {
    const std::string& t = IniTextoOuArquivo;
    const bool textoIni =
        t.find('[') != std::string::npos && t.find(']') != std::string::npos && t.find('=') != std::string::npos;
    if (!textoIni) {
        if (t.empty() || Utf8Length(t) > 254 || (t.find('<') != std::string::npos && t.find('>') != std::string::npos))
            throw EROZuException("String INI informada não é válida.");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(t, ec)) throw EROZuException("Arquivo: " + t + " não encontrado.");
        const uintmax_t tamanho = std::filesystem::file_size(t, ec);
        if (!ec) RecusarSeGrande(tamanho);
    } else {
        RecusarSeGrande(t.size());
    }
    TStringList brutas;
    brutas.SetText(textoIni ? t : LerTextoIni(t));
    // Cleared only once the input has been accepted and read, so a refused one leaves the caller's
    // lines untouched.
    Linhas.Clear();
    for (const auto& linha : brutas) Linhas.Add(ResolverEscapes(linha));
}

// A literal \x41 is written as \x5Cx41: only its backslash changes, and the reader, which never
// rescans what it has resolved, gives \x41 back.
std::string EscaparValorIni(const std::string& Valor) {
    std::string r;
    for (size_t i = 0; i < Valor.size(); ++i) {
        if (Valor[i] == '\r')
            r += "\\x0D";
        else if (Valor[i] == '\n')
            r += "\\x0A";
        else if (Escape(Valor, i))
            r += "\\x5C";
        else
            r += Valor[i];
    }
    return r;
}
