/*
 * Switches the number format around each parameterised case and picks INI texts apart with plain
 * string searches. Secoes and LinhasDaSecao expect CR LF line ends, and TemSecao looks through the
 * names Secoes returns.
 */
#include "IniTeste.h"

#include <algorithm>

#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

namespace ini_teste {

void SeparadorDecimal::SetUp() {
    TConfiguracaoFormato formato;
    formato.SeparadorDecimal = GetParam();
    formato.SeparadorMilhar = GetParam() == ',' ? '.' : ',';
    DefinirConfiguracaoFormato(formato);
}

void SeparadorDecimal::TearDown() { DefinirConfiguracaoFormato({}); }

std::string SeparadorDecimal::Dec(const std::string& ComVirgula) {
    return StringReplace(ComVirgula, ",", std::string(1, GetParam()));
}

std::string Mensagem(const std::function<void()>& Acao) {
    try {
        Acao();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nada)";
}

std::vector<std::string> Secoes(const std::string& Texto) {
    std::vector<std::string> nomes;
    // A last line without CR LF is not read. For "[ide]" at 0 the break is at 5, and 5 - 0 - 2 = 3
    // characters give "ide".
    for (size_t inicio = 0, fim; (fim = Texto.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
        if (Texto[inicio] == '[') nomes.push_back(Texto.substr(inicio + 1, fim - inicio - 2));
    return nomes;
}

bool TemSecao(const std::string& Texto, const std::string& Secao) {
    const std::vector<std::string> nomes = Secoes(Texto);
    return std::find(nomes.begin(), nomes.end(), Secao) != nomes.end();
}

std::string LinhasDaSecao(const std::string& Texto, const std::string& Secao) {
    const std::string cabecalho = "[" + Secao + "]\r\n";
    // The header counts only at the start of the text or after a line break, so the same
    // characters ending a value do not match.
    const size_t inicio = Texto.rfind(cabecalho, 0) == 0 ? 0 : Texto.find("\r\n" + cabecalho);
    if (inicio == std::string::npos) return "";
    const size_t corpo = Texto.find(cabecalho, inicio) + cabecalho.size();
    // Starting two back includes the header's own line break, so an empty section followed by
    // another gives "": after a leading "[A]" corpo is 5, the match is at 3, and 3 + 2 - 5 = 0.
    const size_t fim = Texto.find("\r\n[", corpo - 2);
    return Texto.substr(corpo, fim == std::string::npos ? std::string::npos : fim + 2 - corpo);
}

}  // namespace ini_teste
