/*
 * Formats numbers by mask and reads numbers from text. A mask is first parsed into digit counts,
 * flags and literal text, then FormatFloat rounds through FormatarDecimal and assembles the
 * pieces; the Brazilian and by-kind functions only choose a mask and marks for it. Reading goes
 * through from_chars and accepts a text only if it is consumed to its end.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

struct MascaraAnalisada {
    std::string prefixo, sufixo;
    int inteirosMinimos = 0;
    // Decimals between the minimum and the maximum are shown only when they are not trailing
    // zeros.
    int decimaisMinimos = 0;
    int decimaisMaximos = 0;
    bool milhar = false;
    bool percentual = false;
};

// Walks the mask once. For "#,##0.00" it yields one required integer digit, grouping on, and two
// decimals both as minimum and maximum. A "#" before the point adds no width.
MascaraAnalisada Analisar(const std::string& mascara) {
    MascaraAnalisada m;
    bool depoisDoPonto = false, viuDigito = false;
    for (size_t i = 0; i < mascara.size(); ++i) {
        char c = mascara[i];
        if (c == ';') break;
        std::string literal;
        if (c == '"' || c == '\'') {
            size_t fim = mascara.find(c, i + 1);
            // An unclosed quote takes the rest of the mask as literal text. Quoted text is skipped
            // whole, so a ";" or "%" inside it has no special effect.
            if (fim == std::string::npos) fim = mascara.size();
            literal = mascara.substr(i + 1, fim - i - 1);
            i = fim;
        } else if (c == '0' || c == '#') {
            viuDigito = true;
            if (!depoisDoPonto) {
                if (c == '0') ++m.inteirosMinimos;
            } else {
                ++m.decimaisMaximos;
                // The last "0" fixes the minimum, so every place before it is required too:
                // "0.0#0" demands three decimals.
                if (c == '0') m.decimaisMinimos = m.decimaisMaximos;
            }
            continue;
        } else if (c == '.' && !depoisDoPonto) {
            depoisDoPonto = true;
            continue;
        } else if (c == ',' && !depoisDoPonto) {
            m.milhar = true;
            continue;
        } else {
            if (c == '%') m.percentual = true;
            literal = std::string(1, c);
        }
        (viuDigito ? m.sufixo : m.prefixo) += literal;
    }
    return m;
}

std::string Agrupar(const std::string& inteiro, char separador) {
    std::string r;
    int n = static_cast<int>(inteiro.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes in where a multiple of three digits remains: in "1234567" before the 2
        // and before the 5.
        if (i > 0 && (n - i) % 3 == 0) r += separador;
        r += inteiro[i];
    }
    return r;
}

}  // namespace

// The minus sign goes before the prefix, so mask "R$ 0.00" with -5 gives "-R$ 5.00".
std::string FormatFloat(const std::string& Mascara, double Valor, char SeparadorDecimal, char SeparadorMilhar) {
    if (!std::isfinite(Valor)) Valor = 0;
    MascaraAnalisada m = Analisar(Mascara);
    // Scaling comes before rounding, so 0.125 with "0%" becomes 12.5 and then "13%".
    if (m.percentual) Valor *= 100;
    std::string texto = FormatarDecimal(std::fabs(Valor), m.decimaisMaximos, '.');
    // A negative value that rounds to zero loses its sign: -0.004 at two places prints like 0.
    bool negativo = Valor < 0 && FormatarDecimal(Valor, m.decimaisMaximos) != FormatarDecimal(0, m.decimaisMaximos);

    size_t ponto = texto.find('.');
    std::string inteiro = texto.substr(0, ponto);
    // Optional decimals are trimmed here: 12.5 with "0.0##" starts as "12.500" and ends as "12.5".
    std::string fracao = ponto == std::string::npos ? "" : texto.substr(ponto + 1);
    while (static_cast<int>(fracao.size()) > m.decimaisMinimos && fracao.back() == '0') fracao.pop_back();
    // A lone zero survives only if the mask requires an integer digit: 0.5 gives ".5" with "#.##"
    // and "0.5" with "0.##".
    if (inteiro == "0") inteiro.clear();
    if (static_cast<int>(inteiro.size()) < m.inteirosMinimos)
        inteiro = std::string(m.inteirosMinimos - inteiro.size(), '0') + inteiro;
    // Grouping follows the padding so that filled zeros are grouped too: 5 with "0,000" gives
    // "0,005".
    if (m.milhar) inteiro = Agrupar(inteiro, SeparadorMilhar);

    std::string r = negativo ? "-" : "";
    r += m.prefixo + inteiro;
    if (!fracao.empty()) r += SeparadorDecimal + fracao;
    return r + m.sufixo;
}

std::string DecimalParaTexto(double Valor, char SeparadorDecimal, const std::string& Mascara) {
    if (Mascara.empty()) {
        if (!std::isfinite(Valor)) Valor = 0;
        char buf[64];
        // Fifteen digits hide binary noise, so 0.1 + 0.2 gives "0.3". General notation turns to an
        // exponent for large magnitudes: 1e15 is written "1e+15".
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, Valor, std::chars_format::general, 15);
        std::string r = ec == std::errc() ? std::string(buf, p) : "0";
        return StringReplace(r, ".", std::string(1, SeparadorDecimal));
    }
    // Grouping is dropped by giving the formatter no separator to place.
    std::string r = FormatFloat(StringReplace(Mascara, ",", ""), Valor, SeparadorDecimal);
    return r;
}

// The mask keeps "." and "," in their mask roles; only the output marks are swapped. 1234.5 with
// an empty mask gives "1.234,50".
std::string FormatarDecimalBR(const std::string& Mascara, double Valor) {
    return FormatFloat(Mascara.empty() ? ",0.00" : Mascara, Valor, ',', '.');
}

std::string FormatarValorMascara(int Tipo, double Valor) {
    static const char* const mascaras[] = {"#,##0.00",
                                           "#,###,##0.00",
                                           "###,###,##0.00",
                                           "#,###,###,##0.00",
                                           "#,###,###,###,##0.00",
                                           "###,###,###,###,##0.00",
                                           ",0.000",
                                           ",0.0000",
                                           "#00%"};
    // The upper bound must match the last index of the table. Kind 8 requires two integer digits,
    // so 0.05 gives "05%".
    return FormatarDecimalBR(Tipo >= 0 && Tipo <= 8 ? mascaras[Tipo] : ",0.00", Valor);
}

std::string MascaraDecimais(int Casas, bool ComMilhar) {
    if (Casas <= 0) return "0";
    return std::string(ComMilhar ? "," : "") + "0." + std::string(Casas, '0');
}

double TextoParaDecimalDef(const std::string& Texto, double Padrao) {
    std::string t = Trim(Texto);
    if (t.empty()) return Padrao;
    // A single mark is taken as the decimal one, so "1.234" reads as 1.234 and not as a thousand.
    size_t ultima = t.find_last_of(".,");
    if (ultima != std::string::npos) {
        std::string limpo;
        for (size_t i = 0; i < t.size(); ++i) {
            if (i == ultima)
                limpo += '.';
            else if (t[i] != '.' && t[i] != ',')
                limpo += t[i];
        }
        t = limpo;
    }
    // from_chars accepts a minus sign but no plus sign.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also reads "inf" and "nan", hence the finite check; the end check turns away
    // "12abc".
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return Padrao;
    return v;
}

// Valor counts only when the result is true: "12a" stores 12 in it and still returns false.
bool TentarTextoParaInteiro(const std::string& Texto, int32_t& Valor) {
    const char* inicio = Texto.data();
    const char* fim = Texto.data() + Texto.size();
    if (inicio != fim && *inicio == '+') ++inicio;
    auto [parou, ec] = std::from_chars(inicio, fim, Valor);
    return inicio != fim && ec == std::errc() && parou == fim;
}

int32_t TextoParaInteiro(const std::string& Texto) {
    int32_t valor = 0;
    if (!TentarTextoParaInteiro(Texto, valor)) throw EConvertError("'" + Texto + "' não é um número inteiro válido");
    return valor;
}
