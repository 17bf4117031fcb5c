#include "TestCertificates.h"

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

#include "TestPaths.h"

extern char** environ;

const std::string& PastaCertificadosTeste() {
    static const std::string pasta = [] {
        std::string destino = std::string(TALVI_BINARY_DIR) + "/test-certs";
        std::string script = PastaPeers() + "/make-test-certs";
        char* argv[] = {const_cast<char*>("bash"), script.data(), destino.data(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "bash", nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("não foi possível executar " + script);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(script + " falhou");
        return destino;
    }();
    return pasta;
}

std::string CertificadoTeste(const std::string& Arquivo) { return PastaCertificadosTeste() + "/" + Arquivo; }
