/*
 * Rounds by working on decimal digits instead of binary arithmetic. The shortest text of the
 * magnitude is cut at the wanted place, a carry is run through the digits if needed, and the sign
 * is put back last. The numeric form parses that same text, so both functions agree.
 */
#include "platform/rtl/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

std::string FormatarDecimal(double Valor, int Casas, char Separador) {
    // Infinities and NaN have no digits to round and are written as zero.
    if (!std::isfinite(Valor)) Valor = 0;
    const size_t casas = Casas < 0 ? 0 : static_cast<size_t>(Casas);
    // Shortest fixed-notation text that reads back as the same double: "2.675", "0.125", "100000000000000000000".
    char buf[512];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(Valor), std::chars_format::fixed);
    const std::string_view curto = ec == std::errc() ? std::string_view(buf, p - buf) : std::string_view("0");

    const size_t ponto = curto.find('.');
    const std::string_view inteiro = curto.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : curto.substr(ponto + 1);

    // The digits kept, after a spare zero that takes the carry of a rounding up ("9.995" to "10.00").
    std::string digitos(1, '0');
    digitos.reserve(1 + inteiro.size() + casas);
    digitos.append(inteiro).append(fracao.substr(0, casas)).append(casas - std::min(casas, fracao.size()), '0');
    // Only the first dropped digit decides. For 2.675 at two places the digits are "0267" and the
    // dropped one is 5, giving "0268". The spare zero is not a 9, so the carry loop stops before
    // running off the front.
    if (fracao.size() > casas && fracao[casas] >= '5') {
        size_t i = digitos.size() - 1;
        while (digitos[i] == '9') digitos[i--] = '0';
        ++digitos[i];
    }
    const std::string_view todos(digitos);
    std::string_view parteInteira = todos.substr(0, todos.size() - casas);
    const std::string_view parteFracao = todos.substr(todos.size() - casas);
    const size_t naoZero = parteInteira.find_first_not_of('0');
    parteInteira = naoZero == std::string_view::npos ? std::string_view("0") : parteInteira.substr(naoZero);

    const bool zero = parteInteira == "0" && parteFracao.find_first_not_of('0') == std::string_view::npos;
    std::string texto;
    texto.reserve(parteInteira.size() + casas + 2);
    if (Valor < 0 && !zero) texto += '-';
    texto.append(parteInteira);
    if (casas > 0) texto.append(1, Separador).append(parteFracao);
    return texto;
}

double ArredondarDecimal(double Valor, int Casas) {
    // from_chars reads "." whatever the C locale says.
    std::string texto = FormatarDecimal(Valor, Casas);
    double v = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), v);
    return v;
}
