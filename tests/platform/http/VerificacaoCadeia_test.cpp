#include "platform/http/VerificacaoCadeia.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>

#include "TestCertificates.h"
#include "platform/rtl/OpenSSL.h"

namespace {

// The DER bytes of the first certificate of a PEM file of the test folder.
std::string Der(const std::string& Arquivo) {
    BIOPtr bio(BIO_new_file(CertificadoTeste(Arquivo).c_str(), "r"));
    X509Ptr c(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!c) throw std::runtime_error("certificado ilegível: " + Arquivo);
    unsigned char* bytes = nullptr;
    const int tamanho = i2d_X509(c.get(), &bytes);
    std::string der(reinterpret_cast<char*>(bytes), static_cast<size_t>(tamanho));
    OPENSSL_free(bytes);
    return der;
}

}  // namespace

TEST(VerificacaoCadeia, TrustsOnlyAChainOfAKnownAuthorityInDateForTheHost) {
    const std::vector<std::string> autoridadeTeste = {CertificadoTeste("ca.pem")};
    struct {
        const char* servidor;
        const char* host;
        std::vector<std::string> arquivosCA;
        bool confiavel;
    } casos[] = {
        {"server.pem", "127.0.0.1", autoridadeTeste, true},
        {"server.pem", "localhost", autoridadeTeste, true},
        {"server.pem", "127.0.0.1", {}, false},  // the system store does not know the test CA
        {"server.pem", "outro.exemplo", autoridadeTeste, false},
        {"server.pem", "", autoridadeTeste, false},
        {"server-wronghost.pem", "127.0.0.1", autoridadeTeste, false},
        {"server-expired.pem", "127.0.0.1", autoridadeTeste, false},
        {"server-untrusted.pem", "127.0.0.1", autoridadeTeste, false},
        {"server-untrusted.pem", "127.0.0.1", {CertificadoTeste("other-ca.pem")}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.servidor) + " @" + c.host);
        EXPECT_EQ(CadeiaConfiavel({Der(c.servidor)}, c.host, c.arquivosCA), c.confiavel);
    }
}

TEST(VerificacaoCadeia, RefusesWhatIsNoChainOrAnUnreadableAuthorityList) {
    const std::string servidor = Der("server.pem");
    EXPECT_FALSE(CadeiaConfiavel({}, "127.0.0.1", {CertificadoTeste("ca.pem")}));
    EXPECT_FALSE(CadeiaConfiavel({"lixo"}, "127.0.0.1", {CertificadoTeste("ca.pem")}));
    EXPECT_FALSE(CadeiaConfiavel({servidor + "x"}, "127.0.0.1", {CertificadoTeste("ca.pem")}));
    EXPECT_FALSE(CadeiaConfiavel({servidor, "lixo"}, "127.0.0.1", {CertificadoTeste("ca.pem")}));
    EXPECT_FALSE(CadeiaConfiavel({servidor}, "127.0.0.1", {CertificadoTeste("ca.pem"), "/nao/existe.pem"}));
}

TEST(VerificacaoCadeia, TheIntermediatesSentLeadToTheAuthority) {
    // The test CA's certificate sent as the chain's last link is accepted only when the CA is trusted anyway.
    const std::vector<std::string> cadeia = {Der("server.pem"), Der("ca.pem")};
    EXPECT_TRUE(CadeiaConfiavel(cadeia, "127.0.0.1", {CertificadoTeste("ca.pem")}));
    EXPECT_FALSE(CadeiaConfiavel(cadeia, "127.0.0.1", {}));
}
