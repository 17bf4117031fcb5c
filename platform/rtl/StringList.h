#pragma once

#include <string>
#include <vector>

// A list of text lines with the few operations the fiscal layers use: whole-text form joined by CR LF,
// and name=value lines.
class TStringList {
public:
    void Add(const std::string& Linha) { linhas_.push_back(Linha); }
    void Insert(int Index, const std::string& Linha) { linhas_.insert(linhas_.begin() + Index, Linha); }
    void Delete(int Index) { linhas_.erase(linhas_.begin() + Index); }
    void Clear() { linhas_.clear(); }
    int Count() const { return static_cast<int>(linhas_.size()); }
    bool Empty() const { return linhas_.empty(); }
    std::string& operator[](int Index) { return linhas_.at(Index); }
    const std::string& operator[](int Index) const { return linhas_.at(Index); }
    int IndexOf(const std::string& Linha) const;  // case ignored; -1 when absent

    // Every line followed by CR LF.
    std::string Text() const;
    // Splits at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const std::string& Texto);

    // Lines of the form name=value (name compared without case).
    std::string Values(const std::string& Nome) const;
    void SetValue(const std::string& Nome, const std::string& Valor);
    int IndexOfName(const std::string& Nome) const;

    const std::vector<std::string>& Linhas() const { return linhas_; }
    std::vector<std::string>::const_iterator begin() const { return linhas_.begin(); }
    std::vector<std::string>::const_iterator end() const { return linhas_.end(); }

private:
    std::vector<std::string> linhas_;
};
