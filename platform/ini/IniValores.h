#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"

class TMemIniFile;

// The value forms of the INI exchange files: numbers and dates follow the system's format settings
// (platform/rtl/ConfiguracaoFormato.h) when written, and are read back under either decimal separator.

// The section of item Numero (1-based) of a list: Prefixo followed by the number with Digitos digits
// ("Comp" and 2 give "Comp002").
std::string SecaoNumerada(const std::string& Prefixo, int Numero, int Digitos = 3);

// The stop key of a numbered section: no value when the section or the key is missing or the value is exactly
// "FIM" (a list ends there); otherwise the value, which may be empty.
std::optional<std::string> LerMarcadorIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave);

// The values a whole number of the exchange files may take: by default those of 32 bits; a field of a fixed
// number of digits (a state code, a document number) narrows them.
struct TFaixaInteira {
    int64_t Minimo = INT32_MIN;
    int64_t Maximo = INT32_MAX;
};

// True when the key holds a whole number (decimal, or hexadecimal after "0x" or "$"), whatever its size.
bool InteiroEscritoIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave);
// A whole number: Padrao for a missing key or a value that is no whole number. A whole number outside Faixa raises
// EConvertError naming the key and its section, so that it never turns into 0 or a cut value in a document.
int32_t LerInteiroIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave, int32_t Padrao,
                      TFaixaInteira Faixa = {});
// A 64-bit whole number; 0 for a missing key or a value that is no whole number. One past 64 bits raises
// EConvertError as LerInteiroIni does.
int64_t LerInt64Ini(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave);

// The number by the decimal rule: "." and "," both separate decimals and all separators but the last are dropped
// ("1.234,56" reads 1234.56); Padrao for a missing key, an empty value or one that is no number.
double LerDecimalIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave, double Padrao = 0);
// A date, a date-time or a time in the settings' short date order ("/", "-" or "." between the date's parts);
// the zero date for a missing key, an empty value or "0". Raises EConvertError for a value that is no date.
TDateTime LerDataHoraIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave);

// A fixed-point value of four decimals: rounded to four places, shortest text, the settings' decimal separator.
std::string DecimalIni(double Valor);
// A floating-point value: up to 15 significant digits, the settings' decimal separator.
std::string RealIni(double Valor);
// The date part in the short date format; the zero date is written as 30 December 1899.
std::string DataIni(TDateTime Valor);
// The short date, then a blank and the long time unless the time is exactly midnight.
std::string DataHoraIni(TDateTime Valor);
