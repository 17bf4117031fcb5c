#include "platform/rtl/Variant.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// from_chars refuses a leading "+", so it is removed first. Requiring p at the end rejects "12a"
// and "1.5", but v may already hold 12 then, so callers must not use it after false.
bool TextoParaInt64(const std::string& s, int64_t& v) {
    std::string t = Trim(s);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && p == t.data() + t.size();
}

bool TextoParaDouble(const std::string& s, double& v) {
    std::string t = Trim(s);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also reads "inf" and "nan"; isfinite refuses them.
    return !t.empty() && ec == std::errc() && p == t.data() + t.size() && std::isfinite(v);
}

}  // namespace

std::string TVariant::ToString() && {
    if (auto s = std::get_if<std::string>(&valor_)) return std::move(*s);
    return std::as_const(*this).ToString();
}

std::string TVariant::ToString() const& {
    if (auto s = std::get_if<std::string>(&valor_)) return *s;
    if (auto i = std::get_if<int64_t>(&valor_)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&valor_)) {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        return ec == std::errc() ? std::string(buf, p) : std::string();
    }
    if (auto b = std::get_if<bool>(&valor_)) return *b ? "True" : "False";
    return "";
}

bool TVariant::TryToInt64(int64_t& v) const {
    if (auto i = std::get_if<int64_t>(&valor_)) return v = *i, true;
    if (auto b = std::get_if<bool>(&valor_)) return v = *b ? -1 : 0, true;
    if (auto d = std::get_if<double>(&valor_)) {
        // The bound lies just under the int64_t limit of about 9.22e18, so llround cannot
        // overflow. Halves round away from zero: 2.5 gives 3.
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return false;
        v = std::llround(*d);
        return true;
    }
    if (auto s = std::get_if<std::string>(&valor_)) return TextoParaInt64(*s, v);
    v = 0;
    return true;
}

bool TVariant::TryToDouble(double& v) const {
    if (auto d = std::get_if<double>(&valor_)) return v = *d, true;
    if (auto i = std::get_if<int64_t>(&valor_)) return v = static_cast<double>(*i), true;
    if (auto b = std::get_if<bool>(&valor_)) return v = *b ? -1 : 0, true;
    if (auto s = std::get_if<std::string>(&valor_)) return TextoParaDouble(*s, v);
    v = 0;
    return true;
}

int64_t TVariant::ToInt64() const {
    int64_t v;
    if (!TryToInt64(v)) throw EConvertError("'" + ToString() + "' não é um valor inteiro válido");
    return v;
}

double TVariant::ToDouble() const {
    double v;
    if (!TryToDouble(v)) throw EConvertError("'" + ToString() + "' não é um valor numérico válido");
    return v;
}

TDateTime TVariant::ToDateTime() const {
    if (auto s = std::get_if<std::string>(&valor_)) {
        TDateTime d;
        if (TryStrToDateTime(Trim(*s), d)) return d;
        throw EConvertError("'" + *s + "' não é uma data válida");
    }
    return ToDouble();
}

bool TVariant::ToBoolean() const {
    if (auto s = std::get_if<std::string>(&valor_)) {
        std::string t = LowerCase(Trim(*s));
        if (t == "true") return true;
        if (t == "false") return false;
        int64_t i;
        // Numeric text counts too: "2" is true, "0" false, while "1.5" throws because only
        // integers are parsed.
        if (TextoParaInt64(t, i)) return i != 0;
        throw EConvertError("'" + *s + "' não é um valor lógico válido");
    }
    if (auto b = std::get_if<bool>(&valor_)) return *b;
    return ToDouble() != 0;
}
