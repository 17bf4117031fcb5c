#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

// The system's number and date settings: the few printed fields and texts that follow the workstation's own
// format instead of the fixed Brazilian one read them here. One process-wide object, Brazilian by default; the
// program may replace it at start-up (from the system locale, say) before other threads run, and tests pin the
// Brazilian values. Reads and writes are serialised, so a late change is safe, though not atomic for a caller
// that reads several helpers in a row.
struct TConfiguracaoFormato {
    char SeparadorMilhar = '.';
    char SeparadorDecimal = ',';
    char SeparadorData = '/';
    // Date and time patterns in FormatDateTime's letters; "/" stands for SeparadorData.
    std::string DataCurta = "dd/mm/yyyy";
    std::string HoraLonga = "hh:nn:ss";

    bool operator==(const TConfiguracaoFormato&) const = default;
};

TConfiguracaoFormato ConfiguracaoFormato();
void DefinirConfiguracaoFormato(const TConfiguracaoFormato& Configuracao);

// The settings of a locale given by the values the C library reports for it: decimal and thousands separators
// and the strftime date and time patterns (such as "%d/%m/%Y" and "%H:%M:%S"). A value that cannot be carried
// (a separator that is not one ASCII character, a pattern with other conversions) keeps the Brazilian one.
TConfiguracaoFormato ConfiguracaoFormatoDeLocal(const std::string& SeparadorDecimal, const std::string& SeparadorMilhar,
                                                const std::string& FormatoData, const std::string& FormatoHora);
// The settings of the workstation's locale (LC_ALL, else LC_NUMERIC and LC_TIME, else LANG). The C and POSIX
// locales, and a locale the C library does not know, count as Brazilian.
TConfiguracaoFormato ConfiguracaoFormatoDoSistema();

// The value by the number mask (FormatFloat) with the settings' separators: "000,000,000" gives 000.001.234.
std::string FormatarNumeroSistema(const std::string& Mascara, double Valor);
// The date-time by the pattern (FormatDateTime) with every "/" outside quotes written as the date separator.
std::string FormatarDataSistema(const std::string& Mascara, TDateTime Data);
// The short date.
std::string DataCurtaSistema(TDateTime Data);
// The default date-time text: the short date, a blank and the long time; no time at exactly midnight, and only
// the time for a value without date.
std::string DataHoraParaTextoSistema(TDateTime Data);
// The default float-to-text conversion (DecimalParaTexto) with the settings' decimal separator.
std::string DecimalParaTextoSistema(double Valor);
// A number typed on the workstation: blanks around it, a sign, digits with at most one of the settings' decimal
// separator, an exponent; no thousands separator. Raises EConvertError "'<text>' não é um valor de ponto
// flutuante válido" for anything else, the empty text included.
double TextoParaDecimalSistema(const std::string& Texto);
