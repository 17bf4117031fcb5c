#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

// INI text with the reading rules of the Windows profile files the settings were kept in:
// section and key names compare without regard to case; lines starting with ";" are comments; names and values
// are trimmed and a value enclosed in matching quotes loses them (unless ManterAspas is set before the text is
// loaded); the first occurrence of a key wins, and a section named again adds its keys to the first one (unless
// IgnorarSecaoRepetida is set).
// Booleans are written as "1"/"0" and read as an integer (non-zero is true); numbers use "." as separator.
//
// TMemIniFile keeps everything in memory until UpdateFile; TIniFile writes the file after every change.
// Files are read as bytes (a UTF-8 byte-order mark is dropped) and saved through a temporary file and a rename.
class TMemIniFile {
public:
    TMemIniFile() = default;
    // Loads the file when it exists; a missing file gives an empty INI.
    explicit TMemIniFile(std::string FileName);
    virtual ~TMemIniFile() = default;

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
    // False, leaving Value alone, for a missing key or a value that is no whole number.
    bool TryReadInteger(const std::string& Section, const std::string& Ident, int& Value) const;
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
    double ReadFloat(const std::string& Section, const std::string& Ident, double Default) const;
    TDateTime ReadDateTime(const std::string& Section, const std::string& Ident, TDateTime Default) const;

    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    void WriteFloat(const std::string& Section, const std::string& Ident, double Value);
    void WriteDateTime(const std::string& Section, const std::string& Ident, TDateTime Value);

    bool SectionExists(const std::string& Section) const;
    bool ValueExists(const std::string& Section, const std::string& Ident) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(const std::string& Section) const;  // key names in file order
    TStringList ReadSectionValues(const std::string& Section) const;         // "name=value" lines
    void EraseSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Ident);
    void Clear();

    // The whole INI as text (CR LF line ends), and replacing it from text.
    std::string GetText() const;
    void SetText(const std::string& Texto);
    // Replacing it from lines already split: a line may hold CR or LF characters, which stay in its value.
    void SetStrings(const TStringList& Linhas);

    // Quotes around a value are part of it: exchange formats whose texts may begin and end with one.
    void SetManterAspas(bool Valor) { manterAspas_ = Valor; }
    // Only the first occurrence of a section is found; the keys of a later one are skipped.
    void SetIgnorarSecaoRepetida(bool Valor) { ignorarSecaoRepetida_ = Valor; }

    // Saves to FileName (nothing when it is empty).
    virtual void UpdateFile();

    // The INI holds a secret (a key, a password even encrypted): from now on it is saved readable by its owner
    // only (mode 0600), a file that already exists included.
    void MarcarSigiloso() { sigiloso_ = true; }
    bool Sigiloso() const { return sigiloso_; }

protected:
    virtual void Alterado() {}

private:
    struct Chave {
        std::string nome, valor;
    };
    struct Secao {
        std::string nome;
        std::vector<Chave> chaves;
        // Position of each key by its upper-cased name: a section of many keys is read in linear time.
        std::unordered_map<std::string, size_t> indice;
        Chave* Achar(const std::string& Nome);
        void Acrescentar(const std::string& Nome, const std::string& Valor);
        void Reindexar();
    };
    const Secao* AcharSecao(const std::string& nome) const;
    Secao& SecaoParaEscrita(const std::string& nome);
    const Chave* AcharChave(const std::string& secao, const std::string& chave) const;
    void ReindexarSecoes();

    std::string fileName_;
    std::vector<Secao> secoes_;
    // Position of each section by its upper-cased name, so that a file of thousands of numbered sections
    // ([infEntrega0001] ...) is read in time proportional to their number.
    std::unordered_map<std::string, size_t> indice_;
    bool sigiloso_ = false;
    bool manterAspas_ = false;
    bool ignorarSecaoRepetida_ = false;
};

// An INI file that is saved after every change.
class TIniFile : public TMemIniFile {
public:
    explicit TIniFile(std::string FileName) : TMemIniFile(std::move(FileName)) {}

protected:
    void Alterado() override { UpdateFile(); }
};
