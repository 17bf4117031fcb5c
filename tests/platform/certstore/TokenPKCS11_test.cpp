#include "platform/certstore/TokenPKCS11.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <openssl/evp.h>

#include "TestPaths.h"
#include "TokenTeste.h"
#include "platform/certstore/PFX.h"
#include "platform/rtl/Excecoes.h"

namespace {

// One throwaway token for the whole program: making it generates a key pair on it.
class TokenPKCS11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { token_ = new TTokenTeste; }
    static void TearDownTestSuite() {
        DefinirModuloPKCS11("");
        delete token_;
        token_ = nullptr;
    }
    void SetUp() override { DefinirModuloPKCS11(token_->Modulo()); }

    static TTokenTeste* token_;
};
TTokenTeste* TokenPKCS11::token_ = nullptr;

// Whether the key signs bytes with a signature the certificate's public key accepts.
bool AssinaEConfere(EVP_PKEY* Chave, const X509& Certificado) {
    const std::string dados = "Ação assinada no token";
    EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
    size_t tamanho = 512;
    std::string assinatura(tamanho, '\0');
    if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, Chave) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) != 1)
        return false;
    EVP_MD_CTXPtr verificacao(EVP_MD_CTX_new());
    EVP_PKEY* publica = X509_get0_pubkey(&Certificado);
    return EVP_DigestVerifyInit(verificacao.get(), nullptr, EVP_sha256(), nullptr, publica) == 1 &&
           EVP_DigestVerify(verificacao.get(), reinterpret_cast<const unsigned char*>(assinatura.data()), tamanho,
                            reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
}

TEST_F(TokenPKCS11, ListsTheTokensCertificates) {
    const std::vector<X509Ptr> certificados = CertificadosDosTokens();
    ASSERT_EQ(certificados.size(), 1u);
    EXPECT_EQ(NumeroSerieX509(*certificados[0]), TTokenTeste::Serie);
}

// The key is reached only after the PIN; a wrong PIN is told apart and leaves the token as it was.
TEST_F(TokenPKCS11, TheKeyStaysOnTheTokenAndSignsAfterThePIN) {
    EXPECT_EQ(LocalizarCertificadoToken("ABCDEF"), nullptr);
    std::unique_ptr<TCertificadoToken> certificado = LocalizarCertificadoToken(" a3 00 01 ");
    ASSERT_NE(certificado, nullptr);
    EXPECT_EQ(NumeroSerieX509(certificado->Certificado()), TTokenTeste::Serie);
    EXPECT_EQ(certificado->NomeToken(), TTokenTeste::Nome);
    EXPECT_FALSE(certificado->Conectado());
    EXPECT_EQ(certificado->ChavePrivada(), nullptr);

    const int antes = token_->Logins();
    EXPECT_EQ(certificado->Entrar("9999"), TResultadoPIN::Errado);
    EXPECT_FALSE(certificado->Conectado());
    EXPECT_EQ(certificado->Entrar(TTokenTeste::PIN), TResultadoPIN::Aceito);
    EXPECT_EQ(token_->Logins(), antes + 2);
    EXPECT_TRUE(certificado->Conectado());

    EVP_PKEYPtr chave = certificado->ChavePrivada();
    ASSERT_NE(chave, nullptr);
    EXPECT_TRUE(AssinaEConfere(chave.get(), certificado->Certificado()));
}

// A module that is missing, or is no regular file (a pipe would keep the listing waiting for ever), is named.
TEST_F(TokenPKCS11, AModuleThatDoesNotLoadIsNamed) {
    const std::string fifo = PastaTemporariaTeste() + "/modulo-pkcs11.so";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& modulo : {std::string("/nao/existe/modulo-pkcs11.so"), fifo}) {
        DefinirModuloPKCS11(modulo);
        try {
            CertificadosDosTokens();
            ADD_FAILURE() << "sem exceção: " << modulo;
        } catch (const EROZuException& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + modulo + "\""), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("Não foi possível carregar o módulo PKCS#11", 0), 0u) << e.what();
        }
    }
    DefinirModuloPKCS11("");
    EXPECT_EQ(ModuloPKCS11(), ModuloPKCS11Padrao());
}

}  // namespace
