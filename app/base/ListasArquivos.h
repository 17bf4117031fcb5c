#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QListWidget>

// A folder list and a file list that browse the disk together: the folder list shows ".." (except at the root)
// and the subfolders of its folder, and activating one of them (double click, Enter) enters it; the file list
// linked to it shows the files of the same folder whose names match its mask. Both read the disk when their
// folder is set; a folder that cannot be read shows no entries. Children of their parent widget.

// The regular files of Pasta whose names match the mask ("*" and "?", letter case ignored), alphabetical with
// case ignored; none when the folder cannot be read. Hidden files (names starting with ".") only with Ocultos.
std::vector<std::string> ArquivosDaPasta(const std::string& Pasta, const std::string& Mascara, bool Ocultos = false);

// The file of Pasta named Nome whatever the letter case of either (ASCII letters), as the system's file names
// compare on the platform it came from: Pasta with its delimiter + the name the entry has on disk. An exact match
// wins, then the first in byte order; without any, Pasta + NomeArquivoSeguro(Nome), so that the name never
// leaves Pasta.
std::string ArquivoNaPasta(const std::string& Pasta, const std::string& Nome);

// The folder counterpart: the sub-folder of Pasta named Nome whatever the letter case of either, accented letters
// included ("MARÇO" finds "março"): Pasta with its delimiter + the name the folder has on disk + "/". An exact
// match wins, then the first in byte order; without any, Nome as given, unless it is no single folder name (empty,
// "." or "..", holding a delimiter or a control character): then NomeArquivoSeguro(Nome), so that it never leaves
// Pasta.
std::string PastaNaPasta(const std::string& Pasta, const std::string& Nome);

class TListaArquivos : public QListWidget {
public:
    TListaArquivos(const char* Nome, std::string Mascara, QWidget* Pai);

    void DefinirPasta(const std::string& Pasta);
    // The folder, ending in "/" (empty before the first DefinirPasta).
    const std::string& Pasta() const { return pasta_; }
    const std::string& Mascara() const { return mascara_; }
    // The file names shown, in their order.
    std::vector<std::string> Itens() const;

private:
    std::string pasta_;
    std::string mascara_;
};

class TListaPastas : public QListWidget {
public:
    TListaPastas(const char* Nome, QWidget* Pai);

    // Shows the folder and points the linked file list at it; then AoMudar.
    void DefinirPasta(const std::string& Pasta);
    const std::string& Pasta() const { return pasta_; }
    void Ligar(TListaArquivos* Arquivos) { arquivos_ = Arquivos; }
    std::function<void()> AoMudar;

private:
    void Entrar(const QListWidgetItem* Item);

    std::string pasta_;
    TListaArquivos* arquivos_ = nullptr;
};
