/*
 * Converts weights to the tables' text and back, rounding both ways to the same number of
 * decimals.
 */
#include "app/mdfe/PesoCarga.h"

#include <cmath>
#include <limits>

#include "platform/rtl/Decimal.h"

namespace {

constexpr int CasasPeso = 4;

}  // namespace

std::string TextoPeso(double Quilos) { return DecimalParaTexto(ArredondarDecimal(Quilos, CasasPeso), ','); }

std::optional<double> LerPeso(const std::string& Texto) {
    std::string semMilhar;
    for (const char c : Texto)
        if (c != '.') semMilhar += c;
    // NaN as the default tells unreadable text from a real zero.
    const double valor = TextoParaDecimalDef(semMilhar, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(valor)) return std::nullopt;
    return ArredondarDecimal(valor, CasasPeso);
}
