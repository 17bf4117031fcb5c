/*
 * Makes the folder of test certificates by running a script, hands out paths into it, and builds a
 * PFX in memory from the server's PEM files. The folder is made on first use, so asking for any
 * certificate path is enough to have it ready.
 */
#include "TestCertificates.h"

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

#include "TestPaths.h"
#include "platform/rtl/OpenSSL.h"

extern char** environ;

const std::string& PastaCertificadosTeste() {
    // Runs once per process, with other threads waiting for it. If it throws, nothing is stored
    // and the next call runs the script again.
    static const std::string pasta = [] {
        std::string destino = std::string(TALVI_BINARY_DIR) + "/test-certs";
        std::string script = PastaPeers() + "/make-test-certs";
        // The array points into the two strings, which must outlive the spawn call, and has to end
        // with a null pointer.
        char* argv[] = {const_cast<char*>("bash"), script.data(), destino.data(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "bash", nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("não foi possível executar " + script);
        int status = 0;
        waitpid(pid, &status, 0);
        // Both checks are needed: a script ended by a signal has no exit code to read.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(script + " falhou");
        return destino;
    }();
    return pasta;
}

std::string CertificadoTeste(const std::string& Arquivo) { return PastaCertificadosTeste() + "/" + Arquivo; }

std::string PFXSemCNPJTeste() {
    BIOPtr pem(BIO_new_file(CertificadoTeste("server.pem").c_str(), "r"));
    X509Ptr certificado(PEM_read_bio_X509(pem.get(), nullptr, nullptr, nullptr));
    BIOPtr chave(BIO_new_file(CertificadoTeste("server.key").c_str(), "r"));
    EVP_PKEYPtr privada(PEM_read_bio_PrivateKey(chave.get(), nullptr, nullptr, nullptr));
    // The zeros leave the encryption and the iteration counts to OpenSSL's defaults.
    PKCS12Ptr p12(
        PKCS12_create(SenhaCertificadoTeste, "servidor", privada.get(), certificado.get(), nullptr, 0, 0, 0, 0, 0));
    if (!p12) throw std::runtime_error("PKCS12_create: " + ErrosOpenSSL());
    unsigned char* bytes = nullptr;
    // Given a null pointer, OpenSSL allocates the buffer itself, so it goes back through
    // OPENSSL_free. The copy uses the length because the bytes may include zeros.
    const int tamanho = i2d_PKCS12(p12.get(), &bytes);
    std::string dados(reinterpret_cast<const char*>(bytes), static_cast<size_t>(tamanho));
    OPENSSL_free(bytes);
    return dados;
}
