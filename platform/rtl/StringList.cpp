/*
 * Implements searching, whole-text conversion and name=value access over one vector of lines. Name
 * lookups go through IndexOfName, so the first matching line wins and later duplicates are neither
 * read nor changed.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/TextUtil.h"

int TStringList::IndexOf(const std::string& Linha) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(linhas_[i], Linha)) return i;
    return -1;
}

std::string TStringList::Text() const {
    std::string r;
    for (const auto& l : linhas_) r += l + "\r\n";
    return r;
}

void TStringList::SetText(const std::string& Texto) {
    linhas_.clear();
    size_t inicio = 0;
    for (size_t i = 0; i < Texto.size(); ++i) {
        if (Texto[i] != '\r' && Texto[i] != '\n') continue;
        linhas_.push_back(Texto.substr(inicio, i - inicio));
        // Skipping the LF of a CR LF pair avoids an extra empty line; "a\n\nb" still keeps its
        // empty middle line.
        if (Texto[i] == '\r' && i + 1 < Texto.size() && Texto[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < Texto.size()) linhas_.push_back(Texto.substr(inicio));
}

int TStringList::IndexOfName(const std::string& Nome) const {
    for (int i = 0; i < Count(); ++i) {
        size_t igual = linhas_[i].find('=');
        if (igual != std::string::npos && SameText(linhas_[i].substr(0, igual), Nome)) return i;
    }
    return -1;
}

std::string TStringList::Values(const std::string& Nome) const {
    int i = IndexOfName(Nome);
    // The cut is at the first "=", so "a=b=c" has the value "b=c". An absent name and an empty
    // value both give an empty text.
    return i < 0 ? std::string() : linhas_[i].substr(linhas_[i].find('=') + 1);
}

void TStringList::SetValue(const std::string& Nome, const std::string& Valor) {
    int i = IndexOfName(Nome);
    if (i >= 0)
        linhas_[i] = Nome + "=" + Valor;
    else
        Add(Nome + "=" + Valor);
}
