// Saving the writer's output.
#include "fiscal/xml/pcnGerador.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "fiscal/xml/CodePage.h"
#include "fiscal/xml/ROZuException.h"

namespace {

[[noreturn]] void FalhaGravacao(const std::string& caminho, const char* etapa, int erro) {
    throw VIVOvOVaRuruvizir("Erro ao gravar o arquivo " + caminho + " (" + etapa + "): " + std::strerror(erro));
}

// Removes the temporary file unless the rename has consumed it.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(std::string caminho) : caminho_(std::move(caminho)) {}
    ~ArquivoTemporario() {
        if (fd_ >= 0) ::close(fd_);
        if (!renomeado_) ::unlink(caminho_.c_str());
    }
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    std::string caminho_;
    int fd_ = -1;
    bool renomeado_ = false;
};

}  // namespace

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao) {
    const std::string conteudo =
        Utf8ParaAnsi((FormatoGravacao == fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT) + "\r\n");

    std::string modelo = CaminhoArquivo + ".XXXXXX";
    int fd = ::mkstemp(modelo.data());
    if (fd < 0) FalhaGravacao(CaminhoArquivo, "criar", errno);
    ArquivoTemporario temporario(modelo);
    temporario.fd_ = fd;

    // A replaced file keeps its permissions; a new one gets the usual ones instead of mkstemp's owner-only.
    struct stat atual;
    mode_t modo = ::stat(CaminhoArquivo.c_str(), &atual) == 0 ? (atual.st_mode & 07777) : 0644;
    if (::fchmod(fd, modo) != 0) FalhaGravacao(CaminhoArquivo, "permissões", errno);

    size_t escrito = 0;
    while (escrito < conteudo.size()) {
        ssize_t n = ::write(fd, conteudo.data() + escrito, conteudo.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FalhaGravacao(CaminhoArquivo, "escrever", errno);
        escrito += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) FalhaGravacao(CaminhoArquivo, "sincronizar", errno);
    temporario.fd_ = -1;
    if (::close(fd) != 0) FalhaGravacao(CaminhoArquivo, "fechar", errno);
    if (std::rename(modelo.c_str(), CaminhoArquivo.c_str()) != 0) FalhaGravacao(CaminhoArquivo, "renomear", errno);
    temporario.renomeado_ = true;
    return true;
}
