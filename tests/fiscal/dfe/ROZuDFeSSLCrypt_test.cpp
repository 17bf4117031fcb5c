/*
 * Checks how TDFeSSL loads a PFX certificate from an address while keeping a local copy of it:
 * when the copy is enough, when a download replaces it, and what stays in place after a refused
 * download. A fake authority serves fixed answers and records the requests, so the tests count
 * downloads as well as compare the bytes of the copy. The outcome depends on the days left before
 * expiry, so most tests replace the clock before CarregarCertificado runs. Each load uses a fresh
 * facade, which leaves the file as the only thing carried from one load to the next.
 */
#include "fiscal/dfe/ROZuDFeSSLCrypt.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_sslcrypt_test {

namespace {

// The certificate download from an address with its local copy, against the fake authority (which serves the
// PFX without asking for a client certificate: the download goes without one).
class CertificadoDeURL : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is emptied first because a copy left by an earlier test would decide whether
        // a download happens.
        pasta_ = PastaTemporariaTeste() + "-copia";
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
        local_ = pasta_ + "/empresa.pfx";
    }
    // The clock is set through a free function and would outlive the fixture, so it is cleared
    // here.
    void TearDown() override { DefinirRelogio({}); }

    // Only stores settings; CarregarCertificado does the loading. local_ is read at this moment,
    // so a test that wants another path must change it before this call.
    void Configurar(TDFeSSL& ssl, const std::string& url) {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLHttpLib(httpWinHttp);
        ssl.ArquivosCA = {CertificadoTeste("ca.pem")};
        ssl.SetSenha(SenhaCertificadoTeste);
        ssl.SetURLPFX(url);
        ssl.SetArquivoPFX(local_);
    }

    // Today is that many days before the test certificate expires.
    void DiasAntesDoVencimento(int Dias) {
        // A facade of its own reads the expiry from the certificate, so no date is fixed in the
        // tests. With Dias = 10 the clock then stands ten days before that expiry.
        TDFeSSL ssl;
        PrepararFacade(ssl, httpNone);
        const TDateTime hoje = ssl.CertDataVenc() - Dias;
        // hoje is captured by value because the clock function is called after this method has
        // returned.
        DefinirRelogio([hoje] { return hoje; });
    }

    // The copy's last write at Data (local time).
    static void DataDaCopia(const std::string& Arquivo, TDateTime Data) {
        int a, m, d, h, n, s, z;
        DecodeDateTime(Data, a, m, d, h, n, s, z);
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0: March 2025 becomes 125 and 2.
        tm.tm_year = a - 1900;
        tm.tm_mon = m - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = n;
        tm.tm_sec = s;
        // -1 lets mktime work out whether daylight saving time applies on that date.
        tm.tm_isdst = -1;
        const timespec t{std::mktime(&tm), 0};
        // utimensat takes the access time first and the modification time second; both get the
        // same instant.
        const timespec tempos[2] = {t, t};
        ASSERT_EQ(utimensat(AT_FDCWD, Arquivo.c_str(), tempos, 0), 0);
    }

    std::string pasta_, local_;
};

const std::string BytesA1() { return LerArquivoBytes(CertificadoTeste("a1.pfx")); }

TEST_F(CertificadoDeURL, WithMoreThan15DaysLeftTheCopyServesAndNothingIsAsked) {
    TFakeAuthority autoridade({"server.pem", false, 60});
    GravarArquivoAtomico(local_, BytesA1());
    // 16 is the first whole day above the limit of 15, and 400 is far from it.
    for (int dias : {16, 400}) {
        DiasAntesDoVencimento(dias);
        TDFeSSL ssl;
        Configurar(ssl, autoridade.Url("/certificado.pfx"));
        ssl.CarregarCertificado();
        EXPECT_TRUE(ssl.CertificadoLido()) << dias;
        EXPECT_EQ(ssl.CertCNPJ(), "12345678000195") << dias;
    }
    EXPECT_EQ(autoridade.Requisicoes().size(), 0u);
    EXPECT_EQ(LerArquivoBytes(local_), BytesA1());
}

TEST_F(CertificadoDeURL, NearExpiryOneDownloadADayReplacesTheCopy) {
    TFakeAuthority autoridade({"server.pem", false, 60});
    // The file served has the same CNPJ as the copy but another company name, so the name shows
    // which of the two was loaded.
    autoridade.DefinirRegras(nlohmann::json::array({{{"match", {{"path", "/certificado.pfx"}}},
                                                     {"body_file", CertificadoTeste("a1-oid.pfx")},
                                                     {"content_type", "application/x-pkcs12"}}}));
    GravarArquivoAtomico(local_, BytesA1());
    DiasAntesDoVencimento(10);
    const std::string url = autoridade.Url("/certificado.pfx");
    {
        TDFeSSL ssl;
        Configurar(ssl, url);
        ssl.CarregarCertificado();
        EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA OID LTDA");
        EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
    }
    auto pedidos = autoridade.Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Metodo, "GET");
    EXPECT_EQ(pedidos[0].Caminho, "/certificado.pfx");
    EXPECT_EQ(pedidos[0].SujeitoCliente, "");
    EXPECT_EQ(LerArquivoBytes(local_), LerArquivoBytes(CertificadoTeste("a1-oid.pfx")));

    // The copy written today serves for the rest of the day.
    DataDaCopia(local_, Now());
    // The file's time now matches the pretended today, and this new facade has nothing loaded, so
    // an unchanged request count means that the file was used.
    TDFeSSL ssl;
    Configurar(ssl, url);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA OID LTDA");
    EXPECT_EQ(autoridade.Requisicoes().size(), 1u);
}

TEST_F(CertificadoDeURL, WithoutACopyTheDownloadBecomesTheCopy) {
    TFakeAuthority autoridade({"server.pem", false, 60});
    autoridade.DefinirRegras(nlohmann::json::array({{{"body_file", CertificadoTeste("a1.pfx")}}}));
    // Neither folder exists yet, so the load has to create them before it writes the copy.
    local_ = pasta_ + "/nova/pasta/empresa.pfx";
    TDFeSSL ssl;
    Configurar(ssl, autoridade.Url("/certificado.pfx"));
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
    EXPECT_EQ(LerArquivoBytes(local_), BytesA1());
    // The mask keeps the permission bits, which must be exactly 0600: a PFX carries the private
    // key, so group and others get no access.
    EXPECT_EQ(std::filesystem::status(local_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Loading went through the PFX bytes, which now stand for the certificate.
    EXPECT_EQ(ssl.DadosPFX(), BytesA1());
    EXPECT_EQ(ssl.URLPFX(), "");
}

// A refused download keeps the old copy, unloads, and leaves the address and copy settings as they were.
TEST_F(CertificadoDeURL, RefusedDownloadsKeepTheCopy) {
    TFakeAuthority autoridade({"server.pem", false, 60});
    const std::string lixo = pasta_ + "/lixo.pfx";
    GravarArquivoAtomico(lixo, "isto não é um PFX");
    // Each row pairs one answer of the server with the message expected; {url} is filled in by the
    // loop, as the address is known only at run time.
    struct {
        nlohmann::json regra;
        const char* mensagem;
    } casos[] = {
        {{{"status", 200}, {"body", ""}}, "Certificado obtido de {url} é inválido"},
        {{{"body_file", lixo}}, "Certificado obtido de {url} é inválido"},
        {{{"status", 404}, {"body", "não há"}}, "Http erro 404, baixando Certificado de {url}"},
        {{{"body_file", CertificadoTeste("a1-outra.pfx")}},
         "CNPJ do Certificado obtido de {url} é diferente do CNPJ atual"},
    };
    GravarArquivoAtomico(local_, BytesA1());
    // Three days left is inside the 15-day limit, so the valid copy does not spare the request.
    DiasAntesDoVencimento(3);
    const std::string url = autoridade.Url("/certificado.pfx");
    for (const auto& c : casos) {
        autoridade.DefinirRegras(nlohmann::json::array({c.regra}));
        TDFeSSL ssl;
        Configurar(ssl, url);
        std::string esperada = c.mensagem;
        // 5 is the length of "{url}".
        esperada.replace(esperada.find("{url}"), 5, url);
        EXPECT_EQ(MensagemDe<EROZuException>([&] { ssl.CarregarCertificado(); }), esperada);
        EXPECT_FALSE(ssl.CertificadoLido());
        EXPECT_EQ(LerArquivoBytes(local_), BytesA1()) << esperada;
        // After a successful load the address is empty; here it stays, so the same facade can
        // still be asked to load again.
        EXPECT_EQ(ssl.URLPFX(), url);
        EXPECT_EQ(ssl.ArquivoPFX(), local_);
        EXPECT_EQ(ssl.DadosPFX(), "");
    }
    // One request per row: a refused answer is not asked for a second time within the same load.
    EXPECT_EQ(autoridade.Requisicoes().size(), std::size(casos));
}

}  // namespace

}  // namespace rozu_dfe_sslcrypt_test
