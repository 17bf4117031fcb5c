#include "platform/http/PoliticaTls.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "TestCertificates.h"
#include "TestPaths.h"
#include "platform/rtl/OpenSSL.h"

namespace {

// The server's half of a handshake: the test server certificate, limited to one version.
SSL_CTXPtr ServidorSo(int Versao) {
    SSL_CTXPtr ctx(SSL_CTX_new(TLS_server_method()));
    EXPECT_TRUE(
        ctx && SSL_CTX_use_certificate_file(ctx.get(), CertificadoTeste("server.pem").c_str(), SSL_FILETYPE_PEM) == 1 &&
        SSL_CTX_use_PrivateKey_file(ctx.get(), CertificadoTeste("server.key").c_str(), SSL_FILETYPE_PEM) == 1 &&
        SSL_CTX_set_min_proto_version(ctx.get(), Versao) == 1 && SSL_CTX_set_max_proto_version(ctx.get(), Versao) == 1);
    return ctx;
}

// Runs a whole handshake in memory between a client context and a server context; the version agreed, or 0 when
// the two found none.
int VersaoAcordada(SSL_CTX* Cliente, SSL_CTX* Servidor) {
    SSLPtr cliente(SSL_new(Cliente));
    SSLPtr servidor(SSL_new(Servidor));
    BIO *ladoCliente = nullptr, *ladoServidor = nullptr;
    if (!cliente || !servidor || BIO_new_bio_pair(&ladoCliente, 0, &ladoServidor, 0) != 1) return -1;
    SSL_set_bio(cliente.get(), ladoCliente, ladoCliente);
    SSL_set_bio(servidor.get(), ladoServidor, ladoServidor);
    SSL_set_connect_state(cliente.get());
    SSL_set_accept_state(servidor.get());
    for (int passo = 0; passo < 20; ++passo) {
        const int c = SSL_do_handshake(cliente.get());
        const int s = SSL_do_handshake(servidor.get());
        if (c == 1 && s == 1) return SSL_version(cliente.get());
        const bool esperando = SSL_get_error(cliente.get(), c) == SSL_ERROR_WANT_READ ||
                               SSL_get_error(servidor.get(), s) == SSL_ERROR_WANT_READ;
        if (!esperando) break;
    }
    ERR_clear_error();
    return 0;
}

}  // namespace

TEST(PoliticaTls, TheChosenVersionsAreTheOnlyOnesSpoken) {
    struct {
        TVersoesTls versoes;
        int minima, maxima;
        int comServidorTls12, comServidorTls13;
    } casos[] = {
        {TVersoesTls::Tls12OuSuperior, TLS1_2_VERSION, 0, TLS1_2_VERSION, TLS1_3_VERSION},
        {TVersoesTls::SoTls12, TLS1_2_VERSION, TLS1_2_VERSION, TLS1_2_VERSION, 0},
        {TVersoesTls::SoTls13, TLS1_3_VERSION, TLS1_3_VERSION, 0, TLS1_3_VERSION},
    };
    const SSL_CTXPtr servidor12 = ServidorSo(TLS1_2_VERSION);
    const SSL_CTXPtr servidor13 = ServidorSo(TLS1_3_VERSION);
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.versoes));
        SSL_CTXPtr cliente(SSL_CTX_new(TLS_client_method()));
        ASSERT_TRUE(AplicarVersoesTls(cliente.get(), c.versoes));
        EXPECT_EQ(SSL_CTX_get_min_proto_version(cliente.get()), c.minima);
        EXPECT_EQ(SSL_CTX_get_max_proto_version(cliente.get()), c.maxima);
        EXPECT_EQ(VersaoAcordada(cliente.get(), servidor12.get()), c.comServidorTls12);
        EXPECT_EQ(VersaoAcordada(cliente.get(), servidor13.get()), c.comServidorTls13);
    }
}

TEST(PoliticaTls, ExtraAuthoritiesComeFromFilesAndFoldersAndAFailureNamesTheOne) {
    SSL_CTXPtr ctx(SSL_CTX_new(TLS_client_method()));
    std::string falho;
    EXPECT_TRUE(CarregarAutoridades(ctx.get(), {CertificadoTeste("ca.pem"), PastaCertificadosTeste()}, falho));
    EXPECT_EQ(falho, "");
    EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(SSL_CTX_get_cert_store(ctx.get()))), 1);

    const std::string ausente = PastaTemporariaTeste() + "/ausente.pem";
    EXPECT_FALSE(
        CarregarAutoridades(ctx.get(), {CertificadoTeste("other-ca.pem"), ausente, CertificadoTeste("ca.pem")}, falho));
    EXPECT_EQ(falho, ausente);
    EXPECT_NE(ERR_peek_error(), 0u);
    ERR_clear_error();
}
