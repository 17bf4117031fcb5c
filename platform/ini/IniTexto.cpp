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

std::string ResolverEscapes(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\\' && i + 3 < texto.size() && (texto[i + 1] == 'x' || texto[i + 1] == 'X') &&
            Hexa(texto[i + 2]) >= 0 && Hexa(texto[i + 3]) >= 0) {
            const char byte[2] = {static_cast<char>(Hexa(texto[i + 2]) * 16 + Hexa(texto[i + 3])), '\0'};
            const std::string caractere = AnsiParaUtf8(byte[0] == '\0' ? std::string(" ") : std::string(byte));
            // A code the page does not define comes back as "?".
            r.append(caractere == "?" && byte[0] != '?' ? std::string(" ") : caractere);
            i += 3;
        } else {
            r += texto[i];
        }
    }
    return r;
}

}  // namespace

void CarregarIniDeTextoOuArquivo(const std::string& IniTextoOuArquivo, TStringList& Linhas) {
    const std::string& t = IniTextoOuArquivo;
    if (t.find('[') != std::string::npos && t.find(']') != std::string::npos && t.find('=') != std::string::npos) {
        Linhas.SetText(ResolverEscapes(t));
        return;
    }
    if (t.empty() || Utf8Length(t) > 254 || (t.find('<') != std::string::npos && t.find('>') != std::string::npos))
        throw EROZuException("String INI informada não é válida.");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(t, ec)) throw EROZuException("Arquivo: " + t + " não encontrado.");
    Linhas.SetText(LerArquivoTexto(t));
}
