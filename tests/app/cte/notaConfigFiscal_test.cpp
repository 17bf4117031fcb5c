#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "TestCertificates.h"
#include "app/base/ComponentesFiscais.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"

namespace {

struct TValor {
    const char* Controle;
    std::string Valor;
};

std::string LerIni() { return LerArquivoBytes(Tfrmnota::ArquivoConfiguracao()); }

void GravarIni(const std::string& Texto) { GravarArquivoTexto(Tfrmnota::ArquivoConfiguracao(), Texto); }

using Configuracao = JanelaConfiguracaoEmpresa;

// Without a settings file every control takes its default, and the company columns still override; a stored
// back-end that cannot work here (the Windows store) is read as the working one of its list.
TEST_F(Configuracao, SemArquivoPadroesEColunasDaEmpresa) {
    for (const auto& [campo, valor] :
         {std::pair{"SSLLib", "5"}, {"CryptLib", "3"}, {"HttpLib", "4"}, {"XmlSignLib", "4"}})
        DefinirEmpresa(campo, valor);
    ASSERT_FALSE(std::filesystem::exists(Tfrmnota::ArquivoConfiguracao()));
    J().LerConfiguracao();

    const TValor esperados[] = {
        {"cbSSLLib", "5"},
        {"cbCryptLib", "1"},
        {"cbHttpLib", "4"},
        {"cbXmlSignLib", "4"},
        {"edtCaminho", ""},
        {"edtSenha", ""},
        {"edtNumSerie", "1004"},
        {"cbxAtualizarXML", "1"},
        {"cbxExibirErroSchema", "1"},
        {"edtFormatoAlerta", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
        {"cbFormaEmissao", "0"},
        {"cbModeloDF", "0"},
        {"cbVersaoDF", "1"},  // the layout of the services tables
        {"cbxRetirarAcentos", "1"},
        {"ckSalvar", "1"},
        {"edtPathLogs", estacao_.Programa() + "/Logs"},
        {"edtPathSchemas", estacao_.Instalacao() + "/Schemas"},
        {"cbUF", "12"},
        {"rgTipoAmb", "0"},
        {"cbxVisualizar", "0"},
        {"cbxSalvarSOAP", "0"},
        {"cbxAjustarAut", "0"},
        {"edtAguardar", "0"},
        {"edtTentativas", "5"},
        {"edtIntervalo", "0"},
        {"seTimeOut", "5000"},
        {"cbSSLType", "0"},
        {"cbSSLTypemdfe", "0"},
        {"edtArquivosCA", ""},
        {"edtHost", ""},
        {"edtPort", ""},
        {"edtUser", ""},
        {"edtPassword", ""},
        {"chkTLS", "0"},
        {"chkSSL", "0"},
        {"cbbDefaultCharset", "27"},
        {"cbbIdeCharSet", "15"},
        {"chkrecebecopia", "0"},
        {"rgTipoDACTE", "0"},
        {"edtLogoMarca", ""},
        {"editcopias", ""},
    };
    for (const TValor& e : esperados) {
        SCOPED_TRACE(e.Controle);
        EXPECT_EQ(ValorControle(J(), e.Controle), e.Valor);
    }
    EXPECT_EQ(J().cbbDefaultCharset->currentText(), "UTF_8");
    EXPECT_EQ(J().cbbIdeCharSet->currentText(), "CP1252");
    EXPECT_EQ(J().cbUF->currentText(), "MG");
    EXPECT_EQ(J().numcopias, "1");
    EXPECT_EQ(J().ROZuCTeDACTeRL1().GetNumCopias(), 1);
    // Applied: production, portrait, the company's back-ends.
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().Ambiente, taProducao);
    EXPECT_EQ(J().ROZuCTeDACTeRL1().TipoDACTE, tiRetrato);
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Geral().SSLLib(), libCustom);
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Geral().SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Geral().SSLHttpLib(), httpIndy);
    EXPECT_TRUE(prompter_.Registro.empty());
}

// A fresh installation works without a choice: the settings file's defaults are the OpenSSL back-ends.
TEST_F(Configuracao, InstalacaoNovaUsaOpenSSL) {
    for (const char* campo : {"SSLLib", "CryptLib", "HttpLib", "XmlSignLib"}) DefinirEmpresa(campo, "");
    J().LerConfiguracao();
    const TGeralConf& geral = J().ROZuCTe1().Configuracoes().Geral();
    EXPECT_EQ(geral.SSLLib(), libOpenSSL);
    EXPECT_EQ(geral.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(geral.SSLHttpLib(), httpOpenSSL);
    EXPECT_EQ(geral.SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(J().ROZuCTe1().SSL().SSLCryptClass().ClassName(), "TDFeOpenSSLStore");
}

// Every setting written and read back by another window; neither password is in the file, which only its owner
// may read; the company row keeps the library choices and the serial number and stays in edit mode.
TEST_F(Configuracao, IdaEVoltaSemSenhasNoArquivo) {
    const std::string senhaCertificado = "Senha#Ação1", senhaEmail = "Correio@Ação2";
    const TValor valores[] = {
        {"cbSSLLib", "1"},
        {"cbCryptLib", "1"},
        {"cbHttpLib", "3"},
        {"cbXmlSignLib", "4"},
        {"edtCaminho", "/srv/certificado Ação.pfx"},
        {"edtSenha", senhaCertificado},
        {"edtNumSerie", "1007"},
        {"cbxAtualizarXML", "0"},
        {"cbxExibirErroSchema", "0"},
        {"edtFormatoAlerta", "%TAG% - %MSG% (Ação)"},
        {"cbFormaEmissao", "4"},
        {"cbModeloDF", "1"},
        {"cbVersaoDF", "1"},
        {"cbxRetirarAcentos", "0"},
        {"ckSalvar", "0"},
        {"edtPathLogs", "/srv/logs ação"},
        {"edtPathSchemas", "/srv/schemas"},
        {"rgTipoAmb", "1"},
        {"cbxVisualizar", "1"},
        {"cbxSalvarSOAP", "1"},
        {"cbxAjustarAut", "1"},
        {"edtAguardar", "5"},
        {"edtTentativas", "7"},
        {"edtIntervalo", "3"},
        {"seTimeOut", "12340"},
        {"cbSSLType", "5"},
        {"cbSSLTypemdfe", "6"},
        {"edtArquivosCA", "/etc/ca/icp.pem; /etc/ca/pasta"},
        {"edtHost", "smtp.empresa.test"},
        {"edtPort", "587"},
        {"edtUser", "fiscal@empresa.test"},
        {"edtPassword", senhaEmail},
        {"chkTLS", "1"},
        {"chkSSL", "1"},
        {"cbbDefaultCharset", "15"},
        {"cbbIdeCharSet", "27"},
        {"chkrecebecopia", "1"},
        {"rgTipoDACTE", "1"},
        {"edtLogoMarca", "/srv/logo ação.bmp"},
        {"editcopias", "2"},
    };
    for (const TValor& v : valores) DefinirControle(J(), v.Controle, v.Valor);
    J().cbUF->setCurrentText("SP");
    J().GravarConfiguracao();

    const std::string ini = LerIni();
    for (const std::string& senha : {senhaCertificado, senhaEmail}) {
        SCOPED_TRACE(senha);
        EXPECT_EQ(ini.find(senha), std::string::npos);
    }
    for (const char* linha : {"[Certificado]\r\nSSLLib=1\r\n", "NumSerie=1007\r\n", "UF=SP\r\n", "TimeOut=12340\r\n",
                              "From=fiscal@empresa.test\r\n", "FromName=EMPRESA\r\n", "Mensagem=\r\n",
                              "[numcopias]\r\nnumcopias=2\r\n", "Caminho=/srv/certificado Ação.pfx\r\n"}) {
        SCOPED_TRACE(linha);
        EXPECT_NE(ini.find(linha), std::string::npos) << ini;
    }
    struct stat estado {};
    ASSERT_EQ(stat(Tfrmnota::ArquivoConfiguracao().c_str(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 0777, 0600u);
    EXPECT_EQ(Empresa().State(), TDataSetState::dsEdit);
    const std::pair<const char*, const char*> colunas[] = {{"SSLLib", "1"},  {"CryptLib", "1"},
                                                           {"HttpLib", "3"}, {"XmlSignLib", "4"},
                                                           {"ssltype", "5"}, {"numeroserie", "1007"}};
    for (const auto& [coluna, valor] : colunas) {
        SCOPED_TRACE(coluna);
        EXPECT_EQ(ColunaGravada(coluna), valor);
    }

    Empresa().Cancel();
    NovaJanela().LerConfiguracao();
    for (const TValor& v : valores) {
        SCOPED_TRACE(v.Controle);
        EXPECT_EQ(ValorControle(J(), v.Controle), v.Valor);
    }
    EXPECT_EQ(J().cbUF->currentText(), "MG");  // from the company row, not from the file
    EXPECT_EQ(J().ROZuCTeDACTeRL1().GetNumCopias(), 2);
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Certificados().Senha(), senhaCertificado);
}

// A password kept in the clear by an older version is read as it is and stored encrypted by the next save.
TEST_F(Configuracao, SenhaAntigaEmClaroCifradaAoGravar) {
    GravarIni("[Certificado]\r\nSenha=Ação!antiga\r\n[Email]\r\nPass=Correio!antigo\r\n");
    J().LerConfiguracao();
    EXPECT_EQ(J().edtSenha->text(), "Ação!antiga");
    EXPECT_EQ(J().edtPassword->text(), "Correio!antigo");
    J().GravarConfiguracao();
    const std::string ini = LerIni();
    EXPECT_EQ(ini.find("antiga"), std::string::npos);
    EXPECT_EQ(ini.find("antigo"), std::string::npos);
    NovaJanela().LerConfiguracao();
    EXPECT_EQ(J().edtSenha->text(), "Ação!antiga");
    EXPECT_EQ(J().edtPassword->text(), "Correio!antigo");
}

// The company's SSL type wins over the file's.
TEST_F(Configuracao, TipoSSLDaEmpresaVence) {
    GravarIni("[WebService]\r\nSSLType=5\r\n");
    DefinirEmpresa("ssltype", "3");
    J().LerConfiguracao();
    EXPECT_EQ(J().cbSSLType->currentText(), "LT_TLSv1");
    EXPECT_EQ(J().ROZuCTe1().SSL().SSLType, LT_TLSv1);
}

// The state list follows the company's state without regard to case; the component takes only an exact one.
TEST_F(Configuracao, EstadoDaEmpresa) {
    DefinirEmpresa("Estado", "SP");
    J().LerConfiguracao();
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().UF(), "SP");
    DefinirEmpresa("Estado", "mg");
    J().LerConfiguracao();
    EXPECT_EQ(J().cbUF->currentText(), "MG");
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().UF(), "SP");
    DefinirEmpresa("Estado", "XX");
    J().LerConfiguracao();
    EXPECT_EQ(J().cbUF->currentIndex(), -1);
}

// The chooser of the start and of a company switch (each clears certificadoOferecido_) appears only when it
// helps: the company has no certificate and the store has one; never empty, never twice in one start. The answer
// is stored; a cancelled choice stores nothing.
TEST_F(Configuracao, EscolhaDoCertificadoSoQuandoAjuda) {
    DefinirEmpresa("numeroserie", "");
    const auto ler = [&](int Vezes) {
        J().certificadoOferecido_ = false;
        for (int i = 0; i < Vezes; ++i) J().LerConfiguracao();
    };
    {
        TSeletorFalso vazio("");
        ler(2);
        EXPECT_EQ(vazio.chamadas, 0);  // an empty store is not offered
    }
    const std::string serie =
        TPastaCertificados().Adicionar(LerArquivoBytes(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste);
    {
        TSeletorFalso cancelado("");
        ler(2);
        EXPECT_EQ(cancelado.chamadas, 1);
        EXPECT_EQ(J().edtNumSerie->text(), "");
        EXPECT_EQ(ColunaGravada("numeroserie"), "");
    }
    TSeletorFalso escolhido(serie);
    ler(2);
    EXPECT_EQ(escolhido.chamadas, 1);
    EXPECT_EQ(escolhido.mostrados, 1);
    EXPECT_EQ(J().edtNumSerie->text().toStdString(), serie);
    EXPECT_EQ(ColunaGravada("numeroserie"), serie);
    EXPECT_EQ(J().ROZuNFe1().SSL().CertCNPJ(), "12345678000195");
    ler(1);
    EXPECT_EQ(escolhido.chamadas, 1);  // configured now

    // A PFX file in the settings is a certificate configured too.
    DefinirEmpresa("numeroserie", "");
    GravarIni("[Certificado]\r\nCaminho=" + CertificadoTeste("a1.pfx") + "\r\n");
    ler(1);
    EXPECT_EQ(escolhido.chamadas, 1);
}

// A company column or copy count that is no whole number stops the reading at that step: the controls read
// before it keep their values and nothing is applied.
TEST_F(Configuracao, ValorQueNaoEInteiroParaALeitura) {
    GravarIni(
        "[Email]\r\nHost=smtp.empresa.test\r\n[WebService]\r\nTimeOut=12340\r\n[numcopias]\r\nnumcopias=dois\r\n");
    try {
        J().LerConfiguracao();
        FAIL() << "read a copy count that is no number";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'dois' não é um número inteiro válido");
    }
    EXPECT_EQ(J().edtHost->text(), "smtp.empresa.test");
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().TimeOut(), 8000);

    GravarIni("[Certificado]\r\nSSLLib=4\r\n");
    DefinirEmpresa("CryptLib", "x");
    EXPECT_THROW(J().LerConfiguracao(), EConvertError);
    EXPECT_EQ(J().edtNumSerie->text(), "1004");
}

// A file that cannot be written (its folder cannot be made: a file has that name) stops the save at its first
// key, before the company row.
TEST_F(Configuracao, ArquivoQueNaoPodeSerGravado) {
    GravarArquivoTexto(estacao_.Base() + "/arquivo", "x");
    setenv("TALVI_PROGRAM_DIR", (estacao_.Base() + "/arquivo/programa").c_str(), 1);
    J().edtNumSerie->setText("9999");
    EXPECT_THROW(J().GravarConfiguracao(), EInOutError);
    EXPECT_EQ(ColunaGravada("numeroserie"), "1004");
    EXPECT_EQ(Empresa().State(), TDataSetState::dsBrowse);
}

// The save button saves, reads back and shows the company's overrides.
TEST_F(Configuracao, BotaoSalvar) {
    J().edtHost->setText("smtp.empresa.test");
    J().edtNumSerie->setText("");
    TSeletorFalso seletor("");
    J().BitBtn10->click();
    EXPECT_EQ(seletor.chamadas, 0);  // the store is empty: nothing to offer
    EXPECT_EQ(J().edtHost->text(), "smtp.empresa.test");
    EXPECT_EQ(J().cbUF->currentText(), "MG");
    EXPECT_TRUE(prompter_.Registro.empty());
}

}  // namespace
