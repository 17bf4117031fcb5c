#pragma once

#include <string>

#include <QString>
#include <QStringDecoder>

// The forms a CT-e key arrives in when a clerk copies it from a web page, a PDF, a spreadsheet or the DACTE, for the
// tests of every road that writes a key: each road reads them alike, as the key itself (or, for invisible characters
// alone, as no key).
struct TFormaDaChave {
    const char* Caso;
    std::string (*Escrever)(const std::string& Chave);  // the key (or a protocol) as the copy brings it
    bool EhAChave;                                      // read as the key itself; false: read as no key at all
    bool SoDaChave;  // a form only a key takes (grouped by fours): a protocol is not written so
};

// "3523 0312 3456 ..." as the DACTE prints a key.
inline std::string ChaveAgrupadaPorQuatro(const std::string& Chave) {
    std::string agrupada;
    for (size_t i = 0; i < Chave.size(); i += 4) agrupada += (i ? " " : "") + Chave.substr(i, 4);
    return agrupada;
}

inline const TFormaDaChave FormasDaChave[] = {
    {"as written", [](const std::string& C) { return C; }, true, false},
    {"grouped by fours as the DACTE prints it", ChaveAgrupadaPorQuatro, true, true},
    {"CR LF before and after", [](const std::string& C) { return "\r\n" + C + "\r\n"; }, true, false},
    {"a trailing tab", [](const std::string& C) { return C + "\t"; }, true, false},
    {"a trailing no-break space", [](const std::string& C) { return C + "\u00a0"; }, true, false},
    {"an ideographic space before", [](const std::string& C) { return "\u3000" + C; }, true, false},
    {"a trailing zero-width space", [](const std::string& C) { return C + "\u200b"; }, true, false},
    {"a byte-order mark before", [](const std::string& C) { return "\ufeff" + C; }, true, false},
    {"a trailing NUL", [](const std::string& C) { return C + std::string(1, '\0'); }, true, false},
    {"blanks only", [](const std::string&) { return std::string(" \t\u00a0\u3000 "); }, false, false},
};

// Texto as a QString, a byte-order mark at its start kept as the character it is: QString::fromStdString drops it,
// while a text on the clipboard, or a column an earlier version stored, may hold it.
inline QString TextoComBOM(const std::string& Texto) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(Texto);
}
