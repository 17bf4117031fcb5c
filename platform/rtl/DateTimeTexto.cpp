/*
 * Formats a date and time through a mask and reads one back from text. Reading trims the text,
 * drops a zone mark, takes the day, month and year order from the format, splits date from time at
 * the first T or space, and checks each half before adding them. Malformed text raises
 * EConvertError with the text as it was given, while blank text and "0" give 0.
 */
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

std::string FormatarDataHoraBR(TDateTime DataHora, const std::string& Mascara) {
    return FormatDateTime(Mascara.empty() ? "DD/MM/YYYY hh:nn:ss" : Mascara, DataHora);
}

namespace {

bool SoDigitos(const std::string& s) {
    // Nine digits at most keep std::stoi within a 32-bit int, so the later conversions cannot
    // throw out of range.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Splits at any of the separators; empty parts are kept so that "1//2" is rejected.
std::vector<std::string> Partes(const std::string& texto, const char* separadores) {
    std::vector<std::string> r(1);
    for (char c : texto) {
        if (std::string_view(separadores).find(c) != std::string_view::npos)
            r.emplace_back();
        else
            r.back() += c;
    }
    return r;
}

[[noreturn]] void Invalida(const std::string& texto) {
    throw EConvertError("'" + texto + "' não é uma data e hora válida");
}

}  // namespace

TDateTime TextoParaDataHora(const std::string& Texto, const std::string& Formato) {
    std::string t = Trim(Texto);
    if (t.empty() || t == "0") return 0;
    if (t.back() == 'Z' || t.back() == 'z') {
        t.pop_back();
    } else if (t.size() > 6) {
        // A zone such as "-03:00" is cut off without shifting the time:
        // "2024-05-01T10:00:00-03:00" reads as 10:00. The T or space is required so that the
        // suffix is only taken from a text with both halves.
        std::string fuso = t.substr(t.size() - 6);
        if ((fuso[0] == '+' || fuso[0] == '-') && fuso[3] == ':' && SoDigitos(fuso.substr(1, 2)) &&
            SoDigitos(fuso.substr(4, 2)) && t.find_first_of("T ") != std::string::npos)
            t.resize(t.size() - 6);
    }

    // Day, month and year order as the short date format gives it.
    std::string formatoData = LowerCase(Formato.substr(0, Formato.find(' ')));
    if (formatoData.empty()) formatoData = "dd/mm/yyyy";
    size_t pd = formatoData.find('d'), pm = formatoData.find('m'), py = formatoData.find('y');
    // A format lacking one of the letters falls back to day, month, year.
    if (pd == std::string::npos || pm == std::string::npos || py == std::string::npos) pd = 0, pm = 1, py = 2;

    std::string parteData = t, parteHora;
    size_t corte = t.find_first_of("T ");
    if (corte != std::string::npos) {
        parteData = t.substr(0, corte);
        parteHora = Trim(t.substr(corte + 1));
    } else if (t.find(':') != std::string::npos) {
        parteData.clear();
        parteHora = t;
    }

    TDateTime data = 0, hora = 0;
    if (!parteData.empty()) {
        auto p = Partes(parteData, "/-.");
        if (p.size() != 3 || !SoDigitos(p[0]) || !SoDigitos(p[1]) || !SoDigitos(p[2])) Invalida(Texto);
        int a, m, d;
        // Four digits in front mean year, month, day, whatever the format says.
        if (p[0].size() == 4) {
            a = std::stoi(p[0]), m = std::stoi(p[1]), d = std::stoi(p[2]);
        } else {
            // Rank the three letters by their position in the format.
            int ordem[3];
            size_t pos[3] = {pd, pm, py};
            // Each rank counts the letters standing earlier. "mm/dd/yyyy" has d at 3, m at 0 and y
            // at 6, so the ranks are 1, 0, 2 and the day is read from p[1].
            for (int i = 0; i < 3; ++i) ordem[i] = (pos[i] > pos[(i + 1) % 3]) + (pos[i] > pos[(i + 2) % 3]);
            d = std::stoi(p[ordem[0]]), m = std::stoi(p[ordem[1]]), a = std::stoi(p[ordem[2]]);
            // Short years belong to this century: "24" is 2024 and "99" is 2099.
            if (p[ordem[2]].size() <= 2) a += 2000;
        }
        if (!TryEncodeDate(a, m, d, data)) Invalida(Texto);
    }
    if (!parteHora.empty()) {
        std::string ms;
        size_t ponto = parteHora.find('.');
        if (ponto != std::string::npos) ms = parteHora.substr(ponto + 1), parteHora.resize(ponto);
        auto p = Partes(parteHora, ":");
        if (p.size() < 2 || p.size() > 3) Invalida(Texto);
        for (const auto& x : p)
            if (!SoDigitos(x)) Invalida(Texto);
        int z = 0;
        if (!ms.empty()) {
            if (!SoDigitos(ms)) Invalida(Texto);
            // The fraction is cut or zero-filled to milliseconds: ".5" gives 500 and ".1234567"
            // gives 123.
            z = std::stoi(PreencherDireita(ms.substr(0, 3), 3, '0'));
        }
        if (!TryEncodeTime(std::stoi(p[0]), std::stoi(p[1]), p.size() == 3 ? std::stoi(p[2]) : 0, z, hora))
            Invalida(Texto);
    }
    return data + hora;
}
