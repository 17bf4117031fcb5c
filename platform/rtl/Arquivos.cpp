/*
 * Splits and builds file names, and reads, writes, copies and examines whole files. Replacing a
 * file follows one pattern: the new content goes to a temporary name in the target's folder and is
 * then renamed over the target, so readers see either the old file or the new one.
 * GravarArquivoTexto and AcrescentarAoRegistro append directly when they can and fall back on
 * GravarArquivoAtomico otherwise. Descriptors and temporary files belong to small local objects
 * whose destructors clean up when ErroArquivo throws. System failures are turned into EInOutError,
 * except in the two queries at the end, which answer false or 0.
 */
#include "platform/rtl/Arquivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace {

bool EhDelimitador(char c) { return c == '/' || c == '\\'; }

[[noreturn]] void ErroArquivo(const std::string& acao, const std::string& arquivo, int erro) {
    throw EInOutError("Não foi possível " + acao + " o arquivo \"" + arquivo + "\": " + std::strerror(erro));
}

// Writes every byte to an open descriptor; false with errno set on failure.
bool EscreverTudo(int fd, const std::string& dados) {
    size_t feito = 0;
    while (feito < dados.size()) {
        // write may take only part of the data, so the loop goes on from what was accepted. A call
        // interrupted by a signal before writing anything is simply repeated.
        ssize_t n = ::write(fd, dados.data() + feito, dados.size() - feito);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        feito += static_cast<size_t>(n);
    }
    return true;
}

// Removes a temporary file unless the rename has consumed it.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(std::string caminho) : caminho_(std::move(caminho)) {}
    ~ArquivoTemporario() {
        // Runs on success and on a throw alike: fd is -1 once the descriptor has been closed
        // elsewhere, and renomeado keeps the finished file from being touched.
        if (fd >= 0) ::close(fd);
        if (!renomeado) ::unlink(caminho_.c_str());
    }
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    int fd = -1;
    bool renomeado = false;

private:
    std::string caminho_;
};

struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

// The reasons a copy meets most, in the users' words; the system's text for the others.
std::string Motivo(const std::error_code& Erro) {
    static const std::pair<std::errc, const char*> motivos[] = {
        {std::errc::no_such_file_or_directory, "o arquivo ou a pasta não existe"},
        {std::errc::permission_denied, "permissão negada"},
        {std::errc::is_a_directory, "há uma pasta com esse nome"},
        {std::errc::not_a_directory, "parte do caminho não é uma pasta"},
        {std::errc::no_space_on_device, "não há espaço no disco"},
        {std::errc::read_only_file_system, "o disco é somente leitura"},
    };
    // Comparing with std::errc matches by meaning, so a system code equals its portable condition
    // without comparing raw numbers.
    for (const auto& [codigo, texto] : motivos)
        if (Erro == codigo) return texto;
    return Erro.message();
}

// The entry as one line of a log: line breaks and the other control characters written out, then cut at Limite
// bytes without splitting a character.
std::string LinhaDoRegistro(const std::string& Entrada, size_t Limite) {
    std::string linha;
    for (const unsigned char c : Entrada) {
        if (c == '\r') {
            linha += "\\r";
        } else if (c == '\n') {
            linha += "\\n";
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            // Holds a backslash, "x", two digits and the closing NUL: byte 0x1B becomes "\x1B".
            char hexa[5];
            std::snprintf(hexa, sizeof hexa, "\\x%02X", c);
            linha += hexa;
        } else {
            linha += static_cast<char>(c);
        }
    }
    if (linha.size() > Limite) {
        // linha[fim] is the first byte to be dropped. If it continues a UTF-8 character, the cut
        // moves back to that character's first byte: with a limit of 10 and "é" in bytes 9 and 10,
        // the cut falls at 9 and the whole "é" goes. The "..." and the line ending come on top of
        // the limit.
        size_t fim = Limite;
        while (fim > 0 && (static_cast<unsigned char>(linha[fim]) & 0xC0) == 0x80) --fim;
        linha.resize(fim);
        linha += "...";
    }
    return linha + "\r\n";
}

}  // namespace

std::string CaminhoComBarra(const std::string& Caminho) {
    std::string r = Trim(Caminho);
    if (!r.empty() && !EhDelimitador(r.back())) r += '/';
    return r;
}

std::string PastaDoPrograma() { return CaminhoComBarra(PastaPrograma()); }

void SepararNomeArquivo(const std::string& NomeCompleto, std::string& Pasta, std::string& Nome, std::string& Extensao) {
    size_t barra = NomeCompleto.find_last_of("/\\");
    Pasta = barra == std::string::npos ? "" : NomeCompleto.substr(0, barra + 1);
    std::string arquivo = barra == std::string::npos ? NomeCompleto : NomeCompleto.substr(barra + 1);
    size_t ponto = arquivo.rfind('.');
    // Only the last dot counts, so "/a/b.tar.gz" gives "/a/", "b.tar" and ".gz". A dot in first
    // place starts a hidden name, not an extension: ".env" is all name.
    if (ponto == std::string::npos || ponto == 0) {
        Nome = arquivo;
        Extensao.clear();
    } else {
        Nome = arquivo.substr(0, ponto);
        Extensao = arquivo.substr(ponto);
    }
}

std::string MontarNomeArquivo(const std::string& Pasta, const std::string& NomePadrao, const std::string& NomeDesejado,
                              const std::string& ExtensaoPadrao) {
    std::string nome = Trim(NomeDesejado);
    if (nome.empty()) nome = Trim(NomePadrao);
    std::string pasta, base, extensao;
    // The chosen name may carry its own folder, which then wins over Pasta: "sub/rel.txt" stays as
    // it is, while "rel" with Pasta "/x" and the default ".pdf" gives "/x/rel.pdf".
    SepararNomeArquivo(nome, pasta, base, extensao);
    if (pasta.empty()) pasta = CaminhoComBarra(Pasta);
    return pasta + base + (extensao.empty() ? ExtensaoPadrao : extensao);
}

std::string NomeArquivoSeguro(const std::string& Nome) {
    std::string r;
    // Works on bytes, not characters, so an accented letter in UTF-8 becomes two underscores.
    // Since "/" is replaced too, "../a" ends up as "_._a". Different inputs can give the same
    // result.
    for (char c : Nome) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.';
        r += ok ? c : '_';
    }
    while (!r.empty() && r[0] == '.') r[0] = '_';
    return r.empty() ? "_" : r;
}

void GravarArquivoTexto(const std::string& Arquivo, const std::string& Dados, bool Acrescentar, bool QuebraLinha,
                        bool CriarPasta) {
    if (Arquivo.empty()) return;
    std::error_code ec;
    // Taken before anything is created, because it decides both whether empty data is ignored and
    // whether appending is possible. A missing file is still created from empty data, holding just
    // CR LF when QuebraLinha is set.
    const bool existe = fs::exists(Arquivo, ec);
    if (existe && Dados.empty()) return;
    const fs::path caminho(Arquivo);
    if (CriarPasta && caminho.has_parent_path()) {
        fs::create_directories(caminho.parent_path(), ec);
        if (ec) ErroArquivo("criar a pasta de", Arquivo, ec.value());
    }
    const std::string conteudo = QuebraLinha ? Dados + "\r\n" : Dados;

    if (Acrescentar && existe) {
        Descritor d{::open(Arquivo.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)};
        if (d.fd < 0) ErroArquivo("abrir", Arquivo, errno);
        if (!EscreverTudo(d.fd, conteudo)) ErroArquivo("gravar", Arquivo, errno);
        return;
    }

    // The folder was dealt with above according to CriarPasta, so the atomic write is told not to
    // create it.
    GravarArquivoAtomico(Arquivo, conteudo, false);
}

void AcrescentarAoRegistro(const std::string& Arquivo, const std::string& Entrada, size_t TamanhoMaximo) {
    // The cap of a quarter leaves room for older lines after a trim. With a maximum of 1000, an
    // entry is cut at 250 bytes and the trimmed file holds at most 750.
    const std::string linha = LinhaDoRegistro(Entrada, TamanhoMaximo / 4);
    const fs::path caminho(Arquivo);
    if (caminho.has_parent_path()) {
        std::error_code ec;
        // A failure here is not reported by itself; the open below then fails and names the file.
        fs::create_directories(caminho.parent_path(), ec);
    }
    {
        Descritor d{::open(Arquivo.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)};
        if (d.fd < 0) ErroArquivo("abrir", Arquivo, errno);
        struct stat atual;
        // 077 picks the group's and others' permission bits. The mode passed to open applies only
        // to a file it creates, so an older file with wider access is narrowed before anything is
        // added to it.
        if (::fstat(d.fd, &atual) != 0 || ((atual.st_mode & 077) != 0 && ::fchmod(d.fd, 0600) != 0))
            ErroArquivo("gravar", Arquivo, errno);
        if (static_cast<size_t>(atual.st_size) + linha.size() <= TamanhoMaximo) {
            if (!EscreverTudo(d.fd, linha)) ErroArquivo("gravar", Arquivo, errno);
            return;
        }
    }
    // Trimmed to three quarters, so that the next entries append again for a while.
    const std::string conteudo = LerArquivoBytes(Arquivo) + linha;
    const size_t alvo = TamanhoMaximo / 4 * 3;
    // The search starts one byte before the window to be kept, so a line that begins exactly at
    // the window's start survives whole. With 1200 bytes and a target of 750 it starts at 449: a
    // line break there gives 450. A break is always found, since linha ends in one.
    const size_t inicio = conteudo.size() <= alvo ? 0 : conteudo.find('\n', conteudo.size() - alvo - 1) + 1;
    GravarArquivoAtomico(Arquivo, conteudo.substr(inicio), false, TAcessoArquivo::SomenteDono);
}

std::string LerArquivoBytes(const std::string& Arquivo) {
    std::ifstream f(Arquivo, std::ios::binary);
    // A failed stream open need not set errno, hence the fallback code for the message.
    if (!f) ErroArquivo("abrir", Arquivo, errno ? errno : ENOENT);
    std::string r;
    // The library's buffer throws its own failure when the system refuses the read (a folder opens, but cannot
    // be read); the callers expect the file error.
    try {
        r.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        ErroArquivo("ler", Arquivo, errno ? errno : EIO);
    }
    if (f.bad()) ErroArquivo("ler", Arquivo, errno);
    return r;
}

TArquivoLimitado LerArquivoLimitado(const std::string& Arquivo, size_t Limite) {
    Descritor d{::open(Arquivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (d.fd < 0) ErroArquivo("abrir", Arquivo, errno);
    struct stat info {};
    if (::fstat(d.fd, &info) != 0) ErroArquivo("ler", Arquivo, errno);
    TArquivoLimitado r;
    r.Tamanho = static_cast<uintmax_t>(info.st_size);
    if (!S_ISREG(info.st_mode))
        r.Leitura = TLeituraLimitada::NaoEhArquivoComum;
    else if (r.Tamanho > Limite)
        r.Leitura = TLeituraLimitada::GrandeDemais;
    if (r.Leitura != TLeituraLimitada::Lido) return r;
    // One byte past the limit tells a file that holds more than its size said.
    const size_t maximo = Limite + 1;
    // The extra byte lets the read that meets the end of the file happen without growing the
    // buffer: a 10-byte file gets 11 bytes, reads 10, then reads 0 and stops. A reported size of 0
    // starts with one byte and grows from there.
    r.Bytes.resize(std::min<size_t>(static_cast<size_t>(r.Tamanho) + 1, maximo));
    size_t lidos = 0;
    for (;;) {
        if (lidos == r.Bytes.size()) {
            if (lidos == maximo) break;
            // Doubles until that would pass the maximum, then goes straight to it, so the buffer
            // never exceeds Limite + 1.
            r.Bytes.resize(lidos > maximo / 2 ? maximo : 2 * lidos);
        }
        const ssize_t n = ::read(d.fd, r.Bytes.data() + lidos, r.Bytes.size() - lidos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ErroArquivo("ler", Arquivo, errno);
        if (n == 0) break;
        lidos += static_cast<size_t>(n);
    }
    r.Bytes.resize(lidos);
    if (lidos > Limite) {
        r.Leitura = TLeituraLimitada::GrandeDemais;
        // The size is asked for again because the file may have grown. Taking the larger figure
        // keeps Tamanho above the limit even when the system still reports less than was read.
        r.Tamanho = std::max<uintmax_t>(lidos, ::fstat(d.fd, &info) == 0 ? info.st_size : 0);
        r.Bytes.clear();
    }
    return r;
}

std::string LerArquivoTexto(const std::string& Arquivo) {
    std::string bytes = LerArquivoBytes(Arquivo);
    // Content shorter than a mark just fails to match, an empty file included. The UTF-16 marks
    // also tell the byte order: FF FE is little-endian, FE FF big-endian.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) return Utf16ParaUtf8(bytes.substr(2), false);
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) return Utf16ParaUtf8(bytes.substr(2), true);
    return bytes;
}

void GravarArquivoAtomico(const std::string& Caminho, const std::string& Dados, bool CriarPasta,
                          TAcessoArquivo Acesso) {
    fs::path destino(Caminho);
    if (CriarPasta && destino.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(destino.parent_path(), ec);
    }
    // A rename replaces the target in one step only within the same file system, so the temporary
    // file must sit beside it. mkstemp overwrites the X's in place, and from then on modelo holds
    // the real name.
    std::string modelo = (destino.parent_path() / ("." + destino.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(modelo.data());
    if (fd < 0) ErroArquivo("criar", Caminho, errno);
    ArquivoTemporario temporario(modelo);
    temporario.fd = fd;

    // A replaced file keeps its permissions; a new one gets the usual ones instead of mkstemp's owner-only. A
    // secret stays owner-only whatever the file it replaces allowed.
    struct stat atual;
    // The mask keeps the permission and special bits and drops the file type that st_mode also
    // carries.
    mode_t modo = ::stat(Caminho.c_str(), &atual) == 0 ? (atual.st_mode & 07777) : 0644;
    if (Acesso == TAcessoArquivo::SomenteDono) modo = 0600;
    // fchmod is not subject to the umask, so the mode is exact. The fsync must come before the
    // rename; otherwise a crash could leave the final name pointing at data that never reached the
    // disk.
    if (::fchmod(fd, modo) != 0 || !EscreverTudo(fd, Dados) || ::fsync(fd) != 0) ErroArquivo("gravar", Caminho, errno);
    // Cleared before the close, so that the destructor does not close the same number again if
    // close reports an error.
    temporario.fd = -1;
    if (::close(fd) != 0) ErroArquivo("gravar", Caminho, errno);
    if (std::rename(modelo.c_str(), Caminho.c_str()) != 0) ErroArquivo("gravar", Caminho, errno);
    temporario.renomeado = true;
}

void CopiarArquivo(const std::string& Origem, const std::string& Destino) {
    const fs::path destino(Destino);
    // The name is fixed, so what an interrupted copy left behind is overwritten by the next one.
    const fs::path temporario = Destino + ".talvi-copia";
    std::error_code erro;
    if (destino.has_parent_path()) fs::create_directories(destino.parent_path(), erro);
    if (erro)
        throw EInOutError("Não foi possível criar a pasta \"" + destino.parent_path().string() + "\": " + Motivo(erro));
    // Each step runs only if the earlier ones succeeded, so erro keeps the first failure. The time
    // is read before the copy: if the source changes meanwhile, the copy carries the older time
    // and still looks out of date.
    const fs::file_time_type hora = fs::last_write_time(Origem, erro);
    if (!erro) fs::copy_file(Origem, temporario, fs::copy_options::overwrite_existing, erro);
    if (!erro) fs::last_write_time(temporario, hora, erro);
    if (!erro) fs::rename(temporario, destino, erro);
    if (erro) {
        // A separate code, so that removing the temporary file does not erase the reason reported
        // below.
        std::error_code ignorado;
        fs::remove(temporario, ignorado);
        throw EInOutError("Não foi possível copiar para \"" + Destino + "\": " + Motivo(erro));
    }
}

bool ArquivoExiste(const std::string& Caminho) {
    constexpr size_t MaiorCaminho = 4096;
    if (Caminho.empty() || Caminho.size() > MaiorCaminho || Caminho.find('\0') != std::string::npos) return false;
    std::error_code Erro;
    return fs::is_regular_file(Caminho, Erro);
}

TDateTime DataModificacaoArquivo(const std::string& Arquivo) {
    struct stat info {};
    if (stat(Arquivo.c_str(), &info) != 0) return 0;
    std::tm local{};
    if (!localtime_r(&info.st_mtime, &local)) return 0;
    // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
}
