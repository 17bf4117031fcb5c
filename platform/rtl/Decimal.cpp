#include "platform/rtl/Decimal.h"

#include <charconv>
#include <cmath>

std::string FormatarDecimal(double Valor, int Casas, char Separador) {
    if (!std::isfinite(Valor)) Valor = 0;
    if (Casas < 0) Casas = 0;
    // Shortest fixed-notation text that reads back as the same double: "2.675", "0.125", "100000000000000000000".
    char buf[512];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(Valor), std::chars_format::fixed);
    std::string curto = ec == std::errc() ? std::string(buf, p) : "0";

    size_t ponto = curto.find('.');
    std::string inteiro = ponto == std::string::npos ? curto : curto.substr(0, ponto);
    std::string fracao = ponto == std::string::npos ? "" : curto.substr(ponto + 1);

    bool sobe = fracao.size() > static_cast<size_t>(Casas) && fracao[Casas] >= '5';
    fracao.resize(Casas, '0');
    std::string digitos = inteiro + fracao;
    if (sobe) {
        int i = static_cast<int>(digitos.size()) - 1;
        while (i >= 0 && digitos[i] == '9') digitos[i--] = '0';
        if (i >= 0)
            ++digitos[i];
        else
            digitos.insert(digitos.begin(), '1');
    }
    std::string parteInteira = digitos.substr(0, digitos.size() - Casas);
    std::string parteFracao = digitos.substr(digitos.size() - Casas);
    size_t naoZero = parteInteira.find_first_not_of('0');
    parteInteira = naoZero == std::string::npos ? "0" : parteInteira.substr(naoZero);

    bool zero = parteInteira == "0" && parteFracao.find_first_not_of('0') == std::string::npos;
    std::string texto = (Valor < 0 && !zero) ? "-" : "";
    texto += parteInteira;
    if (Casas > 0) texto += Separador + parteFracao;
    return texto;
}

double ArredondarDecimal(double Valor, int Casas) {
    // from_chars reads "." whatever the C locale says.
    std::string texto = FormatarDecimal(Valor, Casas);
    double v = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), v);
    return v;
}
