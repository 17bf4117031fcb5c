/*
 * Converts INI values to numbers and dates, and back to text. Whole numbers of both widths pass
 * through InteiroEscrito, which tells whether the text is a number at all, and then LerNaFaixa,
 * which returns the default when it is not and raises when the number lies outside the range.
 * Decimals and dates go to the runtime's converters, with a substitute text for a missing key.
 */
#include "platform/ini/IniValores.h"

#include <charconv>
#include <limits>

#include "platform/ini/IniFiles.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// A whole number as written: its sign and magnitude, the magnitude saturated past 64 bits.
struct TInteiroEscrito {
    bool Negativo = false;
    uint64_t Magnitude = 0;
};

// The sign comes before the base mark, so "-$1F" gives Negativo and a magnitude of 31.
std::optional<TInteiroEscrito> InteiroEscrito(const std::string& Valor) {
    const std::string t = Trim(Valor);
    TInteiroEscrito r;
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) r.Negativo = t[i++] == '-';
    int Base = 10;
    if (t.compare(i, 2, "0x") == 0 || t.compare(i, 2, "0X") == 0) {
        Base = 16;
        i += 2;
    } else if (i < t.size() && t[i] == '$') {
        Base = 16;
        ++i;
    }
    // An empty value, a lone sign or a bare "0x" has no digits and is no number.
    if (i == t.size()) return std::nullopt;
    auto [Fim, Erro] = std::from_chars(t.data() + i, t.data() + t.size(), r.Magnitude, Base);
    // Tested before overflow, because from_chars passes over all the digits even when they do not
    // fit: trailing text such as "12a" is rejected whatever the size.
    if (Fim != t.data() + t.size()) return std::nullopt;
    // On overflow from_chars leaves the magnitude unset. The largest value lies outside 64 signed
    // bits under either sign, so LerNaFaixa raises instead of taking the default.
    if (Erro == std::errc::result_out_of_range)
        r.Magnitude = std::numeric_limits<uint64_t>::max();
    else if (Erro != std::errc())
        return std::nullopt;
    return r;
}

// The value as a 128-bit number, wide enough for any 64-bit magnitude with its sign.
__int128 Valor(const TInteiroEscrito& v) {
    // Widened before negating, since negating the unsigned magnitude would wrap.
    return v.Negativo ? -static_cast<__int128>(v.Magnitude) : static_cast<__int128>(v.Magnitude);
}

int64_t LerNaFaixa(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave, int64_t Padrao,
                   TFaixaInteira Faixa) {
    const std::string Texto = Ini.ReadString(Secao, Chave, "");
    const auto v = InteiroEscrito(Texto);
    // The default is returned without being checked against Faixa.
    if (!v) return Padrao;
    if (Valor(*v) < Faixa.Minimo || Valor(*v) > Faixa.Maximo)
        throw EConvertError("O campo " + Chave + " da seção [" + Secao + "] tem o valor " + Trim(Texto).substr(0, 40) +
                            ", fora do intervalo aceito (" + std::to_string(Faixa.Minimo) + " a " +
                            std::to_string(Faixa.Maximo) + ").");
    return static_cast<int64_t>(Valor(*v));
}

}  // namespace

std::string SecaoNumerada(const std::string& Prefixo, int Numero, int Digitos) {
    return Prefixo + PadLeft(std::to_string(Numero), static_cast<size_t>(Digitos));
}

std::optional<std::string> LerMarcadorIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    const std::string Valor = Ini.ReadString(Secao, Chave, "FIM");
    if (Valor == "FIM") return std::nullopt;
    return Valor;
}

double LerDecimalIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave, double Padrao) {
    return TextoParaDecimalDef(Ini.ReadString(Secao, Chave, ""), Padrao);
}

TDateTime LerDataHoraIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    return TextoParaDataHora(Ini.ReadString(Secao, Chave, "0"), ConfiguracaoFormato().DataCurta);
}

std::string DecimalIni(double Valor) { return DecimalParaTextoSistema(ArredondarDecimal(Valor, 4)); }

std::string RealIni(double Valor) { return DecimalParaTextoSistema(Valor); }

std::string DataIni(TDateTime Valor) { return DataCurtaSistema(DateOf(Valor)); }

std::string DataHoraIni(TDateTime Valor) { return DataHoraParaTextoSistema(Valor); }

// Says nothing about range: a number too long for 64 bits counts as written here, though reading
// it raises.
bool InteiroEscritoIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    return InteiroEscrito(Ini.ReadString(Secao, Chave, "")).has_value();
}

int32_t LerInteiroIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave, int32_t Padrao,
                      TFaixaInteira Faixa) {
    // The cast keeps the value only while Faixa stays within 32 bits, which the caller must
    // ensure.
    return static_cast<int32_t>(LerNaFaixa(Ini, Secao, Chave, Padrao, Faixa));
}

int64_t LerInt64Ini(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    return LerNaFaixa(Ini, Secao, Chave, 0, {INT64_MIN, INT64_MAX});
}
