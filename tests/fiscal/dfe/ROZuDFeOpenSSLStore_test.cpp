#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "CertFixture.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/certstore/PFX.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Excecoes.h"

namespace {

const std::string SenhaDistinta = "Senha-Única-Ação-9876";

// A store in a fresh installation folder: a1 with a distinctive password, the other company and the expired one.
class TDFeOpenSSLStoreTest : public FusoSaoPaulo {
protected:
    void SetUp() override {
        FusoSaoPaulo::SetUp();
        base_ = PastaTemporariaTeste();
        setenv("TALVI_DIR", base_.c_str(), 1);
        GravarArquivo(base_ + "/senha-distinta.txt", SenhaDistinta);
        GravarArquivo(base_ + "/senha.txt", SenhaCertificadoTeste);
        OpenSSL({"pkcs12", "-export", "-inkey", CertificadoTeste("a1.key"), "-in", CertificadoTeste("a1.pem"), "-out",
                 base_ + "/a1-distinta.pfx", "-passout", "file:" + base_ + "/senha-distinta.txt"});
        TPastaCertificados pasta;  // the default folder of the installation
        pasta.Adicionar(LerArquivoBytes(base_ + "/a1-distinta.pfx"), SenhaDistinta);
        pasta.Adicionar(LerArquivoBytes(CertificadoTeste("a1-outra.pfx")), SenhaCertificadoTeste);
        pasta.Adicionar(LerArquivoBytes(CertificadoTeste("a1-expired.pfx")), SenhaCertificadoTeste);
        std::filesystem::remove(base_ + "/senha-distinta.txt");
        std::filesystem::remove(base_ + "/a1-distinta.pfx");
    }
    void TearDown() override {
        DefinirSeletorCertificado(nullptr);
        unsetenv("TALVI_DIR");
        FusoSaoPaulo::TearDown();
    }
    std::string base_;
};

}  // namespace

TEST_F(TDFeOpenSSLStoreTest, ListsTheStoreInAStableOrder) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.LerCertificadosStore();
    struct {
        const char* serie;
        const char* razaoSocial;
        const char* cnpj;
        const char* vencimento;
    } esperados[] = {
        {"1004", "EMPRESA TESTE LTDA", "12345678000195", nullptr},
        {"1006", "EMPRESA TESTE LTDA", "12345678000195", "31/12/2020 21:00"},
        {"1007", "OUTRA EMPRESA SA", "11222333000181", nullptr},
    };
    const TListaCertificados& lista = ssl.ListaCertificados();
    ASSERT_EQ(lista.Count(), 3);
    for (int i = 0; i < lista.Count(); ++i) {
        const TDadosCertificado& d = lista.Objects(i);
        EXPECT_EQ(d.NumeroSerie, esperados[i].serie);
        EXPECT_EQ(d.RazaoSocial, esperados[i].razaoSocial);
        EXPECT_EQ(d.CNPJ, esperados[i].cnpj);
        EXPECT_EQ(d.Certificadora, "TALVI AC Teste");
        EXPECT_EQ(d.IssuerName(), "C=BR, O=TALVI Testes, CN=TALVI AC Teste");
        if (esperados[i].vencimento)
            EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", d.DataVenc), esperados[i].vencimento);
        else
            EXPECT_GT(d.DataVenc, Now());
    }
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(TDFeOpenSSLStoreTest, LoadsBySerialNumberWithTheStoredPassword) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetNumeroSerie("10 04");
    ssl.CarregarCertificado();
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
    ssl.ValidarCNPJCertificado("12345678000276");
    // It signs with the stored key.
    const std::string assinatura = ssl.CalcHash(std::string("abc"), dgstSHA256, outBinary, true);
    EXPECT_TRUE(ssl.ValidarHash(std::string("abc"), dgstSHA256, assinatura, true));
    // Its PFX bytes open with the facade's password.
    ssl.SetSenha("senha-da-exportacao");
    TPFX pfx;
    EXPECT_TRUE(LerPFX(ssl.CertPFXData(), "senha-da-exportacao", pfx));
    EXPECT_EQ(NumeroSerieX509(*pfx.Certificado), "1004");

    ssl.SetNumeroSerie("ABCDEF");
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }), "Certificado Série: \"ABCDEF\", não encontrado!");
    EXPECT_FALSE(ssl.CertificadoLido());

    // PFX files keep working with this back-end.
    ssl.SetArquivoPFX(CertificadoTeste("a1-oid.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA OID LTDA");
}

TEST_F(TDFeOpenSSLStoreTest, SelectionThroughTheRegisteredChooser) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    EXPECT_EQ(MensagemDe([&] { ssl.SelecionarCertificado(); }),
              "Nenhuma janela de escolha de certificado foi registrada");

    int vistos = 0;
    DefinirSeletorCertificado([&](const TListaCertificados& lista) {
        vistos = lista.Count();
        for (const TDadosCertificado& d : lista)
            if (d.CNPJ == "11222333000181") return d.NumeroSerie;
        return std::string();
    });
    EXPECT_EQ(ssl.SelecionarCertificado(), "1007");
    EXPECT_EQ(vistos, 3);
    EXPECT_EQ(ssl.NumeroSerie(), "1007");
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertRazaoSocial(), "OUTRA EMPRESA SA");

    DefinirSeletorCertificado([](const TListaCertificados&) { return std::string(); });  // cancelled
    EXPECT_EQ(ssl.SelecionarCertificado(), "");
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(TDFeOpenSSLStoreTest, PasswordsNeverInTheClearOnDiskOrInMessages) {
    const std::string formas[] = {SenhaDistinta, CodificarBase64(SenhaDistinta), SenhaDistinta.substr(0, 10)};
    int arquivos = 0;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(base_)) {
        if (!entrada.is_regular_file()) continue;
        ++arquivos;
        const std::string conteudo = LerArquivoBytes(entrada.path().string());
        for (const std::string& forma : formas)
            EXPECT_EQ(conteudo.find(forma), std::string::npos) << entrada.path() << " contém " << forma;
    }
    EXPECT_GE(arquivos, 7);  // three PFX, three password files, the installation key, the plain test password

    // A stored password that no longer opens its file leaves that file out, without naming the password.
    const std::string a1 = base_ + "/certificados/1004.pfx";
    GravarArquivo(a1 + ".senha", TROZuSegredo().Cifrar("outra senha") + "\n");
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.LerCertificadosStore();
    EXPECT_EQ(ssl.ListaCertificados().Count(), 2);
    ssl.SetNumeroSerie("1004");
    const std::string mensagem = MensagemDe([&] { ssl.CarregarCertificado(); });
    EXPECT_EQ(mensagem, "Certificado Série: \"1004\", não encontrado!");
    EXPECT_EQ(mensagem.find("outra senha"), std::string::npos);
}
