/*
 * Normalises a typed plate and tells whether it fits the schema's pattern. RegraPlaca joins the
 * two steps for a box: PlacaNormalizada first, then a check that expects its result, since the
 * pattern takes capitals only.
 */
#include "app/base/PlacaVeiculo.h"

#include <regex>
#include <string_view>

#include "platform/rtl/TextUtil.h"

namespace {

// The MDF-e schema's pattern of a plate (TPlaca); a pattern of the schema matches the whole text.
const std::regex& PadraoPlaca() {
    // The first form takes AB1234 and ABC1234, the second ABC123. ABC1D23 passes by the third,
    // which takes seven capitals or digits in whatever order.
    static const std::regex padrao("[A-Z]{2,3}[0-9]{4}|[A-Z]{3,4}[0-9]{3}|[A-Z0-9]{7}");
    return padrao;
}

constexpr const char* Exemplos = "como ABC1234 ou ABC1D23";

}  // namespace

// Other signs stay in, so "ABC/1234" keeps its bar and is refused later.
std::string PlacaNormalizada(const std::string& Texto) {
    std::string placa;
    for (const char c : UpperCase(Texto))
        if (std::string_view("- .").find(c) == std::string_view::npos) placa += c;
    return placa;
}

std::string PlacaQueNaoCabe(const std::string& Placa) {
    if (std::regex_match(Placa, PadraoPlaca())) return {};
    const size_t tamanho = Utf8Length(Placa);
    if (tamanho > static_cast<size_t>(MaximoPlaca))
        return "\"" + Placa + "\" tem " + std::to_string(tamanho) + " caracteres, e a placa do MDF-e leva no máximo " +
               std::to_string(MaximoPlaca) + " letras e algarismos, " + Exemplos;
    return "\"" + Placa + "\" não é uma placa que o MDF-e leve: a placa tem " + std::to_string(MaximoPlaca) +
           " letras e algarismos, " + Exemplos;
}

TRegraTexto RegraPlaca(const std::string& Caixa) {
    // Caixa is captured by value because the rule outlives this call.
    return {PlacaNormalizada, [Caixa](const std::string& Placa) {
                if (Placa.empty()) return std::string();
                const std::string porque = PlacaQueNaoCabe(Placa);
                return porque.empty() ? porque : Caixa + ": " + porque + ".";
            }};
}
