/*
 * Exercises the TDFeSSL facade, which holds the certificate and connection settings and passes
 * signing, validation and sending on to exchangeable back-ends. The tests read mostly exception
 * texts: MensagemDe gives the text of what was thrown, or "(sem exceção)" when nothing was. A
 * back-end that is only the base class refuses its work by name, and that refusal shows that the
 * facade got as far as calling it. For sending, a small transport with canned answers stands in
 * for the network.
 */
#include "fiscal/dfe/ROZuDFeSSL.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_ssl_test {

namespace {

// Sets the back-end, file and password without loading anything. Tests either call
// CarregarCertificado themselves or leave it to the first call that needs the certificate.
TDFeSSL& ComCertificado(TDFeSSL& ssl, const char* arquivo = "a1.pfx") {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste(arquivo));
    ssl.SetSenha(SenhaCertificadoTeste);
    return ssl;
}

}  // namespace

TEST(TDFeSSL, DefaultsAfterCreationAndClear) {
    TDFeSSL ssl;
    // The settings are moved away from their defaults first, otherwise the checks after Clear
    // would pass even if Clear did nothing.
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SSLDgst = dgstSHA256;
    ssl.StoreName = "Outro";
    ssl.TimeOut = 1;
    ssl.SetNumeroSerie("ab");
    ssl.SetSenha("x");
    ssl.Clear();
    EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
    EXPECT_EQ(ssl.SSLHttpLib(), httpNone);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
    EXPECT_EQ(ssl.SSLType, LT_all);
    EXPECT_EQ(ssl.SSLDgst, dgstSHA1);
    EXPECT_EQ(ssl.StoreLocation, slCurrentUser);
    EXPECT_EQ(ssl.StoreName, "My");
    EXPECT_EQ(ssl.TimeOut, 5000);
    EXPECT_FALSE(ssl.TimeOutPorThread);
    EXPECT_TRUE(ssl.UseCertificateHTTP);
    EXPECT_EQ(ssl.NumeroSerie(), "");
    EXPECT_EQ(ssl.Senha(), "");
    EXPECT_FALSE(ssl.CertificadoLido());
    // With all three kinds at none, the facade still has objects to call: the base classes, whose
    // methods fail with a message instead of a null pointer being met.
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeSSLCryptClass");
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), "TDFeSSLHttpClass");
    EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignClass");
}

TEST(TDFeSSL, BackEndChoiceAndRefusedKinds) {
    TDFeSSL ssl;
    ComCertificado(ssl).CarregarCertificado();
    auto* antes = &ssl.SSLCryptClass();
    ssl.SetSSLCryptLib(cryOpenSSL);  // the same kind changes nothing
    EXPECT_EQ(&ssl.SSLCryptClass(), antes);
    EXPECT_TRUE(ssl.CertificadoLido());

    // A refused kind must throw before anything is changed: the kind, the back-end object and the
    // certificate loaded in it are all still there afterwards.
    EXPECT_EQ(MensagemDe([&] { ssl.SetSSLCryptLib(cryCapicom); }),
              "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
    EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(&ssl.SSLCryptClass(), antes);
    EXPECT_TRUE(ssl.CertificadoLido());

    EXPECT_EQ(MensagemDe([&] { ssl.SetSSLXmlSignLib(xsXmlSec); }),
              "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE "
              "DFE_SEM_XMLSEC}");
    EXPECT_EQ(MensagemDe([&] { ssl.SetSSLXmlSignLib(xsMsXmlCapicom); }),
              "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação "
              "{$DEFINE DFE_SEM_CAPICOM}");
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);

    // The Windows store kind is served by the store folder back-end.
    ssl.SetSSLCryptLib(cryWinCrypt);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeOpenSSLStore");
    // Changing to another kind replaces the back-end object, and the certificate loaded by the old
    // one goes with it.
    EXPECT_FALSE(ssl.CertificadoLido());
    ssl.SetSSLHttpLib(httpWinHttp);
    EXPECT_EQ(ssl.SSLHttpLib(), httpWinHttp);
}

TEST(TDFeSSL, CertificateSourcesReplaceEachOther) {
    TDFeSSL ssl;
    ssl.SetURLPFX("https://exemplo/cert.pfx");
    ssl.SetArquivoPFX("/tmp/copia.pfx");  // the address's local copy: both stay
    EXPECT_EQ(ssl.URLPFX(), "https://exemplo/cert.pfx");
    EXPECT_EQ(ssl.ArquivoPFX(), "/tmp/copia.pfx");
    // Raw bytes are a source of their own, so they empty both the address and the file, which were
    // allowed to stand together.
    ssl.SetDadosPFX("bytes");
    EXPECT_EQ(ssl.URLPFX(), "");
    EXPECT_EQ(ssl.ArquivoPFX(), "");
    // The serial number is stored without blanks and in capitals: " 0a 1b Cc " becomes "0A1BCC".
    // It also empties the bytes set before.
    ssl.SetNumeroSerie(" 0a 1b Cc ");
    EXPECT_EQ(ssl.NumeroSerie(), "0A1BCC");
    EXPECT_EQ(ssl.DadosPFX(), "");
    ssl.SetURLPFX("https://exemplo/outro.pfx");
    EXPECT_EQ(ssl.NumeroSerie(), "");
    // An empty value empties only its own setting.
    ssl.SetArquivoPFX("/tmp/a.pfx");
    ssl.SetURLPFX("");
    EXPECT_EQ(ssl.ArquivoPFX(), "/tmp/a.pfx");

    // A loaded certificate stays when a setting is emptied, goes when a source changes.
    TDFeSSL carregado;
    ComCertificado(carregado).CarregarCertificado();
    carregado.SetNumeroSerie("");
    EXPECT_TRUE(carregado.CertificadoLido());
    carregado.SetDadosPFX(carregado.DadosPFX());  // same value: nothing happens
    EXPECT_TRUE(carregado.CertificadoLido());
    carregado.SetArquivoPFX(CertificadoTeste("a1-outra.pfx"));
    EXPECT_FALSE(carregado.CertificadoLido());
    // Reading the CNPJ loads the new file on demand. The password was not set again, so it must
    // outlive the change of source.
    EXPECT_EQ(carregado.CertCNPJ(), "11222333000181");
}

TEST(TDFeSSL, PasswordIsHeldScrambled) {
    TDFeSSL ssl;
    // The text set must come back byte for byte, accents and blanks included, and an empty value
    // must empty it again.
    ssl.SetSenha("Senha Ação 1234");
    EXPECT_EQ(ssl.Senha(), "Senha Ação 1234");
    ssl.SetSenha("");
    EXPECT_EQ(ssl.Senha(), "");
}

TEST(TDFeSSL, CnpjOfTheDocumentAgainstTheCertificate) {
    // Only the first eight digits, the company, are compared; the next four are the branch and the
    // last two are check digits. So 12345678/0002-76 passes with a certificate of
    // 12345678/0001-95. 12345678000196 shares the company but its last digit should be 5, so it
    // fails as invalid, not as different.
    struct {
        const char* certificado;
        const char* documento;
        const char* mensagem;  // empty: passes
    } casos[] = {
        {"a1.pfx", "12345678000195", ""},      // the same company
        {"a1.pfx", "12.345.678/0002-76", ""},  // another branch of it
        {"a1.pfx", "11222333000181", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
        {"a1.pfx", "12345678000196", "Erro CNPJ Documento: CNPJ inválido."},
        {"a1.pfx", "12345678909", ""},  // a CPF is not checked
        {"a1.pfx", "", ""},
        {"a1-oid.pfx", "12345678000276", ""},  // CNPJ from the other-name
        {"a1-outra.pfx", "12345678000195", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
    };
    for (const auto& c : casos) {
        // A new facade for each row, so that no certificate loaded for the row before can answer
        // for this one.
        TDFeSSL ssl;
        ComCertificado(ssl, c.certificado);
        EXPECT_EQ(MensagemDe([&] { ssl.ValidarCNPJCertificado(c.documento); }),
                  *c.mensagem ? c.mensagem : "(sem exceção)")
            << c.certificado << " " << c.documento;
    }
}

TEST(TDFeSSL, SigningGoesThroughTheHookOrTheBackEnd) {
    TDFeSSL ssl;
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTe><infCte Id=\"CTe1\"/></CTe>";
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(xml, "CTe", "infCte"); }), "TDFeSSLXmlSignClass.Assinar, não implementado");

    std::string recebido;
    // The hook receives the document by reference. The facade tells whether it signed by whether
    // the text has changed, not by a return value.
    ssl.AntesDeAssinar = [&](std::string& conteudo, const std::string& doc, const std::string& inf, const std::string&,
                             const std::string&, const std::string&) {
        recebido = doc + "/" + inf;
        (void)conteudo;
    };
    // A hook that leaves the text alone lets the back-end sign.
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(xml, "CTe", "infCte"); }), "TDFeSSLXmlSignClass.Assinar, não implementado");
    EXPECT_EQ(recebido, "CTe/infCte");
    // One that changes it has signed the document.
    ssl.AntesDeAssinar = [](std::string& conteudo, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&) { conteudo += "<!--assinado-->"; };
    EXPECT_EQ(ssl.Assinar(xml, "CTe", "infCte"), xml + "<!--assinado-->");

    // The message starts with old text to show that it is emptied even when the back-end then
    // refuses the work.
    std::string msg = "antes";
    EXPECT_EQ(MensagemDe([&] { ssl.VerificarAssinatura(xml, msg); }),
              "\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass");
    EXPECT_EQ(msg, "");
    // Validation checks in steps: first that a schema is named, then that the file exists, and
    // only then does it call the back-end. Each of the three calls stops one step later than the
    // one before.
    EXPECT_EQ(MensagemDe([&] { ssl.Validar(xml, "", msg); }), "Arquivo de Schema não especificado");
    EXPECT_EQ(MensagemDe([&] { ssl.Validar(xml, "/nao/existe.xsd", msg); }),
              "Arquivo \r\n/nao/existe.xsd\r\nNão encontrado");
    // The file has to be there on disk for the call to get past the existence check. The stream is
    // a temporary that closes at the end of its statement, so the file is complete before Validar
    // looks for it.
    const std::string xsd = PastaTemporariaTeste() + "/cte.xsd";
    { std::ofstream(xsd) << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"; }
    EXPECT_EQ(MensagemDe([&] { ssl.Validar(xml, xsd, msg); }), "\"Validar\" não suportado em: TDFeSSLXmlSignClass");
}

namespace {

// A transport that answers from a table instead of the network.
class THttpDeTeste : public TDFeSSLHttpClass {
public:
    using TDFeSSLHttpClass::TDFeSSLHttpClass;
    int Status = 200;
    bool Falhar = false;
    // The order matters: the previous reply is cleared first, so a failure leaves the status at 0
    // and no old reply text. That is why the failing row expects "Erro HTTP: 0" although its
    // Status is 200.
    void Execute() override {
        LimparResposta();
        if (Falhar) {
            InternalErrorCode = 7;
            throw std::runtime_error("conexão recusada");
        }
        HTTPResultCode = Status;
        // The method is echoed in the reply, so a test can see which one the send chose: POST when
        // there is data, GET when there is none.
        DataResp = "<resposta metodo=\"" + Method + "\"/>";
    }
    std::string GetLastErrorDesc() override { return Falhar ? "Falha de conexão" : ""; }
};

}  // namespace

TEST(TDFeSSLHttpClass, SendJudgesTheStatusAndKeepsTheReplyInTheMessage) {
    TDFeSSL ssl;
    THttpDeTeste http(ssl);
    EXPECT_EQ(http.Enviar("<env/>", "https://sefaz/ws", "acao", "application/soap+xml", "Bearer x"),
              "<resposta metodo=\"POST\"/>");
    ASSERT_EQ(http.HeaderReq.Count(), 1);
    EXPECT_EQ(http.HeaderReq[0], "Authorization: Bearer x");
    EXPECT_EQ(http.SoapAction, "acao");
    EXPECT_EQ(http.DataReq, "<env/>");
    // The same object sends again without an authorization, and the header of the first send must
    // not be carried over.
    EXPECT_EQ(http.Enviar("", "https://sefaz/ws", "", "", ""), "<resposta metodo=\"GET\"/>");
    EXPECT_EQ(http.HeaderReq.Count(), 0);

    // 202 counts as success but 203 does not. The message has fixed places: internal code, status,
    // address, the transport's own error text and then the reply, and an empty part still keeps
    // its line.
    struct {
        int status;
        bool falhar;
        const char* mensagem;
    } casos[] = {
        {202, false, ""},
        {203, false, "Erro Interno: 0\r\nErro HTTP: 203\r\nURL: https://sefaz/ws\r\n\r\n<resposta metodo=\"POST\"/>"},
        {500, false, "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: https://sefaz/ws\r\n\r\n<resposta metodo=\"POST\"/>"},
        {200, true, "Erro Interno: 7\r\nErro HTTP: 0\r\nURL: https://sefaz/ws\r\nFalha de conexão\r\n"},
    };
    for (const auto& c : casos) {
        http.Status = c.status;
        http.Falhar = c.falhar;
        EXPECT_EQ(MensagemDe([&] { http.Enviar("<env/>", "https://sefaz/ws", "", "", ""); }),
                  *c.mensagem ? c.mensagem : "(sem exceção)")
            << c.status;
    }

    // One line per header name; "Accept" does not replace "Accept-Encoding".
    TDFeHttpHeaders cabecalhos;
    // Header names are compared without case, and the line added last wins with its own spelling:
    // "accept" takes the place of "Accept" at index 1.
    cabecalhos.AddHeader("Accept-Encoding", "gzip");
    cabecalhos.AddHeader("Accept", "text/xml");
    cabecalhos.AddHeader("accept", "application/xml");
    ASSERT_EQ(cabecalhos.Count(), 2);
    EXPECT_EQ(cabecalhos[1], "accept: application/xml");
}

TEST(TDFeSSL, SendWithoutATransportFailsWithStatusZero) {
    TDFeSSL ssl;
    // With the certificate switched off the call gets as far as the base transport, which has no
    // way to send. Otherwise it would stop earlier at the missing certificate, as the last check
    // shows.
    ssl.UseCertificateHTTP = false;
    EXPECT_EQ(MensagemDe([&] { ssl.Enviar("<env/>", "https://sefaz/ws", "acao"); }),
              "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: https://sefaz/ws\r\n\r\n");
    // The short form of Enviar gives no MIME type, so the facade fills in the SOAP 1.2 one.
    EXPECT_EQ(ssl.SSLHttpClass().MimeType, "application/soap+xml; charset=utf-8");
    EXPECT_EQ(ssl.HTTPResultCode(), 0);
    // With the certificate switched on, it is loaded first.
    ssl.UseCertificateHTTP = true;
    EXPECT_EQ(MensagemDe([&] { ssl.Enviar("<env/>", "https://sefaz/ws", "acao"); }),
              "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
}

}  // namespace rozu_dfe_ssl_test
