/*
 * Sets the configuration window's controls, lets the window act, and compares what the CT-e, NF-e,
 * mail and printing components then hold with tables of expected values. Settings travel by two
 * roads: AplicarConfiguracao reads the controls in a fixed order and passes them to the
 * components, while a list's activated signal or a button's click acts at once. Within a test the
 * steps usually share one window, so a later step starts from what an earlier one left. Refusals
 * and notices are announced to prompter_ before the action that shows them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/RadioGroup.h"
#include "fiscal/dfe/BibliotecasDisponiveis.h"
#include "platform/rtl/Excecoes.h"

namespace {

using Aplicacao = JanelaConfiguracao;

// The receipt-polling edits: below 1000 seconds, from 1000 on milliseconds; an empty edit shows the component's
// value (as placed on the window: 5 tries, 2000 ms between them) and changes nothing.
TEST_F(Aplicacao, RetornoDeEnvio) {
    // Three groups per case: the texts typed, the values the component must hold, and the texts
    // the edits must show afterwards.
    struct Caso {
        const char *Aguardar, *Tentativas, *Intervalo;
        int AguardarMs, TentativasN, IntervaloMs;
        const char *EditAguardar, *EditTentativas, *EditIntervalo;
    };
    // "5" is below 1000 and gives 5 * 1000 = 5000 ms, "999" gives 999000, while "1500" stays 1500.
    // The interval follows the same rule ("2" gives 2000) but ends no lower than 1000 here, so "0"
    // gives 1000. Tries of "0" or "-3" end at 5.
    const Caso casos[] = {
        {"5", "", "", 5000, 5, 2000, "5", "5", "2000"},      {"1500", "7", "2", 1500, 7, 2000, "1500", "7", "2"},
        {"999", "0", "0", 999000, 5, 1000, "999", "0", "0"}, {"0", "-3", "1000", 0, 5, 1000, "0", "-3", "1000"},
        {"", "10", "2500", 0, 10, 2500, "0", "10", "2500"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Aguardar) + " / " + c.Tentativas + " / " + c.Intervalo);
        // Each case asks for its own window, because an empty edit is expected to bring back the
        // placed values and must not meet those an earlier case applied.
        Tfrmnota& j = NovaJanela();
        j.edtAguardar->setText(c.Aguardar);
        j.edtTentativas->setText(c.Tentativas);
        j.edtIntervalo->setText(c.Intervalo);
        j.AplicarConfiguracao();
        const TWebServicesConf& ws = j.ROZuCTe1().Configuracoes().WebServices();
        EXPECT_EQ(ws.AguardarConsultaRet, c.AguardarMs);
        EXPECT_EQ(ws.Tentativas(), c.TentativasN);
        EXPECT_EQ(ws.IntervaloTentativas(), c.IntervaloMs);
        // An empty edit is filled with the component's value, but a typed text stays as it is even
        // when the component took another value: "0" tries remain on screen while the component
        // holds 5.
        EXPECT_EQ(j.edtAguardar->text(), c.EditAguardar);
        EXPECT_EQ(j.edtTentativas->text(), c.EditTentativas);
        EXPECT_EQ(j.edtIntervalo->text(), c.EditIntervalo);
    }
}

// A wait that is no whole number stops the applying there: what comes before it is applied, nothing after it.
TEST_F(Aplicacao, TextoQueNaoEInteiroParaNoPasso) {
    // Every value set here differs from the one the component starts with, so the checks below can
    // tell an applied setting from an untouched one.
    J().cbxVisualizar->setChecked(false);
    J().edtAguardar->setText("abc");
    J().seTimeOut->setValue(12340);
    J().cbSSLType->setCurrentIndex(LT_TLSv1_2);
    J().rgTipoDACTE->SetItemIndex(1);
    try {
        J().AplicarConfiguracao();
        // FAIL returns from the test body, so the checks after the catch run only when the
        // conversion raised its error.
        FAIL() << "applied a wait that is no number";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' não é um número inteiro válido");
    }
    const cte::TROZuCTe& componente = J().ROZuCTe1();
    EXPECT_FALSE(componente.Configuracoes().WebServices().Visualizar);
    // These three keep the values from before the call: the time-out, the SSL type and the DACTE
    // kind are passed on after the wait.
    EXPECT_EQ(componente.Configuracoes().WebServices().TimeOut(), 8000);
    EXPECT_EQ(componente.SSL().SSLType, LT_all);
    EXPECT_EQ(J().ROZuCTeDACTeRL1().TipoDACTE, tiRetrato);
}

// The controls reach the CT-e component, its facade and its printing component.
TEST_F(Aplicacao, ControlesNoComponente) {
    struct Caso {
        int Ambiente, TipoDACTE;
        TpcnTipoAmbiente AmbienteEsperado;
        int CodigoAmbiente;
        TpcnTipoImpressao TipoEsperado;
    };
    // Item 0 is production (code 1) and item 1 is homologation (code 2). Without a selection (-1)
    // the environment falls back to production, whereas the DACTE kind becomes tiSemGeracao rather
    // than portrait.
    const Caso casos[] = {
        {1, 1, taHomologacao, 2, tiPaisagem},
        {0, 0, taProducao, 1, tiRetrato},
        {-1, -1, taProducao, 1, tiSemGeracao},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Ambiente);
        J().rgTipoAmb->SetItemIndex(c.Ambiente);
        J().rgTipoDACTE->SetItemIndex(c.TipoDACTE);
        J().AplicarConfiguracao();
        EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().Ambiente, c.AmbienteEsperado);
        EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().AmbienteCodigo(), c.CodigoAmbiente);
        EXPECT_EQ(J().ROZuCTeDACTeRL1().TipoDACTE, c.TipoEsperado);
    }

    J().edtCaminho->setText("/srv/certificado.pfx");
    // Accented letters here and in the texts below show that the conversion from the edit to the
    // component keeps them.
    J().edtSenha->setText("Ação#1");
    // The serial number is stored without blanks and in capitals: "ab 12 cd" becomes "AB12CD".
    J().edtNumSerie->setText("ab 12 cd");
    J().ckSalvar->setChecked(false);
    J().cbxExibirErroSchema->setChecked(false);
    J().cbxRetirarAcentos->setChecked(false);
    J().edtFormatoAlerta->setText("%TAG%: %MSG% (Ação)");
    // Enum values serve directly as list indices here, so the items of these lists must stay in
    // the order of their enums.
    J().cbFormaEmissao->setCurrentIndex(teFSDA);
    J().cbModeloDF->setCurrentIndex(cte::moCTeOS);
    J().cbVersaoDF->setCurrentIndex(cte::ve200);
    J().cbxSalvarSOAP->setChecked(true);
    J().cbxAjustarAut->setChecked(true);
    J().seTimeOut->setValue(12340);
    J().cbSSLType->setCurrentIndex(LT_TLSv1_2);
    // The list is split at ";", blanks around a path are cut and the empty item between the two
    // separators is dropped, which leaves two paths.
    J().edtArquivosCA->setText(" /etc/ca/icp.pem ;; /etc/ca/pasta ");
    J().edtLogoMarca->setText("/srv/logo ação.bmp");
    J().AplicarConfiguracao();

    cte::TROZuCTe& componente = J().ROZuCTe1();
    const cte::TConfiguracoesCTe& conf = componente.Configuracoes();
    EXPECT_EQ(conf.Certificados().ArquivoPFX(), "/srv/certificado.pfx");
    EXPECT_EQ(conf.Certificados().NumeroSerie(), "AB12CD");
    EXPECT_EQ(conf.Certificados().Senha(), "Ação#1");
    EXPECT_EQ(componente.SSL().NumeroSerie(), "AB12CD");  // set last, it is the source
    // Taking the serial number as the source empties the facade's file path, although the
    // configuration above still holds both.
    EXPECT_EQ(componente.SSL().ArquivoPFX(), "");
    EXPECT_FALSE(conf.Geral().Salvar);
    EXPECT_FALSE(conf.Geral().ExibirErroSchema);
    EXPECT_FALSE(conf.Geral().RetirarAcentos);
    EXPECT_EQ(conf.Geral().FormatoAlerta(), "%TAG%: %MSG% (Ação)");
    EXPECT_EQ(conf.Geral().FormaEmissao, teFSDA);
    EXPECT_EQ(conf.Geral().ModeloDF(), cte::moCTeOS);
    EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 67);
    EXPECT_EQ(conf.Geral().VersaoDF, cte::ve200);
    EXPECT_TRUE(conf.WebServices().Salvar);
    EXPECT_TRUE(conf.WebServices().AjustaAguardaConsultaRet);
    EXPECT_EQ(conf.WebServices().TimeOut(), 12340);
    // One edit feeds two places, the web-service settings and the facade, and they must agree.
    EXPECT_EQ(componente.SSL().TimeOut, 12340);
    EXPECT_EQ(componente.SSL().SSLType, LT_TLSv1_2);
    const std::vector<std::string> cas = {"/etc/ca/icp.pem", "/etc/ca/pasta"};
    EXPECT_EQ(conf.WebServices().ArquivosCA(), cas);
    // The same list of authorities must reach the NF-e and mail components too, not just the CT-e
    // one.
    EXPECT_EQ(J().ROZuNFe1().Configuracoes().WebServices().ArquivosCA(), cas);
    EXPECT_EQ(J().ROZuMail().ArquivosCA, cas);
    const cte::TROZuCTeDACTeRL& dacte = J().ROZuCTeDACTeRL1();
    EXPECT_EQ(dacte.Logo, "/srv/logo ação.bmp");
    // No control set above gives the paper size or the margins; the printing component must hold
    // these values after applying.
    EXPECT_EQ(dacte.TamanhoPapel, tpA4);
    EXPECT_EQ(dacte.MargemDireita, 7);
    EXPECT_EQ(dacte.MargemEsquerda, 7);
    EXPECT_EQ(dacte.MargemSuperior, 5);
    EXPECT_EQ(dacte.MargemInferior, 5);
}

// Lists without a selection pass nothing: the component keeps its back-ends, model and SSL type.
TEST_F(Aplicacao, ListaSemSelecaoNaoMudaOComponente) {
    // An index of -1 matches no enum value, so applying has to skip such a list instead of
    // converting its index.
    for (QComboBox* lista : {J().cbSSLLib, J().cbCryptLib, J().cbHttpLib, J().cbXmlSignLib, J().cbSSLType,
                             J().cbFormaEmissao, J().cbModeloDF, J().cbVersaoDF})
        lista->setCurrentIndex(-1);
    J().AplicarConfiguracao();
    const TGeralConf& geral = J().ROZuCTe1().Configuracoes().Geral();
    EXPECT_EQ(geral.SSLLib(), libOpenSSL);
    EXPECT_EQ(J().cbSSLLib->currentIndex(), libOpenSSL);  // the lists show what the component kept
    EXPECT_EQ(J().cbHttpLib->currentIndex(), httpOpenSSL);
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Geral().VersaoDF, cte::ve300);
}

// A library chosen by the user changes the NF-e component at once and the lists show what it ended with; the
// CT-e component changes only when the settings are applied. The SSL-type list serves only the HTTP back-ends
// that take it.
TEST_F(Aplicacao, BibliotecasEscolhidasPeloUsuario) {
    struct Passo {
        // A pointer to member lets the table name a list without a window at hand; it is bound to
        // J() inside the loop.
        QComboBox* Tfrmnota::*Lista;
        int Indice;
        std::string Erro;  // the refusal shown, or empty
        int SSLLib, CryptLib, HttpLib, XmlSignLib;
        bool TipoSSL;
    };
    // A kind that cannot work here is refused with its reason, and the working kind of its list takes its place.
    const Passo passos[] = {
        {&Tfrmnota::cbSSLLib, libOpenSSL, "", libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2, true},
        {&Tfrmnota::cbHttpLib, httpIndy, "", libCustom, cryOpenSSL, httpIndy, xsLibXml2, false},
        {&Tfrmnota::cbSSLLib, libWinCrypt, RecusaBiblioteca(libWinCrypt), libOpenSSL, cryOpenSSL, httpOpenSSL,
         xsLibXml2, true},
        {&Tfrmnota::cbHttpLib, httpWinINet, RecusaBiblioteca(httpWinINet), libOpenSSL, cryOpenSSL, httpOpenSSL,
         xsLibXml2, true},
        {&Tfrmnota::cbSSLLib, libCapicom, RecusaBiblioteca(libCapicom), libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2,
         true},
        {&Tfrmnota::cbCryptLib, cryNone, RecusaBiblioteca(cryNone), libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2,
         true},
        {&Tfrmnota::cbXmlSignLib, xsMsXml, RecusaBiblioteca(xsMsXml), libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2,
         true},
    };
    // The steps run in order on one window. Choosing httpIndy turns the SSL library into libCustom
    // and disables the SSL-type list; the refused libWinCrypt that follows must bring back
    // libOpenSSL together with httpOpenSSL, and enable that list again.
    for (const Passo& p : passos) {
        QComboBox* lista = J().*p.Lista;
        SCOPED_TRACE(lista->objectName().toStdString() + " " + lista->itemText(p.Indice).toStdString());
        if (!p.Erro.empty()) prompter_.EsperarErro(p.Erro);
        lista->setCurrentIndex(p.Indice);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it by hand to run the window's handler.
        lista->activated(p.Indice);
        const TGeralConf& nfe = J().ROZuNFe1().Configuracoes().Geral();
        EXPECT_EQ(nfe.SSLLib(), p.SSLLib);
        EXPECT_EQ(nfe.SSLCryptLib(), p.CryptLib);
        EXPECT_EQ(nfe.SSLHttpLib(), p.HttpLib);
        EXPECT_EQ(nfe.SSLXmlSignLib(), p.XmlSignLib);
        // The lists are compared with the same numbers as the component, so a refused choice must
        // also leave the list and not stay selected.
        const int indices[] = {J().cbSSLLib->currentIndex(), J().cbCryptLib->currentIndex(),
                               J().cbHttpLib->currentIndex(), J().cbXmlSignLib->currentIndex()};
        EXPECT_EQ(indices[0], p.SSLLib);
        EXPECT_EQ(indices[1], p.CryptLib);
        EXPECT_EQ(indices[2], p.HttpLib);
        EXPECT_EQ(indices[3], p.XmlSignLib);
        EXPECT_EQ(J().cbSSLType->isEnabled(), p.TipoSSL);
        // This holds even after the httpIndy step, when the NF-e component has libCustom, because
        // nothing was applied.
        EXPECT_EQ(J().ROZuCTe1().Configuracoes().Geral().SSLLib(), libOpenSSL);
    }
}

// Either SSL-type list sets the NF-e component's facade from the first one.
TEST_F(Aplicacao, TipoSSLEscolhidoPeloUsuario) {
    // The two lists differ on purpose: activating the second one must still give the first one's
    // LT_TLSv1_3, not the LT_TLSv1 just chosen.
    J().cbSSLType->setCurrentIndex(LT_TLSv1_3);
    J().cbSSLTypemdfe->setCurrentIndex(LT_TLSv1);
    J().cbSSLTypemdfe->activated(LT_TLSv1);
    EXPECT_EQ(J().ROZuNFe1().SSL().SSLType, LT_TLSv1_3);
    J().cbSSLType->setCurrentIndex(LT_TLSv1_2);
    J().cbSSLType->activated(LT_TLSv1_2);
    EXPECT_EQ(J().ROZuNFe1().SSL().SSLType, LT_TLSv1_2);
    // Neither choice was applied, so the CT-e facade keeps its starting type.
    EXPECT_EQ(J().ROZuCTe1().SSL().SSLType, LT_all);
}

// Both passwords show only masks; "Mostrar?" unmasks the mail password, and "SSL" and "TLS" re-apply it.
TEST_F(Aplicacao, MascaraDasSenhas) {
    // Five characters but seven bytes in UTF-8: five mask signs show that the mask counts
    // characters.
    J().edtSenha->setText("Ação1");
    J().edtPassword->setText("Ação2");
    EXPECT_EQ(J().edtSenha->displayText(), "*****");
    EXPECT_EQ(J().edtPassword->displayText(), "@@@@@");
    struct Clique {
        QCheckBox* Tfrmnota::*Caixa;
        const char* Mostrado;
    };
    // The order matters, since each click toggles its box: the first unmasks the mail password,
    // "SSL" and "TLS" must leave it readable, and the second click on "Mostrar?" masks it again.
    const Clique cliques[] = {{&Tfrmnota::chkMostraSenha, "Ação2"},
                              {&Tfrmnota::chkSSL, "Ação2"},
                              {&Tfrmnota::chkTLS, "Ação2"},
                              {&Tfrmnota::chkMostraSenha, "@@@@@"}};
    for (const Clique& c : cliques) {
        SCOPED_TRACE((J().*c.Caixa)->objectName().toStdString());
        (J().*c.Caixa)->click();
        EXPECT_EQ(J().edtPassword->displayText(), QString::fromUtf8(c.Mostrado));
        EXPECT_EQ(J().edtSenha->displayText(), "*****");
    }
    EXPECT_TRUE(J().chkSSL->isChecked());  // the two do not exclude each other
    EXPECT_TRUE(J().chkTLS->isChecked());
}

// The two Windows tools say why they do not apply here, and change nothing.
TEST_F(Aplicacao, FerramentasDoWindows) {
    // The notice appears while click() runs, so its full text has to be registered beforehand; the
    // same goes for the second tool.
    prompter_.EsperarMensagem(
        "As Opções da Internet do Windows não existem neste sistema. O proxy e as autoridades certificadoras (CA) "
        "dos servidores são informados nas configurações (WebService).");
    J().BitBtn58->click();
    prompter_.EsperarMensagem(
        "Reconfigurar ssl/tls não se aplica a este sistema: os certificados dos servidores são sempre verificados "
        "e as conexões usam TLS 1.2 ou posterior.");
    J().BitBtn66->click();
}

}  // namespace
