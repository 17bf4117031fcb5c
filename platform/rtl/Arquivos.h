#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/DateTime.h"

// Folders, file names and whole-file reads and writes. Folders end in "/" (a trailing "\" written by older
// settings is accepted as a delimiter too). File errors raise EInOutError naming the file and the reason.

// Trimmed; a non-empty path gets a closing "/" when it ends in no delimiter.
std::string CaminhoComBarra(const std::string& Caminho);

// The folder beside the program (PastaPrograma of Pastas.h) ending in "/".
std::string PastaDoPrograma();

// Splits a full file name: the folder with its delimiter (empty when none), the name without its extension and
// the extension with its dot (empty when none).
void SepararNomeArquivo(const std::string& NomeCompleto, std::string& Pasta, std::string& Nome, std::string& Extensao);

// The desired name trimmed, or the default name when it is empty; the name's own folder when it has one, else
// Pasta with a delimiter; then the bare name; then the name's extension, or ExtensaoPadrao unchanged when the
// name has none. NomeArquivoPDF is the same routine under the name the printed documents use.
std::string MontarNomeArquivo(const std::string& Pasta, const std::string& NomePadrao, const std::string& NomeDesejado,
                              const std::string& ExtensaoPadrao);
inline std::string NomeArquivoPDF(const std::string& Pasta, const std::string& NomePadrao,
                                  const std::string& NomeDesejado, const std::string& ExtensaoPadrao) {
    return MontarNomeArquivo(Pasta, NomePadrao, NomeDesejado, ExtensaoPadrao);
}

// A name built from outside data (keys, names from XML or the database) reduced to letters, digits, "-", "_"
// and "." with no leading dot, so that it stays inside the folder it is put in; empty input gives "_".
std::string NomeArquivoSeguro(const std::string& Nome);

// Writes the bytes: nothing for an empty name, nor when the file exists and Dados is empty. CriarPasta creates
// a missing folder; Acrescentar appends to an existing file, otherwise the file is replaced through a temporary
// file in the same folder, so a failure never leaves it cut short. QuebraLinha adds CR LF after the bytes.
void GravarArquivoTexto(const std::string& Arquivo, const std::string& Dados, bool Acrescentar = false,
                        bool QuebraLinha = false, bool CriarPasta = true);

// Appends one entry to a log only its owner may read (0600, an older file included), as one line ending in CR LF:
// a line break inside the entry is written as "\r" or "\n" and any other control character as "\xNN", so no text
// can pass for another entry; an entry past a quarter of TamanhoMaximo is cut there. When the file would grow past
// TamanhoMaximo it is rewritten through a temporary file with only the newest whole lines that fit in three
// quarters of it. Creates the folder when missing; raises EInOutError when the file cannot be written.
void AcrescentarAoRegistro(const std::string& Arquivo, const std::string& Entrada, size_t TamanhoMaximo);

// Who may read a file the system writes. SomenteDono (mode 0600) is for every file that holds a secret or a key.
enum class TAcessoArquivo { Comum, SomenteDono };

// Writes the whole file through a temporary name in the same folder, then renames it over the old one, so a
// failure never leaves a truncated file. Comum: a replaced file keeps its permissions, a new one gets 0644.
// SomenteDono: the file is 0600 from its first byte on, a replaced one included. Creates missing folders when
// CriarPasta.
void GravarArquivoAtomico(const std::string& Caminho, const std::string& Dados, bool CriarPasta = true,
                          TAcessoArquivo Acesso = TAcessoArquivo::Comum);

// Copies the file through a temporary name in the target's folder (made when missing) and renames the copy over
// the target, keeping the source's last write time: an interrupted copy never leaves a cut-short file, and a later
// copy sees the target as up to date. Raises EInOutError naming the target when it cannot; no temporary file stays.
void CopiarArquivo(const std::string& Origem, const std::string& Destino);

// Whether the text names an existing regular file (a folder is none). False for an empty text, one with a NUL
// character (the system would check a shorter name), one longer than a path can be (a logo given as image
// data, say) and when the check itself fails.
bool ArquivoExiste(const std::string& Caminho);

// The file's last write in local time; 0 when the file cannot be examined.
TDateTime DataModificacaoArquivo(const std::string& Arquivo);

// What LerArquivoLimitado found.
enum class TLeituraLimitada {
    Lido,               // Bytes holds the whole file
    NaoEhArquivoComum,  // a pipe, a device, a folder...: not read
    GrandeDemais,       // more than the limit, by the size the system gave or by what the read met
};

struct TArquivoLimitado {
    TLeituraLimitada Leitura = TLeituraLimitada::Lido;
    std::string Bytes;      // empty unless Lido
    uintmax_t Tamanho = 0;  // the file's size as far as known: for GrandeDemais, more than the limit
};

// A file from outside (picked in a dialog, named in a setting) read only when it is a regular file of at most Limite
// bytes. It is opened without waiting, so that a pipe or a device named like a file is told apart instead of
// blocking, and whatever stands behind a symbolic link is judged, not the link. The read stops past Limite whatever
// size the system gave (a file that grows while read, a file of the system whose size says 0). Raises EInOutError
// naming the file when it cannot be opened or read.
TArquivoLimitado LerArquivoLimitado(const std::string& Arquivo, size_t Limite);

// The whole file as bytes.
std::string LerArquivoBytes(const std::string& Arquivo);
// The whole file as text: a UTF-8 byte-order mark is dropped, UTF-16 with its mark is converted to UTF-8, and a
// file without a mark keeps its bytes.
std::string LerArquivoTexto(const std::string& Arquivo);
