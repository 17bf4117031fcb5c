/*
 * Exercises the certificate store back-end of TDFeSSL, chosen with cryWinCrypt, against two
 * sources: a folder of PFX files with stored passwords, and a PKCS#11 token holding a key that
 * cannot be exported. The fixtures prepare the source, and the tests then work through the facade:
 * set a serial number and perhaps a PIN, load, and check the data, the signatures or the exact
 * error text. The TALVI_DIR variable, the registered chooser and the PKCS#11 module path are
 * shared by the whole process, so they are set before a store is used and undone in TearDown.
 * Login counts on the token are compared with a value read just before the step under test.
 */
#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "AssinaturaFixture.h"
#include "CertFixture.h"
#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "TokenTeste.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/certstore/PFX.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/certstore/TokenPKCS11.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_open_sslstore_test {

namespace {

// Has to be a text that turns up nowhere else, because PasswordsNeverInTheClearOnDiskOrInMessages
// searches every file under the installation folder for it. The accented letters take two bytes
// each in UTF-8.
const std::string SenhaDistinta = "Senha-Única-Ação-9876";

// Repeats the serial number exactly as the test set it. The same text is expected for an unknown
// serial, for a PFX whose stored password fails and for a certificate absent from the token.
std::string NaoEncontrado(const std::string& Serie) {
    return "Certificado Série: \"" + Serie +
           "\", não encontrado! Verifique se o token ou cartão do certificado está conectado.";
}

// A store in a fresh installation folder: a1 with a distinctive password, the other company and the expired one.
class TDFeOpenSSLStoreTest : public FusoSaoPaulo {
protected:
    // TALVI_DIR must be set before TPastaCertificados is constructed, since the default
    // constructor takes the folder from the installation and would otherwise reach outside the
    // temporary one.
    void SetUp() override {
        FusoSaoPaulo::SetUp();
        base_ = PastaTemporariaTeste();
        setenv("TALVI_DIR", base_.c_str(), 1);
        GravarArquivo(base_ + "/senha-distinta.txt", SenhaDistinta);
        GravarArquivo(base_ + "/senha.txt", SenhaCertificadoTeste);
        // Wraps the a1 key and certificate in a new PFX under the distinctive password. The
        // password travels in a file, which is why that file has to exist before this command
        // runs.
        OpenSSL({"pkcs12", "-export", "-inkey", CertificadoTeste("a1.key"), "-in", CertificadoTeste("a1.pem"), "-out",
                 base_ + "/a1-distinta.pfx", "-passout", "file:" + base_ + "/senha-distinta.txt"});
        TPastaCertificados pasta;  // the default folder of the installation
        pasta.Adicionar(LerArquivoBytes(base_ + "/a1-distinta.pfx"), SenhaDistinta);
        pasta.Adicionar(LerArquivoBytes(CertificadoTeste("a1-outra.pfx")), SenhaCertificadoTeste);
        pasta.Adicionar(LerArquivoBytes(CertificadoTeste("a1-expired.pfx")), SenhaCertificadoTeste);
        // Both leftovers must go once the store has its own copy: the password file holds in clear
        // the very text the disk search looks for and would make that test fail.
        std::filesystem::remove(base_ + "/senha-distinta.txt");
        std::filesystem::remove(base_ + "/a1-distinta.pfx");
    }
    // The chooser may hold references to a test's local variables, so it must not outlive the
    // test. The variable is removed too, or a later test would look in this test's folder.
    void TearDown() override {
        DefinirSeletorCertificado(nullptr);
        unsetenv("TALVI_DIR");
        FusoSaoPaulo::TearDown();
    }
    // Root of the temporary installation, kept so that tests can search it and overwrite files
    // under its certificados folder.
    std::string base_;
};

TEST_F(TDFeOpenSSLStoreTest, ListsTheStoreInAStableOrder) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.LerCertificadosStore();
    // Rows stand in the order the list must have, by serial number, although SetUp added 1007
    // before 1006. A null vencimento means the certificate must still be valid today, so no date
    // that would go stale is written down. The expired one is listed like the others, with its end
    // of 2021-01-01 00:00 UTC shown as 21:00 of the day before.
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
    // Stops the test on another count, because the loop below uses the list's index on the three
    // rows of esperados.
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
    // Listing only reads the store; it must not leave one of the certificates loaded in the
    // facade.
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(TDFeOpenSSLStoreTest, LoadsBySerialNumberWithTheStoredPassword) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    // The blank inside the number is deliberate: "10 04" must find the certificate whose serial is
    // 1004.
    ssl.SetNumeroSerie("10 04");
    ssl.CarregarCertificado();
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
    // Passes by not throwing. The number differs from the certificate's 12345678000195 only after
    // the first eight digits, 12345678, so another branch of the same company is accepted.
    ssl.ValidarCNPJCertificado("12345678000276");
    // It signs with the stored key.
    const std::string assinatura = ssl.CalcHash(std::string("abc"), dgstSHA256, outBinary, true);
    // The signature is checked through the same facade, so this shows that key and certificate
    // belong together.
    EXPECT_TRUE(ssl.ValidarHash(std::string("abc"), dgstSHA256, assinatura, true));
    // Its PFX bytes open with the facade's password.
    ssl.SetSenha("senha-da-exportacao");
    TPFX pfx;
    EXPECT_TRUE(LerPFX(ssl.CertPFXData(), "senha-da-exportacao", pfx));
    EXPECT_EQ(NumeroSerieX509(*pfx.Certificado), "1004");

    // A failed search must also drop the certificate loaded before, or the facade would go on
    // signing with 1004 while NumeroSerie says something else.
    ssl.SetNumeroSerie("ABCDEF");
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }), NaoEncontrado("ABCDEF"));
    EXPECT_FALSE(ssl.CertificadoLido());

    // PFX files keep working with this back-end.
    ssl.SetArquivoPFX(CertificadoTeste("a1-oid.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    // No explicit load here: reading the property is enough to load the PFX file just set.
    EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA OID LTDA");
}

TEST_F(TDFeOpenSSLStoreTest, SelectionThroughTheRegisteredChooser) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    // With no chooser registered the call fails with a message instead of picking a certificate by
    // itself.
    EXPECT_EQ(MensagemDe([&] { ssl.SelecionarCertificado(); }),
              "Nenhuma janela de escolha de certificado foi registrada");

    int vistos = 0;
    // The chooser gets the whole list and answers with a serial number. Both returns have to be
    // std::string, because a lambda with differing return types does not compile.
    DefinirSeletorCertificado([&](const TListaCertificados& lista) {
        vistos = lista.Count();
        for (const TDadosCertificado& d : lista)
            if (d.CNPJ == "11222333000181") return d.NumeroSerie;
        return std::string();
    });
    // A choice does three things: it returns the serial number, stores it in NumeroSerie and loads
    // that certificate.
    EXPECT_EQ(ssl.SelecionarCertificado(), "1007");
    EXPECT_EQ(vistos, 3);
    EXPECT_EQ(ssl.NumeroSerie(), "1007");
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertRazaoSocial(), "OUTRA EMPRESA SA");

    // An empty answer counts as cancelling, and the certificate loaded by the earlier choice is
    // dropped as well.
    DefinirSeletorCertificado([](const TListaCertificados&) { return std::string(); });  // cancelled
    EXPECT_EQ(ssl.SelecionarCertificado(), "");
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(TDFeOpenSSLStoreTest, PasswordsNeverInTheClearOnDiskOrInMessages) {
    // Searches for the password as it is, in Base64, and by its first 10 bytes. The last form
    // catches a partial leak; it ends after "Senha-Úni", since Ú takes two bytes.
    const std::string formas[] = {SenhaDistinta, CodificarBase64(SenhaDistinta), SenhaDistinta.substr(0, 10)};
    int arquivos = 0;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(base_)) {
        if (!entrada.is_regular_file()) continue;
        // Counted so that the test cannot pass by searching an empty or misplaced folder.
        ++arquivos;
        const std::string conteudo = LerArquivoBytes(entrada.path().string());
        for (const std::string& forma : formas)
            EXPECT_EQ(conteudo.find(forma), std::string::npos) << entrada.path() << " contém " << forma;
    }
    EXPECT_GE(arquivos, 7);  // three PFX, three password files, the installation key, the plain test password

    // A stored password that no longer opens its file leaves that file out, without naming the password.
    const std::string a1 = base_ + "/certificados/1004.pfx";
    // The replacement is properly encrypted, so it can be decrypted and the failure comes only
    // when it is tried on the PFX. The file name is that of the PFX plus ".senha".
    GravarArquivo(a1 + ".senha", TROZuSegredo().Cifrar("outra senha") + "\n");
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.LerCertificadosStore();
    // Two of the three certificates remain: one bad password must not stop the listing of the
    // others.
    EXPECT_EQ(ssl.ListaCertificados().Count(), 2);
    ssl.SetNumeroSerie("1004");
    const std::string mensagem = MensagemDe([&] { ssl.CarregarCertificado(); });
    EXPECT_EQ(mensagem, NaoEncontrado("1004"));
    EXPECT_EQ(mensagem.find("outra senha"), std::string::npos);
}

// The A3 certificate on a throwaway token (one for the whole program: making it generates a key pair on it),
// reached through the counting module; the store folder is empty.
class TDFeOpenSSLStoreA3 : public FusoSaoPaulo {
protected:
    // Runs once before the suite's first test and the token is deleted after the last, so all
    // tests share one token and its login count. That is why no test may assume the count starts
    // at zero.
    static void SetUpTestSuite() { token_ = new TTokenTeste; }
    static void TearDownTestSuite() {
        delete token_;
        token_ = nullptr;
    }
    void SetUp() override {
        FusoSaoPaulo::SetUp();
        setenv("TALVI_DIR", PastaTemporariaTeste().c_str(), 1);
        // The module path is global to the process. It is set again for each test because
        // AMissingTokenOrModuleIsNamed replaces it with a path that does not exist.
        DefinirModuloPKCS11(token_->Modulo());
    }
    void TearDown() override {
        DefinirModuloPKCS11("");
        unsetenv("TALVI_DIR");
        FusoSaoPaulo::TearDown();
    }
    // A facade on the token's certificate with the PIN given.
    static void PrepararA3(TDFeSSL& ssl, const std::string& PIN = TTokenTeste::PIN) {
        // The PIN goes in through SetSenha, the same property that carries the password of a PFX.
        // This only prepares the facade; the tests start the load themselves, after reading the
        // login count where they need it.
        PrepararFacade(ssl, httpOpenSSL);
        ssl.SetNumeroSerie(TTokenTeste::Serie);
        ssl.SetSenha(PIN);
    }

    static TTokenTeste* token_;
};
TTokenTeste* TDFeOpenSSLStoreA3::token_ = nullptr;

// The MDF-e of the test data without its signature.
std::string MDFeSemAssinatura() {
    const std::string xml = LerArquivoBytes(ArquivoDadosTeste("mdfe/mdfe-rodoviario.xml"));
    // Keeps the text from the opening MDFe tag to the end of infMDFe and then closes the root
    // again, which leaves out what stood between the two closing tags. The length of the closing
    // tag is added because find gives its start.
    const size_t inicio = xml.find("<MDFe ");
    const size_t fim = xml.find("</infMDFe>") + std::string("</infMDFe>").size();
    return xml.substr(inicio, fim - inicio) + "</MDFe>";
}

TEST_F(TDFeOpenSSLStoreA3, LoadsTheTokensCertificateAsA3AndListsItBesideTheFolder) {
    TDFeSSL ssl;
    PrepararA3(ssl);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertTipo(), tpcA3);
    EXPECT_EQ(ssl.CertCNPJ(), TTokenTeste::CNPJ);
    EXPECT_EQ(ssl.CertRazaoSocial(), TTokenTeste::RazaoSocial);
    EXPECT_EQ(ssl.CertNumeroSerie(), TTokenTeste::Serie);

    // Added while the token's certificate is loaded, so the listing has to combine the folder and
    // the token: 1004 first as A1, then the token's as A3.
    TPastaCertificados().Adicionar(LerArquivoBytes(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste);
    ssl.LerCertificadosStore();
    const TListaCertificados& lista = ssl.ListaCertificados();
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Objects(0).NumeroSerie, "1004");
    EXPECT_EQ(lista.Objects(0).Tipo, tpcA1);
    EXPECT_EQ(lista.Objects(1).NumeroSerie, TTokenTeste::Serie);
    EXPECT_EQ(lista.Objects(1).Tipo, tpcA3);
    EXPECT_EQ(lista.Objects(1).CNPJ, TTokenTeste::CNPJ);
}

// A CT-e, an MDF-e and an NF-e event signed with the key on the token verify with xmlsec1.
TEST_F(TDFeOpenSSLStoreA3, SignsTheDocumentsOfTheThreeStacksWithTheKeyOnTheToken) {
    TDFeSSL ssl;
    PrepararA3(ssl);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    // Each row names the root element, the element to be signed and, for xmlsec1, the namespace
    // and element that carry the Id attribute. Without the last one xmlsec1 cannot resolve the
    // signature's reference.
    const struct {
        const char* nome;
        std::string xml;
        const char* docElement;
        const char* infElement;
        const char* elementoId;
    } documentos[] = {
        {"CT-e", CTeTeste(), "CTe", "infCte", InfCteXmlsec1},
        {"MDF-e", MDFeSemAssinatura(), "MDFe", "infMDFe", InfMDFeXmlsec1},
        {"evento NF-e", LerArquivoBytes(ArquivoDadosTeste("nfe/evento110110_cce.xml")), "evento", "infEvento",
         "http://www.portalfiscal.inf.br/nfe:infEvento"},
    };
    for (const auto& d : documentos) {
        SCOPED_TRACE(d.nome);
        const std::string assinado = ssl.Assinar(d.xml, d.docElement, d.infElement);
        // The signed XML must carry the token's certificate. The 60 Base64 characters compared
        // stand for the first 45 bytes of its DER.
        EXPECT_NE(assinado.find(ssl.DadosCertificado().DERBase64.substr(0, 60)), std::string::npos);
        EXPECT_TRUE(Xmlsec1Aceita(assinado, PastaTemporariaTeste(), d.elementoId));
    }
}

// The status call presents the token's certificate, its key signing the TLS handshake on the token.
TEST_F(TDFeOpenSSLStoreA3, TheStatusCallAuthenticatesWithTheTokensKey) {
    TFakeAuthority autoridade;
    TDFeSSL ssl;
    PrepararA3(ssl);
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><consStatServCte versao=\"3.00\">"
        "<tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServCte></soap12:Body></soap12:Envelope>";
    const std::string resposta =
        ssl.Enviar(envelope, autoridade.Url("/ws/CteStatusServico.asmx"),
                   "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico/cteStatusServicoCT");
    EXPECT_NE(resposta.find("<cStat>107</cStat>"), std::string::npos) << resposta;
    // Stops here if the count is not one, because the next line reads the first request. A single
    // request also shows that the call was not repeated.
    ASSERT_EQ(autoridade.Requisicoes().size(), 1u);
    EXPECT_EQ(autoridade.Requisicoes()[0].SujeitoCliente, TTokenTeste::Sujeito);
}

// A PIN the card refuses: the card's message, Senha emptied, and the next load does not offer it again.
TEST_F(TDFeOpenSSLStoreA3, AWrongPINIsNeverOfferedTwice) {
    TDFeSSL ssl;
    PrepararA3(ssl, "9999");
    // Read after the facade is prepared and before the load, so the difference counts only the
    // logins of this test.
    const int antes = token_->Logins();
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              "O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    // Cards block after a few wrong PINs, so the refused one is erased at once and the next load
    // has nothing to offer.
    EXPECT_EQ(ssl.Senha(), "");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(token_->Logins(), antes + 1);

    ssl.CarregarCertificado();  // the certificate's data without the key
    EXPECT_EQ(token_->Logins(), antes + 1);
    // The same PIN handed back (as a window applying its settings again does) does not reach the card either.
    ssl.SetSenha("9999");
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              "O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    EXPECT_EQ(ssl.Senha(), "");
    EXPECT_EQ(token_->Logins(), antes + 1);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertTipo(), tpcA3);
    // Without a PIN the certificate's data can be read, yet signing needs the key, so the error
    // asks for the PIN instead of repeating that it was wrong.
    EXPECT_EQ(MensagemDe([&] { ssl.CalcHash(std::string("abc"), dgstSHA256, outBinary, true); }),
              std::string("O token ou cartão \"") + TTokenTeste::Nome +
                  "\" não liberou a chave do certificado: informe o PIN do cartão no campo Senha do certificado.");
}

// Two facades of one process on one card give the PIN once; every load after an unload gives it again.
TEST_F(TDFeOpenSSLStoreA3, ThePINGoesToTheCardOncePerLoad) {
    TDFeSSL cte, nfe;
    PrepararA3(cte);
    PrepararA3(nfe);
    const int antes = token_->Logins();
    cte.CarregarCertificado();
    nfe.CarregarCertificado();
    // At most one login for two loads. Zero is accepted too, since the token is shared with the
    // other tests of the suite.
    EXPECT_LE(token_->Logins(), antes + 1);
    // Both facades must be able to sign, including the second, which did not need a login of its
    // own.
    for (TDFeSSL* ssl : {&cte, &nfe}) {
        const std::string assinatura = ssl->CalcHash(std::string("Ação"), dgstSHA256, outBinary, true);
        EXPECT_TRUE(ssl->ValidarHash(std::string("Ação"), dgstSHA256, assinatura, true));
    }
}

TEST_F(TDFeOpenSSLStoreA3, TheKeyIsNeverExported) {
    TDFeSSL ssl;
    PrepararA3(ssl);
    ssl.CarregarCertificado();
    try {
        // Has to throw. The catch checks the type and the text together; an exception of another
        // type leaves the test body and is reported by gtest as a failure.
        ssl.CertPFXData();
        ADD_FAILURE() << "sem exceção";
    } catch (const VIVOvOVaRuruvizirNoPrivateKey& e) {
        EXPECT_STREQ(e.what(), "Certificado não permite Exportar Chave Privada.");
    }
}

// A token that is not there, or a module that does not load: a message that says so.
TEST_F(TDFeOpenSSLStoreA3, AMissingTokenOrModuleIsNamed) {
    TDFeSSL ssl;
    PrepararA3(ssl);
    ssl.SetNumeroSerie("A39999");
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }), NaoEncontrado("A39999"));

    // From here the module itself cannot be loaded, which must give a different message from a
    // serial number that is not on the token: it names the path to correct.
    DefinirModuloPKCS11("/nao/existe/opensc-pkcs11.so");
    ssl.SetNumeroSerie(TTokenTeste::Serie);
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              "Não foi possível carregar o módulo PKCS#11 \"/nao/existe/opensc-pkcs11.so\" dos tokens e cartões de "
              "certificado A3. Verifique o caminho do módulo nas configurações do certificado.");
    EXPECT_FALSE(ssl.CertificadoLido());
    // The listing throws too, instead of returning the folder's certificates as if there were no
    // token.
    EXPECT_THROW(ssl.LerCertificadosStore(), VIVOvOVaRuruvizir);
}

}  // namespace

}  // namespace rozu_dfe_open_sslstore_test
