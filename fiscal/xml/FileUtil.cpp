#include "fiscal/xml/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
[[noreturn]] void Falhar(const std::string& acao, const std::string& caminho, int erro) {
    throw std::runtime_error("Erro ao " + acao + " o arquivo " + caminho + ": " + std::strerror(erro));
}
}  // namespace

void GravarArquivoAtomico(const std::string& Caminho, const std::string& Dados, bool CriarPasta) {
    fs::path destino(Caminho);
    if (CriarPasta && destino.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(destino.parent_path(), ec);
    }
    std::string modelo = (destino.has_parent_path() ? destino.parent_path() / "" : fs::path()).string() + "." +
                         destino.filename().string() + ".XXXXXX";
    int fd = mkstemp(modelo.data());
    if (fd < 0) Falhar("gravar", Caminho, errno);

    const char* p = Dados.data();
    size_t resta = Dados.size();
    while (resta > 0) {
        ssize_t n = write(fd, p, resta);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int erro = errno;
            close(fd);
            unlink(modelo.c_str());
            Falhar("gravar", Caminho, erro);
        }
        p += n;
        resta -= static_cast<size_t>(n);
    }
    // Files keep the usual permissions of the folder's owner rather than mkstemp's 0600.
    mode_t mascara = umask(0);
    umask(mascara);
    fchmod(fd, 0666 & ~mascara);
    if (fsync(fd) != 0 || close(fd) != 0) {
        int erro = errno;
        unlink(modelo.c_str());
        Falhar("gravar", Caminho, erro);
    }
    if (rename(modelo.c_str(), Caminho.c_str()) != 0) {
        int erro = errno;
        unlink(modelo.c_str());
        Falhar("gravar", Caminho, erro);
    }
}

std::string LerArquivo(const std::string& Caminho) {
    std::ifstream f(Caminho, std::ios::binary);
    if (!f) Falhar("ler", Caminho, errno ? errno : ENOENT);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
