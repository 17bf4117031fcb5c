/*
 * Converts between calendar fields, the fractional day count, Unix seconds and text, and supplies
 * the current time. Encoding checks the fields, counts days from 1970 and shifts them to the 1899
 * origin. Decoding first splits a value into whole days and rounded milliseconds, and the date,
 * time and weekday functions all build on that split, so they agree on where a day ends. The
 * replaceable clock is the only state that changes; it has no lock, so it should be set before
 * other threads ask for the time.
 */
#include "platform/rtl/DateTime.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/rtl/Excecoes.h"

namespace {

// The day number of 1970-01-01 on the 1899 scale, used to move between the two origins.
constexpr long long DiasDe1899Ate1970 = 25569;
constexpr double MsPorDia = 86400000.0;

// Days from 1970-01-01 for a civil date (proleptic Gregorian), and back.
long long DiasDaData(int a, int m, int d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before. For 1970-01-01: a = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    a -= m <= 2;
    const long long era = (a >= 0 ? a : a - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(a - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Reverses DiasDaData: 400-year era, year of the era, day of the March-based year, then month and
// day. The last line adds the year back for January and February.
void DataDosDias(long long z, int& a, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    a = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
}

// Whole days and milliseconds of the day; negative values keep the time as the positive fraction.
void Separar(TDateTime dt, long long& dias, long long& ms) {
    // The fraction counts forward even below zero: -1.25 is day -1 (29/12/1899) at 06:00, not
    // 18:00 of the day before.
    double inteiro = std::trunc(dt);
    long long totalMs = std::llround(std::fabs(dt - inteiro) * MsPorDia);
    dias = static_cast<long long>(inteiro);
    // Rounding can fill a whole day: 1.999999999 rounds to 86400000 ms and becomes day 2 at
    // midnight. Below zero the carry goes away from zero, as the day part does.
    if (totalMs >= 86400000) {
        totalMs -= 86400000;
        dias += dt < 0 ? -1 : 1;
    }
    ms = totalMs;
}

// An empty function means that the computer's clock is used.
std::function<TDateTime()>& RelogioAtual() {
    static std::function<TDateTime()> relogio;
    return relogio;
}

std::string Zeros(int valor, int largura) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", largura, valor);
    return buf;
}

}  // namespace

bool IsLeapYear(int Ano) { return (Ano % 4 == 0 && Ano % 100 != 0) || Ano % 400 == 0; }

// Mes must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int Ano, int Mes) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Mes == 2 && IsLeapYear(Ano) ? 29 : dias[Mes - 1];
}

bool TryEncodeDate(int Ano, int Mes, int Dia, TDateTime& Data) {
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    if (Ano < 1 || Ano > 9999 || Mes < 1 || Mes > 12 || Dia < 1 || Dia > DaysInMonth(Ano, Mes)) return false;
    Data = static_cast<double>(DiasDaData(Ano, Mes, Dia) + DiasDe1899Ate1970);
    return true;
}

bool TryEncodeTime(int Hora, int Minuto, int Segundo, int Milissegundo, TDateTime& Hora_) {
    if (Hora < 0 || Hora > 23 || Minuto < 0 || Minuto > 59 || Segundo < 0 || Segundo > 59 || Milissegundo < 0 ||
        Milissegundo > 999)
        return false;
    // Whole milliseconds are summed first and divided once, so 12:00 gives exactly 0.5.
    Hora_ = ((Hora * 3600.0 + Minuto * 60.0 + Segundo) * 1000.0 + Milissegundo) / MsPorDia;
    return true;
}

TDateTime EncodeDate(int Ano, int Mes, int Dia) {
    TDateTime d;
    if (!TryEncodeDate(Ano, Mes, Dia, d))
        throw EConvertError("Data inválida: " + Zeros(Ano, 4) + "-" + Zeros(Mes, 2) + "-" + Zeros(Dia, 2));
    return d;
}

TDateTime EncodeTime(int Hora, int Minuto, int Segundo, int Milissegundo) {
    TDateTime t;
    if (!TryEncodeTime(Hora, Minuto, Segundo, Milissegundo, t))
        throw EConvertError("Hora inválida: " + Zeros(Hora, 2) + ":" + Zeros(Minuto, 2) + ":" + Zeros(Segundo, 2));
    return t;
}

TDateTime EncodeDateTime(int Ano, int Mes, int Dia, int Hora, int Minuto, int Segundo, int Milissegundo) {
    return EncodeDate(Ano, Mes, Dia) + EncodeTime(Hora, Minuto, Segundo, Milissegundo);
}

void DecodeDate(TDateTime Data, int& Ano, int& Mes, int& Dia) {
    long long dias, ms;
    Separar(Data, dias, ms);
    // Using the split rather than plain truncation lets a time that rounds up to midnight show the
    // next date, matching DecodeTime.
    DataDosDias(dias - DiasDe1899Ate1970, Ano, Mes, Dia);
}

void DecodeTime(TDateTime Data, int& Hora, int& Minuto, int& Segundo, int& Milissegundo) {
    long long dias, ms;
    Separar(Data, dias, ms);
    Hora = static_cast<int>(ms / 3600000);
    Minuto = static_cast<int>(ms / 60000 % 60);
    Segundo = static_cast<int>(ms / 1000 % 60);
    Milissegundo = static_cast<int>(ms % 1000);
}

void DecodeDateTime(TDateTime Data, int& Ano, int& Mes, int& Dia, int& Hora, int& Minuto, int& Segundo,
                    int& Milissegundo) {
    DecodeDate(Data, Ano, Mes, Dia);
    DecodeTime(Data, Hora, Minuto, Segundo, Milissegundo);
}

TDateTime DateOf(TDateTime Data) {
    long long dias, ms;
    Separar(Data, dias, ms);
    return static_cast<double>(dias);
}

TDateTime TimeOf(TDateTime Data) {
    long long dias, ms;
    Separar(Data, dias, ms);
    // Never negative, even for dates before the origin: -1.25 gives 0.25.
    return ms / MsPorDia;
}

int DayOfWeek(TDateTime Data) {
    // The inner remainder is negative for days before the origin, so 7 is added before the outer
    // one. Day 0 gives 13 % 7 + 1 = 7, Saturday; day 1 gives 1, Sunday.
    long long dias = static_cast<long long>(DateOf(Data));
    // 30/12/1899 was a Saturday.
    return static_cast<int>(((dias % 7) + 7 + 6) % 7) + 1;
}

std::string FormatDateTime(const std::string& Formato, TDateTime Data) {
    int a, m, d, h, n, s, z;
    DecodeDateTime(Data, a, m, d, h, n, s, z);
    std::string out;
    // Set by "h" and cleared by the next "m", so in "hh:mm dd/mm" the first "mm" is minutes and
    // the second the month.
    bool depoisDeHora = false;
    for (size_t i = 0; i < Formato.size();) {
        char c = Formato[i];
        if (c == '\'' || c == '"') {
            size_t fim = Formato.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (fim == std::string::npos) fim = Formato.size();
            out.append(Formato, i + 1, fim - i - 1);
            i = fim + 1;
            continue;
        }
        char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Length of the run of the same letter, upper or lower case; it selects the padded or the
        // short form. n_ is this count, while n holds the minutes.
        size_t n_ = 1;
        while (i + n_ < Formato.size() && std::tolower(static_cast<unsigned char>(Formato[i + n_])) == l) ++n_;
        switch (l) {
            case 'y':
                out += n_ <= 2 ? Zeros(a % 100, 2) : Zeros(a, 4);
                break;
            case 'm':
                if (depoisDeHora)
                    out += n_ >= 2 ? Zeros(n, 2) : std::to_string(n);
                else
                    out += n_ >= 2 ? Zeros(m, 2) : std::to_string(m);
                depoisDeHora = false;
                break;
            case 'd':
                out += n_ >= 2 ? Zeros(d, 2) : std::to_string(d);
                break;
            case 'h':
                out += n_ >= 2 ? Zeros(h, 2) : std::to_string(h);
                depoisDeHora = true;
                i += n_;
                continue;
            case 'n':
                out += n_ >= 2 ? Zeros(n, 2) : std::to_string(n);
                break;
            case 's':
                out += n_ >= 2 ? Zeros(s, 2) : std::to_string(s);
                break;
            case 'z':
                out += n_ >= 3 ? Zeros(z, 3) : std::to_string(z);
                break;
            default:
                out.append(Formato, i, n_);
                i += n_;
                continue;
        }
        i += n_;
    }
    return out;
}

bool TryStrToDateTime(const std::string& Texto, TDateTime& Data) {
    int a = 0, m = 0, d = 0, h = 0, n = 0, s = 0, usados = 0;
    const char* t = Texto.c_str();
    TDateTime data = 0, hora = 0;
    // What follows the seconds is only recognised by its first character and not applied:
    // "2024-05-01T10:20:30-03:00" gives 10:20:30 with no zone shift.
    auto consumiuTudo = [&](int pos) {
        // Anything after the seconds may only be a fraction or a zone suffix.
        const char* resto = t + pos;
        return *resto == '\0' || *resto == '.' || *resto == '-' || *resto == '+' || *resto == 'Z';
    };
    // "%n" stores how many characters were read and is not counted in sscanf's result, hence 6.
    // Since sscanf accepts a matching prefix, each form also needs its own check of where reading
    // stopped.
    if ((std::sscanf(t, "%4d-%2d-%2dT%2d:%2d:%2d%n", &a, &m, &d, &h, &n, &s, &usados) == 6 && consumiuTudo(usados)) ||
        (std::sscanf(t, "%4d-%2d-%2d %2d:%2d:%2d%n", &a, &m, &d, &h, &n, &s, &usados) == 6 && consumiuTudo(usados))) {
        if (!TryEncodeDate(a, m, d, data) || !TryEncodeTime(h, n, s, 0, hora)) return false;
    } else if (std::sscanf(t, "%2d/%2d/%4d %2d:%2d:%2d%n", &d, &m, &a, &h, &n, &s, &usados) == 6 && t[usados] == '\0') {
        if (!TryEncodeDate(a, m, d, data) || !TryEncodeTime(h, n, s, 0, hora)) return false;
    } else if (std::sscanf(t, "%4d-%2d-%2d%n", &a, &m, &d, &usados) == 3 && Texto.size() == 10 && usados == 10) {
        if (!TryEncodeDate(a, m, d, data)) return false;
    } else if (std::sscanf(t, "%2d/%2d/%4d%n", &d, &m, &a, &usados) == 3 && t[usados] == '\0') {
        if (!TryEncodeDate(a, m, d, data)) return false;
    } else if (std::sscanf(t, "%2d:%2d:%2d%n", &h, &n, &s, &usados) == 3 && t[usados] == '\0') {
        if (!TryEncodeTime(h, n, s, 0, hora)) return false;
    } else {
        return false;
    }
    // A half that was not in the text stays 0, so "12:00:00" gives 0.5. Data is written only on
    // success.
    Data = data + hora;
    return true;
}

TDateTime UnixParaDateTime(long long Segundos) { return DiasDe1899Ate1970 + Segundos / 86400.0; }

// Rounds to the nearest second, because most fractions of a day have no exact binary value and
// truncating could lose a second.
long long DateTimeParaUnix(TDateTime Data) { return std::llround((Data - DiasDe1899Ate1970) * 86400.0); }

TDateTime Now() {
    // A clock that was set replaces the system time entirely, and Date follows it because it calls
    // Now.
    if (RelogioAtual()) return RelogioAtual()();
    auto agora = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch()).count();
    std::time_t segundos = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&segundos, &local);
    // tm_year counts from 1900 and tm_mon from 0. The milliseconds come from the same reading as
    // the seconds, so they belong together.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms % 1000));
}

TDateTime Date() { return DateOf(Now()); }

void DefinirRelogio(std::function<TDateTime()> Relogio) { RelogioAtual() = std::move(Relogio); }
