/*
 * Makes a SoftHSM token with a script when the object is built and points the process at it
 * through environment variables. The logins are read back from a file in the token's folder.
 */
#include "TokenTeste.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ArquivosTeste.h"
#include "Programa.h"
#include "TestCertificates.h"
#include "TestPaths.h"

namespace {

constexpr const char* ModuloSoftHSM = "/usr/lib/softhsm/libsofthsm2.so";

}  // namespace

// One folder per process: the test programs run side by side, and a suite makes its token before any test runs.
TTokenTeste::TTokenTeste() : pasta_(PastaPeersTeste() + "/token-" + std::to_string(getpid())) {
    // Process numbers come round again, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(pasta_);
    ExecutarPrograma({PastaPeers() + "/make-test-token", pasta_, PastaCertificadosTeste()});
    // These variables belong to the whole process and the folder is named after it, so only one
    // object may live at a time.
    setenv("SOFTHSM2_CONF", (pasta_ + "/softhsm2.conf").c_str(), 1);
    setenv("TALVI_PKCS11_REAL", ModuloSoftHSM, 1);
    setenv("TALVI_PKCS11_LOGINS", (pasta_ + "/logins").c_str(), 1);
}

TTokenTeste::~TTokenTeste() {
    unsetenv("TALVI_PKCS11_LOGINS");
    unsetenv("TALVI_PKCS11_REAL");
    unsetenv("SOFTHSM2_CONF");
    // With an error code the removal does not throw, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(pasta_, ec);
}

std::string TTokenTeste::Modulo() const { return TALVI_PKCS11_CONTADOR; }

int TTokenTeste::Logins() const {
    const std::string linhas = ConteudoArquivo(pasta_ + "/logins");
    return static_cast<int>(std::count(linhas.begin(), linhas.end(), '\n'));
}

std::string TTokenTeste::CertificadoPEM() const { return ConteudoArquivo(pasta_ + "/a3.pem"); }
