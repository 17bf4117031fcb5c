#pragma once

#include <functional>
#include <string>

// Date and time as days since 30 December 1899, the time of day as the fraction.
// The value 0 (the zero date) means "not filled" throughout the document models.
using TDateTime = double;

inline constexpr TDateTime DataZero = 0.0;

// Encoding raises EConvertError for an impossible date or time; the Try forms return false instead.
TDateTime EncodeDate(int Ano, int Mes, int Dia);
TDateTime EncodeTime(int Hora, int Minuto, int Segundo, int Milissegundo = 0);
TDateTime EncodeDateTime(int Ano, int Mes, int Dia, int Hora, int Minuto, int Segundo, int Milissegundo = 0);
bool TryEncodeDate(int Ano, int Mes, int Dia, TDateTime& Data);
bool TryEncodeTime(int Hora, int Minuto, int Segundo, int Milissegundo, TDateTime& Hora_);

// Decoding rounds to the millisecond.
void DecodeDate(TDateTime Data, int& Ano, int& Mes, int& Dia);
void DecodeTime(TDateTime Data, int& Hora, int& Minuto, int& Segundo, int& Milissegundo);
void DecodeDateTime(TDateTime Data, int& Ano, int& Mes, int& Dia, int& Hora, int& Minuto, int& Segundo,
                    int& Milissegundo);

TDateTime DateOf(TDateTime Data);
TDateTime TimeOf(TDateTime Data);
int DayOfWeek(TDateTime Data);  // 1 = Sunday ... 7 = Saturday
bool IsLeapYear(int Ano);
int DaysInMonth(int Ano, int Mes);

// Formats with the usual pattern letters: yyyy yy m mm d dd h hh n nn s ss z zzz (m after h means minutes),
// text in single or double quotes copied as is, every other character copied.
std::string FormatDateTime(const std::string& Formato, TDateTime Data);

// Parses "yyyy-mm-dd", "yyyy-mm-ddThh:nn:ss" (fraction and zone suffix ignored), "dd/mm/yyyy" and
// "dd/mm/yyyy hh:nn:ss", "hh:nn:ss"; returns false for anything else.
bool TryStrToDateTime(const std::string& Texto, TDateTime& Data);

// Current local date and time, through a replaceable clock (tests set a fixed one; an empty function restores
// the computer's clock).
TDateTime Now();
TDateTime Date();
void DefinirRelogio(std::function<TDateTime()> Relogio);

// Converts between the date-time scale and Unix seconds (UTC or local as the caller decides).
TDateTime UnixParaDateTime(long long Segundos);
long long DateTimeParaUnix(TDateTime Data);

// The date-time by the mask with "/" and ":" as separators whatever the locale; an empty mask means
// "DD/MM/YYYY hh:nn:ss". The overload with the mask first and DataHoraBR are the same routine for the callers
// that pass the mask first.
std::string FormatarDataHoraBR(TDateTime DataHora, const std::string& Mascara = "");
inline std::string FormatarDataHoraBR(const std::string& Mascara, TDateTime DataHora) {
    return FormatarDataHoraBR(DataHora, Mascara);
}
inline std::string DataHoraBR(const std::string& Mascara, TDateTime DataHora) {
    return FormatarDataHoraBR(DataHora, Mascara);
}

// Reads a date, a date-time or a time. 0 for an empty text or "0". A trailing "Z" or six-character UTC offset
// ("-03:00") is dropped. The order of day, month and year comes from Formato's part before the first blank
// (default "dd/mm/yyyy"); a first group of four digits is always the year. Any of "/", "-", "." separates the
// date, ":" the time, and a blank or "T" the two. Raises EConvertError for a text that is no date.
TDateTime TextoParaDataHora(const std::string& Texto, const std::string& Formato = "");
