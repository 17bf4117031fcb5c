/*
 * Checks the cryOpenSSL back-end of TDFeSSL by comparing its results with those of the openssl
 * command line on the same files. Most tests configure a fresh facade with a PFX given as file or
 * bytes plus a password, load it explicitly or by reading a property, and then compare certificate
 * data, digests, signatures or HMACs. The rest pin down failures, where both the exact message and
 * the absence of a loaded certificate matter. Expiry dates are expected in São Paulo time, so
 * those tests depend on the time zone set by their fixture.
 */
#include "fiscal/dfe/ROZuDFeOpenSSL.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <sstream>

#include "CertFixture.h"
#include "PFXGerado.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/certstore/PFX.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_dfe_open_ssl_test {

namespace {

// openssl's view of the CNPJ other-name: the subjectAltName bytes parsed again as their own ASN.1 structure.
std::string CNPJOutroNomePeloOpenSSL(const std::string& Pem, const std::string& Pasta) {
    const std::string arquivoPem = Pasta + "/cert.pem";
    GravarArquivo(arquivoPem, Pem);
    const std::string estrutura = OpenSSL({"asn1parse", "-in", arquivoPem});
    // The first pass shows the extension's content only as a line of hexadecimal digits. Without
    // the extension there is nothing to parse and the result is empty.
    const size_t san = estrutura.find("X509v3 Subject Alternative Name");
    if (san == std::string::npos) return "";
    const size_t dump = estrutura.find("[HEX DUMP]:", san);
    // Skips the 11 characters of "[HEX DUMP]:" and takes the digits up to the end of the line.
    std::string hexa = estrutura.substr(dump + 11, estrutura.find('\n', dump) - dump - 11);
    std::string der;
    // Each pair of digits becomes one byte, so "30" gives 0x30. The i + 1 bound keeps the loop
    // from reading half a pair at the end.
    for (size_t i = 0; i + 1 < hexa.size(); i += 2) der += static_cast<char>(std::stoi(hexa.substr(i, 2), nullptr, 16));
    GravarArquivo(Pasta + "/san.der", der);
    const std::string nomes = OpenSSL({"asn1parse", "-inform", "DER", "-in", Pasta + "/san.der"});
    // The second pass prints the object identifier on one line and its value on a later one, so
    // the search for STRING starts at the identifier. An other-name with a different identifier
    // gives an empty result.
    const size_t oid = nomes.find(":2.16.76.1.3.3");
    if (oid == std::string::npos) return "";
    const size_t valor = nomes.find("STRING", oid);
    const size_t doisPontos = nomes.find(':', valor);
    // The value runs from after the colon to the end of the line; Trim removes any blanks around
    // it.
    return Trim(nomes.substr(doisPontos + 1, nomes.find('\n', doisPontos) - doisPontos - 1));
}

// notAfter "2029-03-16 13:28:52Z" in the local time zone, as "dd/mm/yyyy hh:nn:ss".
std::string VencimentoLocal(const std::string& Iso) {
    // The fields are cut at fixed positions of the ISO text, and std::tm counts years from 1900
    // and months from zero: "2029-03-16" becomes 129, 2 and 16.
    std::tm utc{};
    utc.tm_year = std::stoi(Iso.substr(0, 4)) - 1900;
    utc.tm_mon = std::stoi(Iso.substr(5, 2)) - 1;
    utc.tm_mday = std::stoi(Iso.substr(8, 2));
    utc.tm_hour = std::stoi(Iso.substr(11, 2));
    utc.tm_min = std::stoi(Iso.substr(14, 2));
    utc.tm_sec = std::stoi(Iso.substr(17, 2));
    // timegm reads the fields as UTC. mktime would take them for local time and shift the result
    // by the zone's offset.
    const time_t t = timegm(&utc);
    std::tm local{};
    // Applies the process's time zone: 13:28:52Z comes out as 10:28:52 in São Paulo, three hours
    // behind UTC.
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &local);
    return buf;
}

// Has no state of its own; it is there so that the tests run with the base fixture's time zone, on
// which the expected expiry texts depend.
class TDFeOpenSSLTest : public FusoSaoPaulo {};

TEST_F(TDFeOpenSSLTest, CertificateDataMatchesTheOpenSSLCommandLine) {
    // The files cover both places where the CNPJ may stand, the common name and an other-name of
    // the subjectAltName, as well as an expired certificate and one of another company.
    struct {
        const char* arquivo;
        const char* razaoSocial;
    } casos[] = {
        {"a1.pfx", "EMPRESA TESTE LTDA"},
        {"a1-oid.pfx", "EMPRESA OID LTDA"},
        {"a1-expired.pfx", "EMPRESA TESTE LTDA"},
        {"a1-outra.pfx", "OUTRA EMPRESA SA"},
    };
    const std::string pasta = PastaTemporariaTeste();
    for (const auto& c : casos) {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetArquivoPFX(CertificadoTeste(c.arquivo));
        ssl.SetSenha(SenhaCertificadoTeste);
        ssl.CarregarCertificado();

        // The reference values come from the certificate that openssl takes out of the same PFX,
        // so an error in the facade's own reading cannot hide on both sides.
        const std::string pem = PemDoPFX(CertificadoTeste(c.arquivo), pasta);
        GravarArquivo(pasta + "/x.pem", pem);
        const std::string saida =
            OpenSSL({"x509", "-in", pasta + "/x.pem", "-noout", "-serial", "-fingerprint", "-sha1", "-enddate",
                     "-dateopt", "iso_8601", "-subject", "-nameopt", "multiline"});
        // The multiline form puts each attribute on its own line with its long name, so the common
        // name is the text between "=" and the line's end.
        const std::string subject = saida.substr(saida.find("commonName"));
        const std::string cn = Trim(subject.substr(subject.find('=') + 1, subject.find('\n') - subject.find('=') - 1));
        // A common name of the form NAME:CNPJ gives the number after the colon. With no colon the
        // number is taken from the other-name, as openssl shows it.
        const std::string cnpjOpenSSL =
            cn.find(':') != std::string::npos ? cn.substr(cn.find(':') + 1) : CNPJOutroNomePeloOpenSSL(pem, pasta);

        EXPECT_TRUE(ssl.CertificadoLido()) << c.arquivo;
        EXPECT_EQ(ssl.CertNumeroSerie(), ValorSaida(saida, "serial")) << c.arquivo;
        // openssl separates the bytes of the fingerprint with colons, which ThumbPrint does not
        // have: "AB:CD" must equal "ABCD".
        EXPECT_EQ(ssl.DadosCertificado().ThumbPrint, StringReplace(ValorSaida(saida, "sha1 Fingerprint"), ":", ""))
            << c.arquivo;
        EXPECT_EQ(ssl.CertRazaoSocial(), c.razaoSocial) << c.arquivo;
        // Checks the table against openssl as well. Where there is no colon, find gives npos and
        // substr keeps the whole name.
        EXPECT_EQ(cn.substr(0, cn.find(':')), c.razaoSocial) << c.arquivo;
        EXPECT_EQ(ssl.CertCNPJ(), cnpjOpenSSL) << c.arquivo;
        // Guards against an empty or cut number that the helper and the facade might happen to
        // agree on.
        EXPECT_EQ(ssl.CertCNPJ().size(), 14u) << c.arquivo;
        EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", ssl.CertDataVenc()),
                  VencimentoLocal(ValorSaida(saida, "notAfter")))
            << c.arquivo;
        EXPECT_EQ(ssl.CertCertificadora(), "TALVI AC Teste") << c.arquivo;
        EXPECT_EQ(ssl.CertIssuerName(), "C=BR, O=TALVI Testes, CN=TALVI AC Teste") << c.arquivo;
        EXPECT_EQ(ssl.CertTipo(), tpcA1) << c.arquivo;
        // The DER is the certificate openssl extracted.
        const std::string corpo = pem.substr(pem.find("-----BEGIN CERTIFICATE-----"));
        EXPECT_EQ(DecodificarBase64(ssl.DadosCertificado().DERBase64),
                  DecodificarBase64(StringReplace(StringReplace(corpo, "-----BEGIN CERTIFICATE-----", ""),
                                                  "-----END CERTIFICATE-----", "")))
            << c.arquivo;
    }
}

TEST_F(TDFeOpenSSLTest, ExpiryIsLocalTimeOfTheUtcEnd) {
    // There is no explicit load in this test: the first property read brings the certificate in,
    // and being expired does not prevent that.
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste("a1-expired.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    // 2021-01-01 00:00:00 UTC is three hours earlier in São Paulo.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", ssl.CertDataVenc()), "31/12/2020 21:00:00");
    EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
}

TEST_F(TDFeOpenSSLTest, WrongPasswordLoadsNothing) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    ssl.SetSenha("errada");
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    EXPECT_FALSE(ssl.CertificadoLido());
    // After a failure the data must be empty, so that a caller who ignores the exception does not
    // work with half-read fields.
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, "");
    EXPECT_EQ(ssl.DadosCertificado().CNPJ, "");

    // Not a PFX at all gives the same text.
    TDFeSSL outro;
    // A second facade, so that nothing from the failed load above can influence the result.
    outro.SetSSLCryptLib(cryOpenSSL);
    outro.SetDadosPFX("isto não é um PFX");
    EXPECT_EQ(MensagemDe([&] { outro.CarregarCertificado(); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
}

// A PFX file that lacks its key or its certificate, or asks for too many rounds or for scrypt, says so; a pipe named as
// the PFX file is refused instead of waited on. Nothing is loaded.
TEST_F(TDFeOpenSSLTest, APFXThatCannotServeSaysWhy) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string fifo = pasta + "/x.pfx";
    // Opening a pipe for reading waits until someone writes to it, so without the refusal this
    // test would hang instead of failing. ASSERT is used because the last case needs the pipe.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A row with an empty arquivo has its dados written to a file first; the other row names the
    // path directly. Each generated PFX departs from the defaults in one option only, so the
    // message can be traced to that option.
    const struct {
        std::string dados;
        std::string arquivo;
        std::string mensagem;
    } casos[] = {
        {GerarPFX({.ComChave = false}), "", MensagemPFX(TAberturaPFX::SemChave)},
        {GerarPFX({.ComCertificado = false}), "", MensagemPFX(TAberturaPFX::SemCertificado)},
        {GerarPFX({.RodadasChave = 16'777'216}), "", MensagemPFX(TAberturaPFX::Custoso)},
        {GerarPFX({.ScryptChave = 4000}), "", MensagemPFX(TAberturaPFX::OutraDerivacao)},
        {"", fifo, "\"" + fifo + "\" não é um arquivo comum: um certificado PFX é um arquivo."},
    };
    for (const auto& c : casos) {
        // The message names the case in any failure reported within this turn of the loop.
        SCOPED_TRACE(c.mensagem);
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryOpenSSL);
        if (c.arquivo.empty()) {
            GravarArquivo(pasta + "/gerado.pfx", c.dados);
            ssl.SetArquivoPFX(pasta + "/gerado.pfx");
        } else {
            ssl.SetArquivoPFX(c.arquivo);
        }
        ssl.SetSenha(SenhaCertificadoTeste);
        EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }), c.mensagem);
        EXPECT_FALSE(ssl.CertificadoLido());
    }
}

TEST_F(TDFeOpenSSLTest, SourcesThatAreMissingOrNotSupported) {
    // Each row chooses a back-end and a function that sets the source of the certificate. The
    // first function sets nothing, which must be reported as a missing source.
    struct {
        TSSLCryptLib lib;
        std::function<void(TDFeSSL&)> fonte;
        const char* mensagem;
    } casos[] = {
        {cryOpenSSL, [](TDFeSSL&) {}, "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"},
        {cryOpenSSL,
         [](TDFeSSL& s) {
             // Points the search at a fresh empty folder, so the outcome does not depend on
             // certificates installed on the machine that runs the test.
             s.PastaCertificados = PastaTemporariaTeste();
             s.SetNumeroSerie("ABCDEF");
         },
         "Certificado Série: \"ABCDEF\", não encontrado! Verifique se o token ou cartão do certificado está "
         "conectado."},
        {cryOpenSSL, [](TDFeSSL& s) { s.SetArquivoPFX("/nao/existe.pfx"); }, "Arquivo: /nao/existe.pfx não encontrado"},
        {cryNone, [](TDFeSSL& s) { s.SetDadosPFX("x"); },
         "\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass"},
    };
    for (const auto& c : casos) {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(c.lib);
        c.fonte(ssl);
        EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }), c.mensagem);
        EXPECT_FALSE(ssl.CertificadoLido()) << c.mensagem;
    }
    // Reading a certificate property with nothing set tries to load.
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(MensagemDe([&] { ssl.CertCNPJ(); }), "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
}

TEST_F(TDFeOpenSSLTest, SamePasswordKeepsTheCertificateANewOneUnloadsIt) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    ssl.CarregarCertificado();
    // The file's bytes now stand in for the file.
    EXPECT_EQ(ssl.ArquivoPFX(), "");
    // The load moves the source from the path to the bytes. That is why the reload further down
    // works although ArquivoPFX is empty by then.
    EXPECT_EQ(ssl.DadosPFX(), LerArquivoBytes(CertificadoTeste("a1.pfx")));
    // Setting the same password again must not cost a reload; only a different value unloads the
    // certificate.
    ssl.SetSenha(SenhaCertificadoTeste);
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), SenhaCertificadoTeste);
    ssl.SetSenha("outra");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), "outra");
    // Restoring the right password does not load by itself. CarregarCertificadoSeNecessario then
    // loads again, because the change to another password had unloaded the certificate.
    ssl.SetSenha(SenhaCertificadoTeste);
    ssl.CarregarCertificadoSeNecessario();
    EXPECT_TRUE(ssl.CertificadoLido());
    // A change of back-end takes the certificate with it.
    ssl.SetSSLCryptLib(cryNone);
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(TDFeOpenSSLTest, HashSignatureAndHmacAgreeWithOpenSSL) {
    const std::string pasta = PastaTemporariaTeste();
    // Longer than 64 KiB, so that reading in blocks up to that size takes more than one round. The
    // accented letters and the line break would show any conversion of the text before hashing.
    const std::string dados = "<infCte Id=\"CTe1\">Ação de transporte</infCte>\n" + std::string(70000, 'x');
    const std::string arquivoDados = pasta + "/dados.bin";
    GravarArquivo(arquivoDados, dados);

    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);

    // Digests.
    const struct {
        TSSLDgst digest;
        const char* nome;
    } digests[] = {{dgstMD5, "-md5"},
                   {dgstSHA1, "-sha1"},
                   {dgstSHA256, "-sha256"},
                   {dgstSHA512, "-sha512"},
                   {dgstRMD160, "-ripemd160"}};
    for (const auto& d : digests) {
        const std::string esperado = OpenSSL({"dgst", d.nome, "-binary", arquivoDados});
        EXPECT_EQ(ssl.CalcHash(dados, d.digest, outBinary), esperado) << d.nome;
        EXPECT_EQ(ssl.CalcHashArquivo(arquivoDados, d.digest, outBinary), esperado) << d.nome;
        // The digest is accepted inside a longer text, so ValidarHash looks for it in the value
        // given and does not require equality.
        EXPECT_TRUE(ssl.ValidarHash(dados, d.digest, "prefixo" + esperado + "sufixo")) << d.nome;
        // One more character in the data must be enough for a refusal, even though the expected
        // digest is well formed.
        EXPECT_FALSE(ssl.ValidarHash(dados + "!", d.digest, esperado)) << d.nome;
    }

    // Signatures: PKCS#1 v1.5 is deterministic, so the bytes equal openssl's with the same key.
    for (const auto& d : {digests[1], digests[2], digests[3]}) {
        const std::string assinatura = ssl.CalcHash(dados, d.digest, outBinary, true);
        EXPECT_EQ(assinatura, OpenSSL({"dgst", d.nome, "-sign", CertificadoTeste("a1.key"), "-binary", arquivoDados}))
            << d.nome;
        GravarArquivo(pasta + "/assinatura.bin", assinatura);
        GravarArquivo(pasta + "/publica.pem",
                      OpenSSL({"x509", "-in", CertificadoTeste("a1.pem"), "-noout", "-pubkey"}));
        // The reverse check: openssl verifies the facade's signature with only the public key
        // taken from the certificate.
        EXPECT_EQ(OpenSSL({"dgst", d.nome, "-verify", pasta + "/publica.pem", "-signature", pasta + "/assinatura.bin",
                           arquivoDados}),
                  "Verified OK\n")
            << d.nome;
        EXPECT_TRUE(ssl.ValidarHash(dados, d.digest, assinatura, true)) << d.nome;
        std::string estragada = assinatura;
        // Flips the lowest bit of one byte. The length stays the same, so the refusal must come
        // from the verification itself.
        estragada[10] = static_cast<char>(estragada[10] ^ 1);
        EXPECT_FALSE(ssl.ValidarHash(dados, d.digest, estragada, true)) << d.nome;
        EXPECT_FALSE(ssl.ValidarHash(dados + "!", d.digest, assinatura, true)) << d.nome;
    }

    // HMAC with short keys and keys longer than the block, for a 64-byte and a 128-byte block digest.
    for (const std::string& chave : {std::string("segredo"), std::string(100, 'k'), std::string(200, 'z')})
        for (const auto& d : {digests[2], digests[3], digests[1]}) {
            const std::string esperado = OpenSSL({"dgst", d.nome, "-hmac", chave, "-binary", arquivoDados});
            EXPECT_EQ(ssl.CalcHMAC(dados, chave, d.digest), esperado) << d.nome << " chave " << chave.size();
        }
}

// A PFX as older exports still make it (certificates under RC2-40, key under 3DES, SHA-1 MAC) loads and signs as
// any other: the same signature as openssl's with the same key.
TEST_F(TDFeOpenSSLTest, AnOlderExportLoadsAndSigns) {
    const std::string pasta = PastaTemporariaTeste();
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    // Given as bytes, with no file involved. The -legacy option makes openssl use the old
    // algorithms, which OpenSSL 3 keeps in a separate provider, so loading must not depend on the
    // default one alone.
    ssl.SetDadosPFX(ExportarPFXPeloOpenSSL(pasta, {"-legacy"}));
    ssl.SetSenha(SenhaCertificadoTeste);
    GravarArquivo(pasta + "/dados.bin", "Ação");
    // The first use of the key loads the certificate, and the comparison works because PKCS#1 v1.5
    // gives the same bytes each time for the same key and data.
    EXPECT_EQ(ssl.CalcHash(std::string("Ação"), dgstSHA256, outBinary, true),
              OpenSSL({"dgst", "-sha256", "-sign", CertificadoTeste("a1.key"), "-binary", pasta + "/dados.bin"}));
    EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
}

TEST_F(TDFeOpenSSLTest, HashOutputsAndInputErrors) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    // A plain digest needs no certificate, so this facade has none set. The hexadecimal output is
    // in capitals.
    EXPECT_EQ(ssl.CalcHash(std::string("abc"), dgstSHA256, outHexa),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(ssl.CalcHash(std::string("abc"), dgstSHA256, outBase64), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    TStringList lista;
    lista.Add("abc");
    // A string list is hashed as its text, with CR LF after every line including the last, so one
    // entry "abc" is five bytes.
    EXPECT_EQ(ssl.CalcHash(lista, dgstSHA1, outHexa), ssl.CalcHash(std::string("abc\r\n"), dgstSHA1, outHexa));

    // Declared outside the table because the lambda keeps only a reference to it and runs later,
    // in the loop.
    std::istringstream vazio("");
    struct {
        std::function<void()> f;
        const char* mensagem;
    } casos[] = {
        {[&] { ssl.CalcHash(static_cast<std::istream*>(nullptr), dgstSHA1); }, "Stream inválido"},
        {[&] { ssl.CalcHash(&vazio, dgstSHA1); }, "Stream vazio"},
        {[&] { ssl.CalcHash(std::string(), dgstSHA1); }, "Stream vazio"},
        {[&] { ssl.ValidarHash(std::string("abc"), dgstSHA1, ""); }, "Hash vazio"},
        {[&] { ssl.CalcHash(std::string("abc"), dgstSHA); }, "Erro ao carregar Digest: sha"},
        {[&] { ssl.CalcHash(std::string("abc"), dgstMD4); }, "Erro ao carregar Digest: md4"},
        {[&] { ssl.CalcHMAC("abc", "k", dgstMD2); }, "Erro ao carregar Digest: md2"},
        {[&] { ssl.CalcHash(std::string("abc"), dgstSHA256, outHexa, true); },
         "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"},
    };
    for (const auto& c : casos) EXPECT_EQ(MensagemDe(c.f), c.mensagem);

    // No back-end is chosen here, so the facade falls on the base class, which refuses each
    // operation by name.
    TDFeSSL base;
    EXPECT_EQ(MensagemDe([&] { base.CalcHash(std::string("abc"), dgstSHA1); }),
              "\"CalcHash\" não suportado em: TDFeSSLCryptClass");
    EXPECT_EQ(MensagemDe([&] { base.ValidarHash(std::string("abc"), dgstSHA1, "x"); }),
              "\"ValidarHash\" não suportado em: TDFeSSLCryptClass");
    EXPECT_EQ(MensagemDe([&] { base.LerCertificadosStore(); }),
              "\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass");
    EXPECT_EQ(MensagemDe([&] { base.SelecionarCertificado(); }),
              "\"SelecionarCertificado\" não suportado em: TDFeSSLCryptClass");
}

TEST_F(TDFeOpenSSLTest, PublicCertificateFromBase64) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    ssl.CarregarCertificado();
    // Only these values pass to the second facade. It gets neither the PFX nor the password, so it
    // has no private key to fall back on.
    const std::string der = ssl.DadosCertificado().DERBase64;
    const std::string serie = ssl.CertNumeroSerie();
    const std::string assinatura = ssl.CalcHash(std::string("abc"), dgstSHA256, outBinary, true);

    TDFeSSL publico;
    publico.SetSSLCryptLib(cryOpenSSL);
    // Bad input gives false here, not an exception: an empty text, Base64 that does not hold a
    // certificate, and a text that is not Base64.
    EXPECT_FALSE(publico.CarregarCertificadoPublico(""));
    EXPECT_FALSE(publico.CarregarCertificadoPublico("bGl4bw=="));
    EXPECT_FALSE(publico.CarregarCertificadoPublico("não é base64"));
    // Succeeds on the same object that refused three inputs, so a failed attempt leaves nothing
    // behind that blocks the next one.
    ASSERT_TRUE(publico.CarregarCertificadoPublico(der));
    EXPECT_EQ(publico.DadosCertificado().NumeroSerie, serie);
    EXPECT_EQ(publico.DadosCertificado().CNPJ, "12345678000195");
    EXPECT_EQ(publico.DadosCertificado().Tipo, tpcA1);
    // Signatures are checked against the public certificate.
    EXPECT_TRUE(publico.ValidarHash(std::string("abc"), dgstSHA256, assinatura, true));
    // A change of one letter in the text must make the signature fail, which shows that the check
    // really uses the data.
    EXPECT_FALSE(publico.ValidarHash(std::string("abd"), dgstSHA256, assinatura, true));
}

TEST_F(TDFeOpenSSLTest, AccentedNamesAndThePersonsCpfOtherName) {
    const std::string pasta = PastaTemporariaTeste();
    GravarArquivo(pasta + "/senha.txt", "1234");
    // Makes a self-signed certificate on the spot. The -utf8 option is needed for the accents in
    // the subject, and the common name has no colon, so the number can only come from the
    // other-name.
    OpenSSL({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", pasta + "/p.key", "-out", pasta + "/p.pem",
             "-days", "30", "-utf8", "-subj", "/C=BR/O=ICP-Brasil/CN=JOSÉ DA SILVA AÇÃO", "-addext",
             "subjectAltName=otherName:2.16.76.1.3.1;PRINTABLESTRING:0101198012345678909000000000000000000"});
    OpenSSL({"pkcs12", "-export", "-inkey", pasta + "/p.key", "-in", pasta + "/p.pem", "-out", pasta + "/p.pfx",
             "-passout", "file:" + pasta + "/senha.txt"});
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetDadosPFX(LerArquivoBytes(pasta + "/p.pfx"));
    ssl.SetSenha("1234");
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertRazaoSocial(), "JOSÉ DA SILVA AÇÃO");
    // The other-name for a person begins with the birth date in eight digits, 01011980, followed
    // by the eleven digits of the CPF, 12345678909. CertCNPJ returns that CPF, so its result may
    // have 11 digits instead of 14.
    EXPECT_EQ(ssl.CertCNPJ(), "12345678909");
    // The attributes keep the certificate's order, country first, and the accents come out as
    // UTF-8 and not as escapes.
    EXPECT_EQ(ssl.CertSubjectName(), "C=BR, O=ICP-Brasil, CN=JOSÉ DA SILVA AÇÃO");
    EXPECT_EQ(ssl.CertCertificadora(), "JOSÉ DA SILVA AÇÃO");  // self-signed
}

TEST(TDFeOpenSSLVersao, ReportsTheLibrary) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    // The cast is valid only because cryOpenSSL was chosen just above; with another back-end the
    // object would have a different type.
    auto& openssl = static_cast<TDFeOpenSSL&>(ssl.SSLCryptClass());
    EXPECT_TRUE(StartsStr("OpenSSL 3", ssl.SSLCryptClass().Versao()));
    // Must agree with the version text: a library of the 3 series is not an old one.
    EXPECT_FALSE(openssl.OpenSSLOldVersion());
}

}  // namespace

}  // namespace rozu_dfe_open_ssl_test
