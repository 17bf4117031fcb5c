/*
 * Replaces a file in one step and reads one back whole. The new content goes to a temporary file
 * that takes the target's name only after it is written, synced and closed; a guard object deletes
 * it if any step raises first.
 */
#include "fiscal/xml/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The error number comes in as an argument because building the message could change errno.
[[noreturn]] void Falhar(const std::string& caminho, const char* etapa, int erro) {
    throw std::runtime_error("Erro ao gravar o arquivo " + caminho + " (" + etapa + "): " + std::strerror(erro));
}

// Removes the temporary file unless the rename has consumed it.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(std::string caminho) : caminho_(std::move(caminho)) {}
    // Runs on each way out, including an exception from Falhar, and closes the descriptor only
    // while the guard still holds it.
    ~ArquivoTemporario() {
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

}  // namespace

void GravarArquivoAtomico(const std::string& Caminho, const std::string& Dados, bool CriarPasta) {
    fs::path destino(Caminho);
    if (CriarPasta && destino.has_parent_path()) {
        std::error_code ec;
        // The error code is not examined: if the folder is still missing, mkstemp fails next and
        // that failure is the one raised.
        fs::create_directories(destino.parent_path(), ec);
    }
    // The temporary file shares the target's folder because rename cannot cross file systems. For
    // "/dados/a.xml" the pattern is "/dados/.a.xml.XXXXXX", and mkstemp puts the real name into
    // modelo.
    std::string modelo = (destino.parent_path() / ("." + destino.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(modelo.data());
    if (fd < 0) Falhar(Caminho, "criar", errno);
    ArquivoTemporario temporario(modelo);
    temporario.fd = fd;

    // A replaced file keeps its permissions; a new one gets the usual ones instead of mkstemp's owner-only.
    struct stat atual;
    mode_t modo = ::stat(Caminho.c_str(), &atual) == 0 ? (atual.st_mode & 07777) : 0644;
    if (::fchmod(fd, modo) != 0) Falhar(Caminho, "permissões", errno);

    size_t escrito = 0;
    // One write may take fewer bytes than asked, so the loop goes on from what was accepted; a
    // call interrupted by a signal is repeated.
    while (escrito < Dados.size()) {
        ssize_t n = ::write(fd, Dados.data() + escrito, Dados.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Falhar(Caminho, "escrever", errno);
        escrito += static_cast<size_t>(n);
    }
    // Synced before the rename, so that the final name does not come to point at data not yet on
    // disk.
    if (::fsync(fd) != 0) Falhar(Caminho, "sincronizar", errno);
    // Given up before the close, or the destructor would close the same descriptor again if this
    // close failed.
    temporario.fd = -1;
    if (::close(fd) != 0) Falhar(Caminho, "fechar", errno);
    if (std::rename(modelo.c_str(), Caminho.c_str()) != 0) Falhar(Caminho, "renomear", errno);
    temporario.renomeado = true;
}

std::string LerArquivo(const std::string& Caminho) {
    std::ifstream f(Caminho, std::ios::binary);
    if (!f) throw std::runtime_error("Erro ao ler o arquivo " + Caminho + ": " + std::strerror(errno ? errno : ENOENT));
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
