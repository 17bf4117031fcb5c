#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/rtl/DateTime.h"

// A field value as the XML writer and reader pass it: nothing, text, integer, floating point or Boolean.
// A date-time travels as its floating-point value.
class TVariant {
public:
    TVariant() = default;
    TVariant(const char* v) : valor_(std::string(v)) {}
    TVariant(std::string v) : valor_(std::move(v)) {}
    TVariant(int v) : valor_(static_cast<int64_t>(v)) {}
    TVariant(int64_t v) : valor_(v) {}
    TVariant(double v) : valor_(v) {}
    TVariant(bool v) : valor_(v) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(valor_); }
    bool IsText() const { return std::holds_alternative<std::string>(valor_); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(valor_); }
    bool IsFloat() const { return std::holds_alternative<double>(valor_); }
    bool IsBoolean() const { return std::holds_alternative<bool>(valor_); }

    // Plain text form: nothing gives "", numbers in shortest form with "." ("12.5", "7"), Booleans "True"/"False".
    std::string ToString() const&;
    // The same, the text moved out of a value about to go (a long field read is not copied again).
    std::string ToString() &&;
    // Conversions; the Try forms return false where a conversion is impossible, the others raise EConvertError.
    bool TryToInt64(int64_t& v) const;
    bool TryToDouble(double& v) const;
    int64_t ToInt64() const;
    double ToDouble() const;
    TDateTime ToDateTime() const;
    bool ToBoolean() const;

private:
    std::variant<std::monostate, std::string, int64_t, double, bool> valor_;
};
