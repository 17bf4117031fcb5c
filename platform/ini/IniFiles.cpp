/*
 * Parses INI text into sections and keys held in vectors, which keep file order, with hash indexes
 * from upper-cased name to position. Loading runs from SetText through SetStrings; the typed
 * readers go through ReadString and the typed writers through WriteString, which then calls
 * Alterado. Any change that shifts positions has to rebuild the matching index. GetText rebuilds
 * the text from sections and keys alone, so comments and skipped lines of the loaded file are gone
 * after a save.
 */
#include "platform/ini/IniFiles.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"
#include "platform/rtl/Variant.h"

namespace {

// Removes one matching pair only. The size test keeps a lone quote, which is both first and last
// character, from counting as a pair.
std::string TirarAspas(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Integer as the profile readers take it: optional sign, decimal digits or a "0x"/"$" hexadecimal number.
bool LerInteiro(const std::string& texto, int& valor) {
    std::string t = Trim(texto);
    if (t.empty()) return false;
    int base = 10;
    bool negativo = false;
    size_t i = 0;
    // from_chars takes neither a leading "+" nor a "0x" prefix, so both are stepped over here. For
    // "-0x1F" i ends at 3, "1F" gives 31 and the result is -31.
    if (t[i] == '-' || t[i] == '+') negativo = t[i++] == '-';
    if (t.compare(i, 2, "0x") == 0 || t.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    } else if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    }
    // Parsed wider than int, so that -2147483648 can be read as a positive number first and then
    // negated.
    long long v = 0;
    auto [p, ec] = std::from_chars(t.data() + i, t.data() + t.size(), v, base);
    // The whole text has to be consumed: "12abc" stops at "a" and is refused, not read as 12.
    if (ec != std::errc() || p != t.data() + t.size()) return false;
    v = negativo ? -v : v;
    // A number outside 32 bits fails like any other bad text and leaves valor untouched.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    valor = static_cast<int>(v);
    return true;
}

}  // namespace

TMemIniFile::TMemIniFile(std::string FileName) : fileName_(std::move(FileName)) {
    // SetText does not call Alterado, so loading never triggers a save.
    if (!fileName_.empty() && std::filesystem::exists(fileName_)) SetText(LerArquivoBytes(fileName_));
}

// The pointer leads into the chaves vector, so adding or removing a key can invalidate it.
TMemIniFile::Chave* TMemIniFile::Secao::Achar(const std::string& Nome) {
    const auto i = indice.find(UpperCase(Nome));
    return i == indice.end() ? nullptr : &chaves[i->second];
}

void TMemIniFile::Secao::Acrescentar(const std::string& Nome, const std::string& Valor) {
    // The index entry is made before the push, while size() is still the position the new key will
    // take. Callers check with Achar first, because emplace would keep an existing entry and the
    // second key could not be found.
    indice.emplace(UpperCase(Nome), chaves.size());
    chaves.push_back({Nome, Valor});
}

void TMemIniFile::Secao::Reindexar() {
    indice.clear();
    for (size_t i = 0; i < chaves.size(); ++i) indice.emplace(UpperCase(chaves[i].nome), i);
}

void TMemIniFile::ReindexarSecoes() {
    indice_.clear();
    for (size_t i = 0; i < secoes_.size(); ++i) indice_.emplace(UpperCase(secoes_[i].nome), i);
}

const TMemIniFile::Secao* TMemIniFile::AcharSecao(const std::string& nome) const {
    const auto i = indice_.find(UpperCase(nome));
    return i == indice_.end() ? nullptr : &secoes_[i->second];
}

// Creates the section at the end when it is not found. The reference may dangle once another
// section is added, as the vector can move its elements.
TMemIniFile::Secao& TMemIniFile::SecaoParaEscrita(const std::string& nome) {
    if (auto s = AcharSecao(nome)) return const_cast<Secao&>(*s);
    indice_.emplace(UpperCase(nome), secoes_.size());
    secoes_.push_back({nome, {}});
    return secoes_.back();
}

const TMemIniFile::Chave* TMemIniFile::AcharChave(const std::string& secao, const std::string& chave) const {
    const Secao* s = AcharSecao(secao);
    return s ? const_cast<Secao*>(s)->Achar(chave) : nullptr;
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const {
    const Chave* c = AcharChave(Section, Ident);
    // A key that is present but empty gives the empty text, not Default.
    return c ? c->valor : Default;
}

int TMemIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const {
    int v;
    // v has no initial value; it is read only when TryReadInteger has filled it.
    return TryReadInteger(Section, Ident, v) ? v : Default;
}

bool TMemIniFile::TryReadInteger(const std::string& Section, const std::string& Ident, int& Value) const {
    // A missing key becomes the empty text, which LerInteiro refuses, so it fails just as a
    // malformed number does.
    return LerInteiro(ReadString(Section, Ident, ""), Value);
}

bool TMemIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
    // Words such as "true" are no integer and therefore give Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) const {
    // A decimal comma is accepted as a point. With a thousands separator, "1.234,56" becomes
    // "1.234.56", strtod stops before the end and Default is returned.
    std::string t = StringReplace(Trim(ReadString(Section, Ident, "")), ",", ".");
    if (t.empty()) return Default;
    char* fim = nullptr;
    double v = std::strtod(t.c_str(), &fim);
    return fim && *fim == '\0' ? v : Default;
}

TDateTime TMemIniFile::ReadDateTime(const std::string& Section, const std::string& Ident, TDateTime Default) const {
    TDateTime d;
    return TryStrToDateTime(Trim(ReadString(Section, Ident, "")), d) ? d : Default;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    Secao& s = SecaoParaEscrita(Section);
    if (Chave* c = s.Achar(Ident))
        c->valor = Value;
    else
        s.Acrescentar(Ident, Value);
    // Runs after the value is in place, since TIniFile saves the current content from it.
    Alterado();
}

void TMemIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    WriteString(Section, Ident, std::to_string(Value));
}

void TMemIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

void TMemIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
    WriteString(Section, Ident, TVariant(Value).ToString());
}

void TMemIniFile::WriteDateTime(const std::string& Section, const std::string& Ident, TDateTime Value) {
    WriteString(Section, Ident, FormatDateTime("dd/mm/yyyy hh:nn:ss", Value));
}

bool TMemIniFile::SectionExists(const std::string& Section) const { return AcharSecao(Section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
    return AcharChave(Section, Ident) != nullptr;
}

std::vector<std::string> TMemIniFile::ReadSections() const {
    std::vector<std::string> r;
    for (const auto& s : secoes_) r.push_back(s.nome);
    return r;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& Section) const {
    std::vector<std::string> r;
    if (const Secao* s = AcharSecao(Section))
        for (const auto& c : s->chaves) r.push_back(c.nome);
    return r;
}

TStringList TMemIniFile::ReadSectionValues(const std::string& Section) const {
    TStringList r;
    if (const Secao* s = AcharSecao(Section))
        for (const auto& c : s->chaves) r.Add(c.nome + "=" + c.valor);
    return r;
}

void TMemIniFile::EraseSection(const std::string& Section) {
    std::erase_if(secoes_, [&](const Secao& s) { return SameText(s.nome, Section); });
    // Sections after the erased one move down, so their stored positions would be wrong without
    // this.
    ReindexarSecoes();
    Alterado();
}

void TMemIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    if (const Secao* s = AcharSecao(Section)) {
        Secao& secao = const_cast<Secao&>(*s);
        std::erase_if(secao.chaves, [&](const Chave& c) { return SameText(c.nome, Ident); });
        secao.Reindexar();
    }
    // Called even when no key matched, so a TIniFile is saved in that case too.
    Alterado();
}

void TMemIniFile::Clear() {
    secoes_.clear();
    indice_.clear();
    Alterado();
}

std::string TMemIniFile::GetText() const {
    std::string r;
    for (const auto& s : secoes_) {
        r += "[" + s.nome + "]\r\n";
        for (const auto& c : s.chaves) r += c.nome + "=" + c.valor + "\r\n";
        r += "\r\n";
    }
    return r;
}

void TMemIniFile::SetText(const std::string& Texto) {
    TStringList linhas;
    // The mark has to go before parsing: left in place, it would keep a first line "[x]" from
    // starting with "[", and the keys under it would be skipped.
    linhas.SetText(StartsStr("\xEF\xBB\xBF", Texto) ? Texto.substr(3) : Texto);
    SetStrings(linhas);
}

void TMemIniFile::SetStrings(const TStringList& linhas) {
    secoes_.clear();
    indice_.clear();
    // Points into secoes_, which may reallocate when a section is added; this holds because each
    // header line assigns it anew.
    Secao* atual = nullptr;
    for (const auto& bruta : linhas) {
        std::string linha = Trim(bruta);
        if (linha.empty() || linha[0] == ';') continue;
        if (linha.front() == '[') {
            size_t fim = linha.find(']');
            // In "[abc]" the bracket is at 4, so 3 characters are taken from position 1. Without a
            // closing bracket the rest of the line is the name.
            std::string nome = Trim(linha.substr(1, fim == std::string::npos ? std::string::npos : fim - 1));
            atual = ignorarSecaoRepetida_ && AcharSecao(nome) ? nullptr : &SecaoParaEscrita(nome);
            continue;
        }
        // Drops keys before the first header and those of a repeated section being ignored.
        if (!atual) continue;
        size_t igual = linha.find('=');
        // Splits at the first "=", so "a=b=c" gives a the value "b=c". A line without one is a key
        // with an empty value.
        std::string nome = Trim(linha.substr(0, igual));
        std::string valor = igual == std::string::npos ? "" : Trim(linha.substr(igual + 1));
        if (!manterAspas_) valor = TirarAspas(valor);
        if (!atual->Achar(nome)) atual->Acrescentar(nome, valor);
    }
}

void TMemIniFile::UpdateFile() {
    if (!fileName_.empty())
        GravarArquivoAtomico(fileName_, GetText(), true,
                             sigiloso_ ? TAcessoArquivo::SomenteDono : TAcessoArquivo::Comum);
}
