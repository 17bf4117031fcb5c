/*
 * Exercises the settings tree of a document component: defaults, setters that correct values, the
 * settings shared with the TDFeSSL facade, INI storage, copying, and the building of folders. The
 * ConfiguracoesTest fixture points TALVI_DIR at a fresh folder, and the default paths are expected
 * below it. PreencherTudo and ConferirTudo work as a pair: the first fills a configuration, the
 * second expects those values back, and the tests of INI reading and of Assign put the data
 * through a transfer between the two. A setting added to one needs its counterpart in the other.
 */
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_configuracoes_test {

namespace fs = std::filesystem;

namespace {

// Every test runs in a fresh installation folder (settings, key file, default folders).
class ConfiguracoesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = PastaTemporariaTeste();
        // The caller's values are kept before they are replaced, so TearDown can put them back for
        // later tests in the same process. TALVI_PROGRAM_DIR is removed so that a value from the
        // surroundings cannot influence a test.
        if (const char* v = std::getenv("TALVI_DIR")) talviDir_ = v;
        if (const char* v = std::getenv("TALVI_PROGRAM_DIR")) programDir_ = v;
        setenv("TALVI_DIR", base_.c_str(), 1);
        unsetenv("TALVI_PROGRAM_DIR");
    }
    void TearDown() override {
        Restaurar("TALVI_DIR", talviDir_);
        Restaurar("TALVI_PROGRAM_DIR", programDir_);
    }
    // Empty text stands for "was not set", so the variable is removed rather than set to an empty
    // value.
    static void Restaurar(const char* Nome, const std::string& Valor) {
        if (Valor.empty())
            unsetenv(Nome);
        else
            setenv(Nome, Valor.c_str(), 1);
    }
    std::string base_, talviDir_, programDir_;
};

// Supplies the model name that GetPath falls back on when the caller passes none, as the "modelo
// do componente" case expects.
class TComponenteCTeTeste : public TROZuDFe {
public:
    std::string GetNomeModeloDFe() override { return "CTe"; }
};

// A configuration of its own kind, as each document kind has.
class TGeralConfTeste : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    // A value the base class lacks, used to show that the derived object itself was created.
    int Extra = 7;
};

class TConfiguracoesTeste : public TConfiguracoes {
public:
    explicit TConfiguracoesTeste(TROZuComponent* AOwner) : TConfiguracoes(AOwner) {
        SessaoIni = "Teste";
        WebServices().ResourceName = "ROZuCTeServicos";
    }

protected:
    // A virtual call made inside the base constructor would not reach this override, so the parts
    // must be created after that constructor has run. The derived constructor can use
    // WebServices() because the base is complete by then.
    std::unique_ptr<TGeralConf> InstanciarGeral() override { return std::make_unique<TGeralConfTeste>(*this); }
};

TEST_F(ConfiguracoesTest, FreshConfigurationHoldsTheDefaults) {
    TConfiguracoes c;
    EXPECT_EQ(c.Geral().SSLLib(), libNone);
    EXPECT_EQ(c.Geral().FormaEmissao, teNormal);
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 1);
    EXPECT_TRUE(c.Geral().Salvar);
    EXPECT_FALSE(c.Geral().IdentarXML);
    EXPECT_EQ(c.Geral().FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    EXPECT_EQ(c.WebServices().UF(), "SP");
    EXPECT_EQ(c.WebServices().UFCodigo(), 35);
    EXPECT_EQ(c.WebServices().Ambiente, taHomologacao);
    // This code is separate from the ordinal kept in the INI: the round trip below stores
    // taProducao as 0, while here taHomologacao gives 2.
    EXPECT_EQ(c.WebServices().AmbienteCodigo(), 2);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000);
    EXPECT_EQ(c.WebServices().TimeOut(), 5000);
    EXPECT_EQ(c.WebServices().QuebradeLinha, "|");
    EXPECT_EQ(c.WebServices().ResourceName, "ROZuServicos");
    EXPECT_TRUE(c.Certificados().VerificarValidade);
    EXPECT_TRUE(c.Arquivos().Salvar);
    // Without an owner the folders have no default.
    EXPECT_EQ(c.Arquivos().PathSalvar(), "");
    EXPECT_EQ(c.Arquivos().PathSchemas(), "");
}

// Setters answer a bad value without throwing. Depending on the setting, the result is a corrected
// value or the one already held, and the tables below give the limits.
TEST_F(ConfiguracoesTest, SettersCorrectOrIgnoreValues) {
    TConfiguracoes c;
    TWebServicesConf& ws = c.WebServices();
    struct {
        // Both limits are inclusive: 1 attempt and an interval of 1000 are taken as given, while 0
        // attempts read as 5 and an interval of 999 reads as 1000.
        int pedido, esperado;
    } tentativas[] = {{0, 5}, {-3, 5}, {1, 1}, {9, 9}},
      intervalos[] = {{200, 1000}, {0, 1000}, {999, 1000}, {1000, 1000}, {2500, 2500}};
    for (auto t : tentativas) {
        ws.SetTentativas(t.pedido);
        EXPECT_EQ(ws.Tentativas(), t.esperado) << t.pedido;
    }
    for (auto t : intervalos) {
        ws.SetIntervaloTentativas(t.pedido);
        EXPECT_EQ(ws.IntervaloTentativas(), t.esperado) << t.pedido;
    }

    // A state outside the table (lower case included) leaves both values as they were.
    struct {
        const char* uf;
        const char* ufEsperada;
        int codigo;
    } ufs[] = {{"sp", "SP", 35}, {"XX", "SP", 35}, {"EX", "SP", 35}, {"", "SP", 35},
               {"RS", "RS", 43}, {"rs", "RS", 43}, {"AC", "AC", 12}};
    // The rows share one object, so their order matters: XX, EX and the empty text read SP because
    // SP was held before them. Placed after the RS row, they would have to expect RS and 43. Lower
    // case is accepted and read back in capitals.
    for (auto u : ufs) {
        ws.SetUF(u.uf);
        EXPECT_EQ(ws.UF(), u.ufEsperada) << u.uf;
        EXPECT_EQ(ws.UFCodigo(), u.codigo) << u.uf;
    }

    // An alert format naming none of the fields reads as the default.
    struct {
        const char* formato;
        const char* lido;
    } formatos[] = {{"x", TGeralConf::FormatoAlertaPadrao},
                    {"", TGeralConf::FormatoAlertaPadrao},
                    {"%MSG%", "%MSG%"},
                    {"Campo %TAG%: erro", "Campo %TAG%: erro"}};
    for (auto f : formatos) {
        // One known field is enough to keep a format: "%MSG%" alone stays, while "x" reads as the
        // default.
        c.Geral().SetFormatoAlerta(f.formato);
        EXPECT_EQ(c.Geral().FormatoAlerta(), f.lido) << f.formato;
    }

    TCertificadosConf& cert = c.Certificados();
    cert.SetNumeroSerie(" 0a 1b 2c ");
    EXPECT_EQ(cert.NumeroSerie(), "0A1B2C");

    TArquivosConf& arq = c.Arquivos();
    // Day folders sit inside month folders, so switching days on switches months on, and switching
    // months off takes days with it. That link is why these two go through setters while the other
    // separation flags are plain fields.
    arq.SetSepararPorDia(true);
    EXPECT_TRUE(arq.SepararPorMes());
    arq.SetSepararPorMes(false);
    EXPECT_FALSE(arq.SepararPorDia());
}

TEST_F(ConfiguracoesTest, LibraryPresetsAndCustomKinds) {
    TConfiguracoes c;
    TGeralConf& g = c.Geral();
    struct {
        TSSLLib lib;
        TSSLCryptLib crypt;
        TSSLHttpLib http;
        TSSLXmlSignLib sign;
    } presets[] = {{libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
                   {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
                   {libCapicomSoapHttp, cryCapicom, httpIndy, xsMsXmlCapicom},
                   {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
                   {libNone, cryNone, httpNone, xsNone}};
    // Choosing a preset sets all three kinds, and reading SSLLib back must find the same preset
    // from them. This works because no two rows share the same three kinds.
    for (auto p : presets) {
        g.SetSSLLib(p.lib);
        EXPECT_EQ(g.SSLCryptLib(), p.crypt) << p.lib;
        EXPECT_EQ(g.SSLHttpLib(), p.http) << p.lib;
        EXPECT_EQ(g.SSLXmlSignLib(), p.sign) << p.lib;
        EXPECT_EQ(g.SSLLib(), p.lib);
    }
    g.SetSSLLib(libWinCrypt);
    // The WinCrypt preset pairs with httpWinHttp. With httpWinINet the three kinds match no
    // preset, so the library reads as libCustom without anyone having set it.
    g.SetSSLHttpLib(httpWinINet);
    EXPECT_EQ(g.SSLLib(), libCustom);
    g.SetSSLLib(libCustom);  // keeps the kinds
    EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(g.SSLHttpLib(), httpWinINet);
    // Setting the kinds one by one finds the preset they make.
    g.SetSSLXmlSignLib(xsMsXml);
    g.SetSSLCryptLib(cryOpenSSL);
    g.SetSSLHttpLib(httpOpenSSL);
    // Two of the three OpenSSL kinds are in place, but xsMsXml still matches no preset. The next
    // call completes the set, and SSLLib changes although SetSSLLib was not called.
    EXPECT_EQ(g.SSLLib(), libCustom);
    g.SetSSLXmlSignLib(xsLibXml2);
    EXPECT_EQ(g.SSLLib(), libOpenSSL);
}

TEST_F(ConfiguracoesTest, OwnerMustBeADocumentComponent) {
    // A mail component is accepted by the constructor's parameter type, so the wrong owner is
    // found at run time and reported by an exception.
    TROZuMail mail;
    EXPECT_EQ(MensagemDe([&] { TConfiguracoes c(&mail); }), "Owner de TConfiguracoes deve ser do tipo TROZuDFe");
    TROZuDFe dfe;
    // The second argument becomes SessaoIni, the INI section for the component's own settings.
    TConfiguracoes c(&dfe, "CTe");
    EXPECT_EQ(c.Owner(), &dfe);
    EXPECT_EQ(c.SessaoIni, "CTe");
}

// Every value is set through the configuration and read from the facade. The serial number arrives
// already normalized, without spaces and in capitals.
TEST_F(ConfiguracoesTest, SettersKeepTheFacadeInStep) {
    TROZuDFe dfe;
    TConfiguracoes& c = dfe.Configuracoes();
    c.WebServices().SetTimeOut(9000);
    c.WebServices().SetTimeOutPorThread(true);
    c.WebServices().SetProxyHost("proxy.test");
    c.WebServices().SetProxyPort("3128");
    c.WebServices().SetProxyUser("usuario");
    c.WebServices().SetProxyPass("Senha-Proxy");
    c.WebServices().SetSSLType(LT_TLSv1_2);
    c.WebServices().SetArquivosCA({"/etc/icp-brasil/ac-raiz.pem"});
    c.Certificados().SetNumeroSerie(" ab 12 cd ");
    c.Certificados().SetSenha("1234");
    c.Geral().SetSSLLib(libOpenSSL);

    TDFeSSL& ssl = dfe.SSL();
    EXPECT_EQ(ssl.TimeOut, 9000);
    EXPECT_TRUE(ssl.TimeOutPorThread);
    EXPECT_EQ(ssl.ProxyHost, "proxy.test");
    EXPECT_EQ(ssl.ProxyPort, "3128");
    EXPECT_EQ(ssl.ProxyUser, "usuario");
    EXPECT_EQ(ssl.ProxyPass, "Senha-Proxy");
    EXPECT_EQ(ssl.SSLType, LT_TLSv1_2);
    EXPECT_EQ(ssl.ArquivosCA, std::vector<std::string>{"/etc/icp-brasil/ac-raiz.pem"});
    EXPECT_EQ(ssl.NumeroSerie(), "AB12CD");
    EXPECT_EQ(ssl.Senha(), "1234");
    EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(ssl.SSLHttpLib(), httpOpenSSL);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);

    // The PFX file set last wins in the facade; the configuration keeps what it was given.
    c.Certificados().SetArquivoPFX(base_ + "/a1.pfx");
    EXPECT_EQ(ssl.ArquivoPFX(), base_ + "/a1.pfx");
    // Choosing a file clears the serial number in the facade, so the two do not compete as
    // certificate sources. The password stays, because the file needs it.
    EXPECT_EQ(ssl.NumeroSerie(), "");
    EXPECT_EQ(c.Certificados().Senha(), "1234");
}

TEST_F(ConfiguracoesTest, FacadeAndConfigurationHoldOneSetOfSettings) {
    TROZuDFe dfe;
    TConfiguracoes& c = dfe.Configuracoes();
    TDFeSSL& ssl = dfe.SSL();
    // Set on the facade, read through the configuration (and so written to the INI).
    ssl.TimeOut = 7000;
    ssl.ProxyHost = "proxy.test";
    ssl.ArquivosCA = {"/etc/icp-brasil/ac-raiz.pem"};
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetSenha("Senha-Ação");
    EXPECT_EQ(c.WebServices().TimeOut(), 7000);
    EXPECT_EQ(c.WebServices().ProxyHost(), "proxy.test");
    EXPECT_EQ(c.WebServices().ArquivosCA(), std::vector<std::string>{"/etc/icp-brasil/ac-raiz.pem"});
    EXPECT_EQ(c.Geral().SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(c.Certificados().Senha(), "Senha-Ação");
    // The file is written from the same values the facade holds, so a proxy host set on the facade
    // reaches the INI without passing through a configuration setter.
    TMemIniFile ini;
    c.GravarIni(ini);
    EXPECT_EQ(ini.ReadString("Proxy", "Servidor", ""), "proxy.test");

    // A password changed through the configuration unloads the facade's certificate; the same one does not.
    c.Geral().SetSSLCryptLib(cryOpenSSL);
    // The crypto kind, the file and the password must all be in place before CarregarCertificado
    // is called.
    c.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    c.Certificados().SetSenha(SenhaCertificadoTeste);
    ssl.CarregarCertificado();
    // Setting the same password again must not count as a change; otherwise rewriting unchanged
    // settings would drop a loaded certificate.
    c.Certificados().SetSenha(SenhaCertificadoTeste);
    EXPECT_TRUE(ssl.CertificadoLido());
    c.Certificados().SetSenha("outra");
    EXPECT_FALSE(ssl.CertificadoLido());

    // Loading puts the file's bytes in the facade's source; the configuration keeps the file it was given.
    c.Certificados().SetSenha(SenhaCertificadoTeste);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.ArquivoPFX(), "");
    EXPECT_EQ(c.Certificados().ArquivoPFX(), CertificadoTeste("a1.pfx"));
    // GravarIni writes both ArquivoPFX and DadosPFX. Since loading leaves DadosPFX empty here, a
    // later save stores the file's name and not the contents of the certificate.
    EXPECT_EQ(c.Certificados().DadosPFX(), "");
}

TEST_F(ConfiguracoesTest, DerivedConfigurationMakesItsOwnParts) {
    TROZuDFe dfe;
    TConfiguracoesTeste c(&dfe);
    // The cast succeeds just when Geral() came from the overridden InstanciarGeral.
    auto* geral = dynamic_cast<TGeralConfTeste*>(&c.Geral());
    ASSERT_NE(geral, nullptr);
    EXPECT_EQ(geral->Extra, 7);
    EXPECT_EQ(c.WebServices().ResourceName, "ROZuCTeServicos");
    // The default services file takes its name from ResourceName, so the name set in the derived
    // constructor shows up in this path.
    EXPECT_EQ(c.Arquivos().IniServicos(), base_ + "/ROZuCTeServicos.ini");
}

TEST_F(ConfiguracoesTest, FoldersDefaultUnderTheInstallation) {
    // The owner makes the difference: a configuration without one reads these save and schema
    // folders as empty.
    TROZuDFe dfe;
    TArquivosConf& arq = dfe.Configuracoes().Arquivos();
    EXPECT_EQ(arq.PathSalvar(), base_ + "/Docs/");
    EXPECT_EQ(arq.PathSchemas(), base_ + "/Schemas/");
    EXPECT_EQ(arq.IniServicos(), base_ + "/ROZuServicos.ini");
    // The surrounding spaces go and a closing slash is added, so callers can append a file name
    // directly.
    arq.SetPathSalvar("  /dados/xml ");
    EXPECT_EQ(arq.PathSalvar(), "/dados/xml/");
}

// Gives every setting a value other than its default.
void PreencherTudo(TConfiguracoes& c) {
    // Sets the three kinds at once; ConferirTudo checks each of them as well as the preset.
    c.Geral().SetSSLLib(libOpenSSL);
    c.Geral().FormaEmissao = teSVCRS;
    c.Geral().Salvar = false;
    c.Geral().ExibirErroSchema = false;
    c.Geral().SetFormatoAlerta("%TAG% - %MSG%");
    c.Geral().RetirarAcentos = false;
    c.Geral().RetirarEspacos = false;
    c.Geral().IdentarXML = true;
    c.Geral().ValidarDigest = false;

    TWebServicesConf& ws = c.WebServices();
    ws.SetUF("MG");
    ws.TimeZoneConf.SetModoDeteccao(tzManual);
    ws.TimeZoneConf.SetTimeZoneStr("-04:00");
    ws.SetProxyHost("proxy.test");
    ws.SetProxyPort("3128");
    ws.SetProxyUser("usuário");
    ws.SetProxyPass("Proxy-Ação-1");
    ws.Ambiente = taProducao;
    // Geral, WebServices and Arquivos each have a Salvar of their own. This one is true and the
    // other two false, so a mix-up between their INI keys would show.
    ws.Salvar = true;
    ws.SetTimeOut(12000);
    ws.SetTimeOutPorThread(true);
    ws.Visualizar = true;
    ws.AjustaAguardaConsultaRet = true;
    ws.AguardarConsultaRet = 3000;
    ws.SetIntervaloTentativas(4000);
    ws.SetTentativas(9);
    ws.SetSSLType(LT_TLSv1_2);
    ws.SetArquivosCA({"/etc/icp-brasil/ac-raiz.pem", "/etc/icp-brasil/cadeias"});
    ws.QuebradeLinha = ";";

    TCertificadosConf& cert = c.Certificados();
    // The configuration keeps address, file, data and serial number side by side. It is the facade
    // that lets the source set last win, so all four can be expected back.
    cert.SetURLPFX("https://certs.test/a1.pfx");
    cert.SetArquivoPFX("/certs/a1.pfx");
    // The length is given because the data holds a zero byte; built from the bare literal, the
    // string would end after two bytes.
    cert.SetDadosPFX(std::string("\x30\x82\x00\xFF", 4));
    cert.SetSenha("Senha-Cert-Ação");
    cert.SetNumeroSerie("0A1B");
    cert.VerificarValidade = false;

    TArquivosConf& arq = c.Arquivos();
    arq.SetPathSalvar("/dados/docs");
    arq.SetPathSchemas("/dados/schemas");
    arq.SetIniServicos("/dados/servicos.ini");
    arq.Salvar = false;
    arq.AdicionarLiteral = true;
    arq.SepararPorCNPJ = true;
    arq.SepararPorIE = true;
    arq.SepararPorModelo = true;
    arq.SepararPorAno = true;
    // Switches the month on too, which ConferirTudo expects although no line here sets it.
    arq.SetSepararPorDia(true);
    arq.DownloadDFe.PathDownload = "/dados/down";
    arq.DownloadDFe.SepararPorNome = true;

    c.RespTec().IdCSRT = 2;
    c.RespTec().CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
}

void ConferirTudo(const TConfiguracoes& c) {
    // The INI has no key for the preset. After a reading it is worked out from the three kinds, so
    // this line also checks that they fit together.
    EXPECT_EQ(c.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(c.Geral().SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(c.Geral().SSLHttpLib(), httpOpenSSL);
    EXPECT_EQ(c.Geral().SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(c.Geral().FormaEmissao, teSVCRS);
    EXPECT_FALSE(c.Geral().Salvar);
    EXPECT_FALSE(c.Geral().ExibirErroSchema);
    EXPECT_EQ(c.Geral().FormatoAlerta(), "%TAG% - %MSG%");
    EXPECT_FALSE(c.Geral().RetirarAcentos);
    EXPECT_FALSE(c.Geral().RetirarEspacos);
    EXPECT_TRUE(c.Geral().IdentarXML);
    EXPECT_FALSE(c.Geral().ValidarDigest);

    const TWebServicesConf& ws = c.WebServices();
    EXPECT_EQ(ws.UF(), "MG");
    // Nobody sets the code directly; it follows from the UF, here 31 for MG.
    EXPECT_EQ(ws.UFCodigo(), 31);
    EXPECT_EQ(ws.TimeZoneConf.GetModoDeteccao(), tzManual);
    EXPECT_EQ(ws.TimeZoneConf.GetTimeZoneStr(), "-04:00");
    EXPECT_EQ(ws.ProxyHost(), "proxy.test");
    EXPECT_EQ(ws.ProxyPort(), "3128");
    EXPECT_EQ(ws.ProxyUser(), "usuário");
    EXPECT_EQ(ws.ProxyPass(), "Proxy-Ação-1");
    EXPECT_EQ(ws.Ambiente, taProducao);
    EXPECT_TRUE(ws.Salvar);
    EXPECT_EQ(ws.TimeOut(), 12000);
    EXPECT_TRUE(ws.TimeOutPorThread());
    EXPECT_TRUE(ws.Visualizar);
    EXPECT_TRUE(ws.AjustaAguardaConsultaRet);
    EXPECT_EQ(ws.AguardarConsultaRet, 3000);
    EXPECT_EQ(ws.IntervaloTentativas(), 4000);
    EXPECT_EQ(ws.Tentativas(), 9);
    EXPECT_EQ(ws.SSLType(), LT_TLSv1_2);
    EXPECT_EQ(ws.ArquivosCA(), (std::vector<std::string>{"/etc/icp-brasil/ac-raiz.pem", "/etc/icp-brasil/cadeias"}));
    EXPECT_EQ(ws.QuebradeLinha, ";");

    const TCertificadosConf& cert = c.Certificados();
    EXPECT_EQ(cert.URLPFX(), "https://certs.test/a1.pfx");
    EXPECT_EQ(cert.ArquivoPFX(), "/certs/a1.pfx");
    EXPECT_EQ(cert.DadosPFX(), std::string("\x30\x82\x00\xFF", 4));
    EXPECT_EQ(cert.Senha(), "Senha-Cert-Ação");
    EXPECT_EQ(cert.NumeroSerie(), "0A1B");
    EXPECT_FALSE(cert.VerificarValidade);

    const TArquivosConf& arq = c.Arquivos();
    // The save and schema folders come back with a slash that PreencherTudo did not give.
    // PathDownload, a plain field, is expected exactly as it was assigned.
    EXPECT_EQ(arq.PathSalvar(), "/dados/docs/");
    EXPECT_EQ(arq.PathSchemas(), "/dados/schemas/");
    EXPECT_EQ(arq.IniServicos(), "/dados/servicos.ini");
    EXPECT_FALSE(arq.Salvar);
    EXPECT_TRUE(arq.AdicionarLiteral);
    EXPECT_TRUE(arq.SepararPorCNPJ);
    EXPECT_TRUE(arq.SepararPorIE);
    EXPECT_TRUE(arq.SepararPorModelo);
    EXPECT_TRUE(arq.SepararPorAno);
    EXPECT_TRUE(arq.SepararPorMes());
    EXPECT_TRUE(arq.SepararPorDia());
    EXPECT_EQ(arq.DownloadDFe.PathDownload, "/dados/down");
    EXPECT_TRUE(arq.DownloadDFe.SepararPorNome);

    EXPECT_EQ(c.RespTec().IdCSRT, 2);
    EXPECT_EQ(c.RespTec().CSRT, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
}

TEST_F(ConfiguracoesTest, IniRoundTripRestoresEveryValue) {
    // Runs once without a configured key and once with one, since the key takes part in how the
    // passwords are stored. Writer and reader must hold the same key, so it is set on both before
    // the INI is touched.
    for (const char* chave : {"", "Chave-Configurada"}) {
        SCOPED_TRACE(chave);
        // The key's length tells the files apart: config-0.ini and config-17.ini.
        const std::string arquivo = base_ + "/config-" + std::to_string(std::string(chave).size()) + ".ini";
        TConfiguracoes origem(nullptr, "CTe");
        origem.ChaveCryptINI = chave;
        PreencherTudo(origem);
        // With TIniFile the values are on disk as soon as GravarIni returns, and the reader below
        // opens the file at once. A TMemIniFile would need UpdateFile first.
        TIniFile ini(arquivo);
        origem.GravarIni(ini);

        TConfiguracoes lida(nullptr, "CTe");
        lida.ChaveCryptINI = chave;
        lida.LerIni(TMemIniFile(arquivo));
        ConferirTudo(lida);

        // Booleans as 1/0 and enumerations as ordinals, in the sections the settings have always used.
        TMemIniFile arq(arquivo);
        // Sections are listed in the order they were first written: shared settings, the
        // component's own section, then the proxy.
        EXPECT_EQ(arq.ReadSections(), (std::vector<std::string>{"DFe", "CTe", "Proxy"}));
        // These numbers are the positions of the enum values. Reordering an enum, or inserting a
        // value before the end, would change the meaning of files already saved.
        EXPECT_EQ(arq.ReadString("DFe", "SSLCryptLib", ""), "1");
        EXPECT_EQ(arq.ReadString("DFe", "SSLHttpLib", ""), "3");
        EXPECT_EQ(arq.ReadString("DFe", "SSLXmlSignLib", ""), "4");
        EXPECT_EQ(arq.ReadString("DFe", "UF", ""), "MG");
        EXPECT_EQ(arq.ReadString("DFe", "TimeZone.Modo", ""), "2");
        EXPECT_EQ(arq.ReadString("DFe", "TimeZone.Str", ""), "-04:00");
        // The PFX bytes are stored as Base64 because they include a zero byte and others that a
        // line of INI text cannot carry.
        EXPECT_EQ(arq.ReadString("DFe", "DadosPFX", ""), CodificarBase64(std::string("\x30\x82\x00\xFF", 4)));
        EXPECT_EQ(arq.ReadString("DFe", "VerificarValidade", ""), "0");
        EXPECT_EQ(arq.ReadString("CTe", "FormaEmissao", ""), std::to_string(static_cast<int>(teSVCRS)));
        EXPECT_EQ(arq.ReadString("CTe", "SalvarGer", ""), "0");
        EXPECT_EQ(arq.ReadString("CTe", "IdentarXML", ""), "1");
        EXPECT_EQ(arq.ReadString("CTe", "Ambiente", ""), "0");
        EXPECT_EQ(arq.ReadString("CTe", "SalvarWS", ""), "1");
        EXPECT_EQ(arq.ReadString("CTe", "SSLType", ""), "5");
        EXPECT_EQ(arq.ReadString("CTe", "Timeout", ""), "12000");
        EXPECT_EQ(arq.ReadString("CTe", "SepararPorDia", ""), "1");
        EXPECT_EQ(arq.ReadString("CTe", "Download.PathDownload", ""), "/dados/down");
        EXPECT_EQ(arq.ReadString("CTe", "IdCSRT", ""), "2");
        EXPECT_EQ(arq.ReadString("Proxy", "Servidor", ""), "proxy.test");

        // Neither password can be read from the file, in the clear or as Base64.
        const std::string texto = LerArquivoBytes(arquivo);
        // The CSRT is looked for as well, being the third secret in the settings. Base64 has its
        // own check because an older form stored the certificate password that way, which hides
        // nothing.
        for (const std::string senha : {"Senha-Cert-Ação", "Proxy-Ação-1", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"}) {
            EXPECT_EQ(texto.find(senha), std::string::npos) << senha;
            EXPECT_EQ(texto.find(CodificarBase64(senha)), std::string::npos) << senha;
        }
        EXPECT_TRUE(TROZuSegredo::Cifrado(arq.ReadString("DFe", "Senha", "")));
        EXPECT_TRUE(TROZuSegredo::Cifrado(arq.ReadString("Proxy", "Senha", "")));
        EXPECT_TRUE(TROZuSegredo::Cifrado(arq.ReadString("CTe", "CSRT", "")));
    }
}

// The settings hold the certificate with its key and the passwords: their file is its owner's alone, whichever
// part writes a secret into it, even when an older file was readable by others.
TEST_F(ConfiguracoesTest, SettingsFileIsReadableByItsOwnerOnly) {
    // Each case writes through a different part, because a part can be saved without the others
    // and must restrict the file by itself.
    struct Caso {
        const char* nome;
        std::function<void(TConfiguracoes&, TMemIniFile&)> gravar;
    } casos[] = {
        {"whole settings", [](TConfiguracoes& c, TMemIniFile& ini) { c.GravarIni(ini); }},
        {"certificate part", [](TConfiguracoes& c, TMemIniFile& ini) { c.Certificados().GravarIni(ini); }},
        {"web-services part", [](TConfiguracoes& c, TMemIniFile& ini) { c.WebServices().GravarIni(ini); }},
        {"technical responsible part", [](TConfiguracoes& c, TMemIniFile& ini) { c.RespTec().GravarIni(ini); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::string arquivo = base_ + "/" + caso.nome + ".ini";
        GravarArquivoAtomico(arquivo, "[DFe]\r\nUF=SP\r\n");
        // Proves the starting point: if the old file were already closed to others, the final
        // check could pass without anything having changed its permissions.
        ASSERT_EQ(std::filesystem::status(arquivo).permissions() & std::filesystem::perms::others_read,
                  std::filesystem::perms::others_read);
        TConfiguracoes c(nullptr, "CTe");
        // Fills in the passwords and the CSRT, so that every part has a secret to write.
        PreencherTudo(c);
        TMemIniFile ini(arquivo);
        caso.gravar(c, ini);
        // TMemIniFile keeps its changes in memory until this call, so the permissions can be
        // checked only afterwards.
        ini.UpdateFile();
        // Equality, not a mask: a single extra bit for the group or for others fails the test.
        EXPECT_EQ(std::filesystem::status(arquivo).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

TEST_F(ConfiguracoesTest, OlderPasswordFormsAreStillRead) {
    struct {
        const char* chave;
        std::string senhaCert, senhaProxy;
    } casos[] = {
        // Without a configured key: Base64 of the plain certificate password, the proxy's scrambled with its host.
        {"", CodificarBase64("1234"), CodificarBase64(Embaralhar("Proxy-9", "proxy.test"))},
        // With one: both scrambled with it.
        {"Chave", CodificarBase64(Embaralhar("1234", "Chave")), CodificarBase64(Embaralhar("Proxy-9", "Chave"))},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.chave);
        TMemIniFile ini;
        ini.WriteString("DFe", "Senha", caso.senhaCert);
        // The host belongs to the case: without a configured key, the proxy password was scrambled
        // with the host and cannot be recovered without it.
        ini.WriteString("Proxy", "Servidor", "proxy.test");
        ini.WriteString("Proxy", "Senha", caso.senhaProxy);
        TConfiguracoes c;
        // The key has to be set before LerIni, which decodes the passwords while reading.
        c.ChaveCryptINI = caso.chave;
        c.LerIni(ini);
        EXPECT_EQ(c.Certificados().Senha(), "1234");
        EXPECT_EQ(c.WebServices().ProxyPass(), "Proxy-9");
    }
}

TEST_F(ConfiguracoesTest, WithoutSectionOnlyTheSharedKeysAreWritten) {
    TConfiguracoes c;
    PreencherTudo(c);
    TMemIniFile ini;
    c.GravarIni(ini);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"DFe", "Proxy"}));
    // The list follows the order of writing, so a new shared key must be added here at its place.
    // Settings such as Ambiente are missing because they belong to the component's section, and
    // this configuration has none.
    EXPECT_EQ(ini.ReadSection("DFe"),
              (std::vector<std::string>{"SSLCryptLib", "SSLHttpLib", "SSLXmlSignLib", "UF", "TimeZone.Modo",
                                        "TimeZone.Str", "ArquivosCA", "URLPFX", "ArquivoPFX", "DadosPFX", "Senha",
                                        "NumeroSerie", "VerificarValidade"}));

    // Reading without a section leaves the component's own settings alone.
    TConfiguracoes lida;
    TMemIniFile comSecao;
    // 0 would mean production. Homologation remaining below shows that the CTe section was not
    // read.
    comSecao.WriteString("CTe", "Ambiente", "0");
    lida.LerIni(comSecao);
    EXPECT_EQ(lida.WebServices().Ambiente, taHomologacao);
}

TEST_F(ConfiguracoesTest, ReadingKeepsCurrentValuesAndRefusesBadOnes) {
    TConfiguracoes c(nullptr, "CTe");
    PreencherTudo(c);
    // A missing key leaves the current value alone, so reading an empty INI changes nothing.
    c.LerIni(TMemIniFile());  // nothing in it
    ConferirTudo(c);

    // One ordinal above the range, one below it, and a state that does not exist. The values
    // expected afterwards are those of PreencherTudo and not the class defaults, which shows that
    // a bad entry is skipped rather than reset.
    TMemIniFile ruim;
    ruim.WriteString("CTe", "Ambiente", "7");
    ruim.WriteString("DFe", "SSLCryptLib", "-1");
    ruim.WriteString("DFe", "UF", "ZZ");
    c.LerIni(ruim);
    EXPECT_EQ(c.WebServices().Ambiente, taProducao);
    EXPECT_EQ(c.Geral().SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(c.WebServices().UF(), "MG");

    TMemIniFile fuso;
    fuso.WriteString("DFe", "TimeZone.Modo", "2");
    fuso.WriteString("DFe", "TimeZone.Str", "3 horas");
    // A malformed offset is treated differently from the entries above: it raises an exception.
    // MensagemDe returns "(sem exceção)" when nothing was thrown, so any other text passes.
    EXPECT_NE(MensagemDe([&] { c.LerIni(fuso); }), "(sem exceção)");
}

TEST_F(ConfiguracoesTest, AssignCopiesEverything) {
    TConfiguracoes origem(nullptr, "CTe");
    PreencherTudo(origem);
    // The folder order and the service parameters are not covered by PreencherTudo, so they are
    // filled and checked separately.
    origem.Arquivos().OrdenacaoPath.New().Item = opIE;
    origem.Arquivos().OrdenacaoPath.New().Item = opData;
    origem.WebServices().Params.Add("[CTe_SP_H]");

    TROZuDFe dfe;
    TConfiguracoes& destino = dfe.Configuracoes();
    // An entry already in the destination. The count of 2 further down shows that Assign replaces
    // the list; appending would give 3.
    destino.Arquivos().OrdenacaoPath.New().Item = opCNPJ;
    destino.Assign(origem);
    ConferirTudo(destino);
    ASSERT_EQ(destino.Arquivos().OrdenacaoPath.Count(), 2);
    EXPECT_EQ(destino.Arquivos().OrdenacaoPath[0].Item, opIE);
    EXPECT_EQ(destino.Arquivos().OrdenacaoPath[1].GetDisplayName(), "Data");
    EXPECT_EQ(destino.WebServices().Params.Text(), "[CTe_SP_H]\r\n");
    // and through the setters, so the facade follows.
    EXPECT_EQ(dfe.SSL().TimeOut, 12000);
    // The source has no owner and therefore no component facade; these values reach the
    // destination's facade through the copy alone.
    EXPECT_EQ(dfe.SSL().Senha(), "Senha-Cert-Ação");
}

TEST_F(ConfiguracoesTest, GetPathBuildsAndCreatesTheFolders) {
    const TDateTime data = EncodeDate(2024, 3, 7);
    struct Caso {
        const char* nome;
        // Switches on the separations of the case after the save folder is set and before GetPath
        // is first called.
        std::function<void(TArquivosConf&)> ligar;
        std::string APath, ALiteral, CNPJ, IE, Modelo;
        std::string esperado;  // below the save folder
    } casos[] = {
        {"cnpj e mês",
         [](TArquivosConf& a) {
             // Without the year as a level of its own, the month folder carries it: 202403. The
             // CNPJ folder keeps the digits alone.
             a.SepararPorCNPJ = true;
             a.SetSepararPorMes(true);
         },
         "", "", "12.345.678/0001-95", "", "", "12345678000195/202403"},
        {"ano, mês e dia",
         [](TArquivosConf& a) {
             // With the year on, the same date is spread over three levels, 2024/03/07, and the
             // month shrinks to two digits.
             a.SepararPorAno = true;
             a.SetSepararPorDia(true);
         },
         "", "", "", "", "", "2024/03/07"},
        {"só o ano", [](TArquivosConf& a) { a.SepararPorAno = true; }, "", "", "", "", "", "2024"},
        {"ie, modelo e literal",
         [](TArquivosConf& a) {
             // The order without an explicit OrdenacaoPath is seen here: IE, then model, then the
             // literal at the end.
             a.SepararPorIE = true;
             a.SepararPorModelo = true;
             a.AdicionarLiteral = true;
         },
         "", "Inu", "", "110.042.490.114", "CTe", "110042490114/CTe/Inu"},
        {"modelo do componente", [](TArquivosConf& a) { a.SepararPorModelo = true; }, "", "", "", "", "", "CTe"},
        {"literal já no caminho", [](TArquivosConf& a) { a.AdicionarLiteral = true; }, "@/Down", "Down", "", "", "",
         "Down"},
        {"literal já no caminho com barra", [](TArquivosConf& a) { a.AdicionarLiteral = true; }, "@/Down/", "Down", "",
         "", "", "Down/"},
        {"nada ligado", [](TArquivosConf&) {}, "", "", "123", "", "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new component for each case, because the first GetPath fixes the folder order and
        // would carry one case's levels into the next.
        TComponenteCTeTeste dfe;
        TArquivosConf& arq = dfe.Configuracoes().Arquivos();
        const std::string pasta = base_ + "/" + caso.nome;
        arq.SetPathSalvar(pasta);
        caso.ligar(arq);
        // The "@" stands for the case's own folder, which is not known when the table is written:
        // "@/Down" becomes that folder followed by "/Down".
        const std::string aPath = caso.APath.empty() ? "" : pasta + caso.APath.substr(1);
        const std::string r = arq.GetPath(aPath, caso.ALiteral, caso.CNPJ, caso.IE, data, caso.Modelo);
        // With nothing switched on, esperado is empty and the save folder comes back with its
        // closing slash. A literal that already ends the given path is not added again, and a
        // slash after it is kept.
        EXPECT_EQ(r, pasta + "/" + caso.esperado);
        EXPECT_TRUE(fs::is_directory(r));
    }
}

TEST_F(ConfiguracoesTest, GetPathKeepsTheOrderOnceFilled) {
    TConfiguracoes c;
    TArquivosConf& arq = c.Arquivos();
    arq.SetPathSalvar(base_ + "/docs");
    arq.SepararPorCNPJ = true;
    // This first call fills the empty order from the flags that are on at that moment, here the
    // CNPJ alone.
    EXPECT_EQ(arq.GetPath("", "", "123", "", EncodeDate(2024, 1, 2)), base_ + "/docs/123");
    arq.SepararPorAno = true;  // the order is already fixed
    EXPECT_EQ(arq.GetPath("", "", "123", "", EncodeDate(2024, 1, 2)), base_ + "/docs/123");

    TConfiguracoes ordenada;
    TArquivosConf& o = ordenada.Arquivos();
    o.SetPathSalvar(base_ + "/ord");
    o.SepararPorAno = true;
    // An explicit order wins over the usual one: the date comes before the CNPJ. The date entry
    // follows its own flags, and with just the year on it gives 2023.
    o.OrdenacaoPath.New().Item = opData;
    o.OrdenacaoPath.New().Item = opCNPJ;
    EXPECT_EQ(o.GetPath("", "", "99", "", EncodeDate(2023, 12, 31)), base_ + "/ord/2023/99");
}

TEST_F(ConfiguracoesTest, DownloadFolders) {
    TConfiguracoes c;
    TArquivosConf& arq = c.Arquivos();
    arq.SetPathSalvar(base_ + "/docs");
    arq.AdicionarLiteral = true;
    // The name passed in is ignored while SepararPorNome is off; "Down" is the literal that
    // AdicionarLiteral lets in.
    EXPECT_EQ(arq.GetPathDownload("Transportes Ação", "", "", EncodeDate(2024, 5, 1)), base_ + "/docs/Down");
    // The call filled the empty download folder from the save folder, and later calls start from
    // it.
    EXPECT_EQ(arq.DownloadDFe.PathDownload, base_ + "/docs/");

    arq.DownloadDFe.SepararPorNome = true;
    // Spaces, accented letters, dots and slashes are dropped from the name, so "Ação/../x" shrinks
    // to "Aox". The name therefore stays one folder and cannot lead up to a parent through "..".
    EXPECT_EQ(arq.GetPathDownload("Transportes Ação/../x", ""), base_ + "/docs/TransportesAox/Down");
    const std::string evento = arq.GetPathDownloadEvento(teCancelamento, "", "");
    EXPECT_EQ(evento, base_ + "/docs/Evento/" + TpEventoToNome(teCancelamento));
    // The event folder is created by the call itself, as GetPath does with its folders.
    EXPECT_TRUE(fs::is_directory(evento));
}

TEST_F(ConfiguracoesTest, ServicesTextComesFromTheFileElseTheBuiltInTable) {
    TROZuDFe dfe;
    TWebServicesConf& ws = dfe.Configuracoes().WebServices();
    ws.ResourceName = "ROZuCTeServicos";
    ws.LerParams();  // no file at the default name: the built-in table
    EXPECT_NE(ws.Params.IndexOf("[CTe_SVRS_H]"), -1);

    dfe.Configuracoes().Arquivos().SetIniServicos(ArquivoDadosTeste("dfe/servicos-local.ini"));
    ws.LerParams();
    EXPECT_NE(ws.Params.IndexOf("CTeStatusServico_3.00=https://127.0.0.1:8443/status"), -1);
    // The file replaces the built-in table as a whole and is not merged with it, so a section
    // missing from the file is missing from Params.
    EXPECT_EQ(ws.Params.IndexOf("[CTe_SVRS_H]"), -1);

    ws.ResourceName = "ROZuNaoExiste";
    // Now neither source exists: the file is absent and no built-in table has this name. The error
    // names the resource, which is the last place looked in.
    dfe.Configuracoes().Arquivos().SetIniServicos(base_ + "/nao-existe.ini");
    EXPECT_EQ(MensagemDe([&] { ws.LerParams(); }), "Recurso não encontrado: ROZuNaoExiste");

    // A file named by the caller must exist; here there is no falling back to the built-in table,
    // and the message names the path.
    EXPECT_EQ(MensagemDe([&] { dfe.Configuracoes().LerParams(base_ + "/nao-existe.ini"); }),
              "Arquivo de Parâmetro não encontrado: " + base_ + "/nao-existe.ini");
}

}  // namespace

}  // namespace rozu_dfe_configuracoes_test
