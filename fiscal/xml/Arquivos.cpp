/*
 * Builds and splits file names, writes files and reads them back as bytes or UTF-8 text. Names
 * pass through SepararNomeArquivo and CaminhoComBarra, so a folder carries its closing separator
 * and can be joined by plain concatenation. GravarArquivoTexto either appends in place or writes a
 * temporary file and renames it over the target. System failures in writing and reading end in
 * ErroArquivo, which raises EInOutError with the system's message.
 */
#include "fiscal/xml/Arquivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "fiscal/xml/CodePage.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/TextUtil.h"

namespace fs = std::filesystem;

namespace {

bool EhDelimitador(char c) { return c == '/' || c == '\\'; }

[[noreturn]] void ErroArquivo(const std::string& acao, const std::string& arquivo, int erro) {
    throw EInOutError("Não foi possível " + acao + " o arquivo \"" + arquivo + "\": " + std::strerror(erro));
}

// Writes every byte to an open descriptor; false with errno set on failure.
bool EscreverTudo(int fd, const std::string& dados) {
    // write may take fewer bytes than asked, so the loop resumes after the bytes already accepted;
    // a call interrupted by a signal (EINTR) is simply repeated.
    size_t feito = 0;
    while (feito < dados.size()) {
        ssize_t n = ::write(fd, dados.data() + feito, dados.size() - feito);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        feito += static_cast<size_t>(n);
    }
    return true;
}

// Closes the descriptor on leaving the scope, also when ErroArquivo throws; a negative one, from a
// failed open, is skipped.
struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string CaminhoComBarra(const std::string& Caminho) {
    std::string r = Trim(Caminho);
    if (!r.empty() && !EhDelimitador(r.back())) r += '/';
    return r;
}

std::string PastaDoPrograma() {
    // The first variable that is set and not empty wins; with neither, the folder is "TALVI" under
    // HOME, or under the current folder when HOME is missing too.
    for (const char* variavel : {"TALVI_PROGRAM_DIR", "TALVI_DIR"}) {
        const char* v = std::getenv(variavel);
        if (v && *v) return CaminhoComBarra(v);
    }
    const char* home = std::getenv("HOME");
    return CaminhoComBarra(std::string(home && *home ? home : ".") + "/TALVI");
}

void SepararNomeArquivo(const std::string& NomeCompleto, std::string& Pasta, std::string& Nome,
                        std::string& Extensao) {
    // Both separators count. "a/b.tar.gz" gives "a/", "b.tar" and ".gz": only the last dot starts
    // the extension, and the dot stays with it.
    size_t barra = NomeCompleto.find_last_of("/\\");
    Pasta = barra == std::string::npos ? "" : NomeCompleto.substr(0, barra + 1);
    std::string arquivo = barra == std::string::npos ? NomeCompleto : NomeCompleto.substr(barra + 1);
    size_t ponto = arquivo.rfind('.');
    // A name whose only dot comes first, such as ".env", is all name and has no extension.
    if (ponto == std::string::npos || ponto == 0) {
        Nome = arquivo;
        Extensao.clear();
    } else {
        Nome = arquivo.substr(0, ponto);
        Extensao = arquivo.substr(ponto);
    }
}

std::string MontarNomeArquivo(const std::string& Pasta, const std::string& NomePadrao,
                              const std::string& NomeDesejado, const std::string& ExtensaoPadrao) {
    std::string nome = Trim(NomeDesejado);
    if (nome.empty()) nome = Trim(NomePadrao);
    std::string pasta, base, extensao;
    SepararNomeArquivo(nome, pasta, base, extensao);
    // A folder inside the chosen name beats Pasta. ExtensaoPadrao is appended as it stands, so it
    // must bring its own dot.
    if (pasta.empty()) pasta = CaminhoComBarra(Pasta);
    return pasta + base + (extensao.empty() ? ExtensaoPadrao : extensao);
}

// Works byte by byte, so an accented UTF-8 letter becomes two underscores ("ção" gives "____o")
// and different names may end up equal. A leading dot is replaced as well, and an empty name gives
// "_".
std::string NomeArquivoSeguro(const std::string& Nome) {
    std::string r;
    for (char c : Nome) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.';
        r += ok ? c : '_';
    }
    while (!r.empty() && r[0] == '.') r[0] = '_';
    return r.empty() ? "_" : r;
}

void GravarArquivoTexto(const std::string& Arquivo, const std::string& Dados, bool Acrescentar, bool QuebraLinha,
                        bool CriarPasta) {
    if (Arquivo.empty()) return;
    std::error_code ec;
    const bool existe = fs::exists(Arquivo, ec);
    // Empty data leaves an existing file untouched, even when not appending; a missing file is
    // still created.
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

    // A fresh name in the same folder, renamed over the target once everything is on disk.
    std::random_device aleatorio;
    const std::string temporario = Arquivo + ".tmp" + std::to_string(aleatorio());
    {
        // O_EXCL makes the open fail if the temporary name is already taken, so no other file is
        // overwritten.
        Descritor d{::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
        if (d.fd < 0) ErroArquivo("criar", Arquivo, errno);
        if (!EscreverTudo(d.fd, conteudo) || ::fsync(d.fd) != 0) {
            // Kept before unlink, which may change errno, so that the message tells the real
            // cause.
            int erro = errno;
            ::unlink(temporario.c_str());
            ErroArquivo("gravar", Arquivo, erro);
        }
    }
    // The rename swaps the file in one step: a reader finds the old content or the new, not a
    // half-written file.
    if (::rename(temporario.c_str(), Arquivo.c_str()) != 0) {
        int erro = errno;
        ::unlink(temporario.c_str());
        ErroArquivo("gravar", Arquivo, erro);
    }
}

std::string LerArquivoBytes(const std::string& Arquivo) {
    std::ifstream f(Arquivo, std::ios::binary);
    // The stream need not set errno, hence the fallback to "no such file".
    if (!f) ErroArquivo("abrir", Arquivo, errno ? errno : ENOENT);
    std::string r((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) ErroArquivo("ler", Arquivo, errno);
    return r;
}

std::string LerArquivoTexto(const std::string& Arquivo) {
    std::string bytes = LerArquivoBytes(Arquivo);
    // The byte order mark decides the decoding and is dropped: UTF-8, then UTF-16 little-endian
    // (false) and big-endian (true). Without a mark the bytes are returned unconverted.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) return Utf16ParaUtf8(bytes.substr(2), false);
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) return Utf16ParaUtf8(bytes.substr(2), true);
    return bytes;
}
