/*
 * Builds one TComponentesFiscais, changes nothing in it and reads back its defaults through the
 * CT-e and NF-e components, the DACTE report and the mail component. Settings common to both
 * document kinds are checked in a loop over their base class, those that differ come from a table
 * with one row per component, and the rest are read member by member. Links between components are
 * compared by address, so they must point at members of this same object. Runtime checks are all
 * EXPECT, so one wrong default does not hide the next.
 */
#include "app/base/ComponentesFiscais.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The settings the window's components carry before any stored setting is applied.
TEST(ComponentesFiscais, ComoColocadosNaJanela) {
    TComponentesFiscais c;

    const cte::TConfiguracoesCTe& confCTe = c.ROZuCTe1.Configuracoes();
    const nfe::TConfiguracoesNFe& confNFe = c.ROZuNFe1.Configuracoes();
    // A braced list in a range-for needs a single element type, hence both pointers are cast to
    // the shared base.
    for (const TConfiguracoes* conf :
         {static_cast<const TConfiguracoes*>(&confCTe), static_cast<const TConfiguracoes*>(&confNFe)}) {
        SCOPED_TRACE(conf == &confNFe ? "NF-e" : "CT-e");
        EXPECT_EQ(conf->Geral().SSLLib(), libOpenSSL);
        EXPECT_EQ(conf->Geral().SSLCryptLib(), cryOpenSSL);
        EXPECT_EQ(conf->Geral().SSLHttpLib(), httpOpenSSL);
        EXPECT_EQ(conf->Geral().SSLXmlSignLib(), xsLibXml2);
        EXPECT_EQ(conf->Geral().FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
        EXPECT_EQ(conf->WebServices().UF(), "MG");
        // 31 is the IBGE code of MG, so this value and the UF above change together.
        EXPECT_EQ(conf->WebServices().UFCodigo(), 31);
        EXPECT_EQ(conf->WebServices().QuebradeLinha, "|");
        EXPECT_EQ(conf->RespTec().IdCSRT, 0);
    }

    // Rows are filled by position: swapping two neighbouring members of the same type still
    // compiles but checks the wrong setting. Conf is a reference, so the live component is read.
    struct Valores {
        const char* Componente;
        const TConfiguracoes& Conf;
        bool Visualizar;
        int Aguardar, Tentativas, Intervalo, TimeOut;
        bool Ajustar, SalvarWS;
        TpcnTipoAmbiente Ambiente;
        bool ValidarDigest, VerificarValidade;
    };
    // The two rows differ in every column, so a component carrying the other's defaults fails each
    // check.
    const Valores valores[] = {
        {"CT-e", confCTe, true, 0, 5, 2000, 8000, false, false, taHomologacao, true, true},
        {"NF-e", confNFe, false, 5000, 10, 3000, 10000, true, true, taProducao, false, false},
    };
    for (const Valores& v : valores) {
        SCOPED_TRACE(v.Componente);
        const TWebServicesConf& ws = v.Conf.WebServices();
        EXPECT_EQ(ws.Visualizar, v.Visualizar);
        EXPECT_EQ(ws.AguardarConsultaRet, v.Aguardar);
        EXPECT_EQ(ws.Tentativas(), v.Tentativas);
        EXPECT_EQ(ws.IntervaloTentativas(), v.Intervalo);
        EXPECT_EQ(ws.TimeOut(), v.TimeOut);
        EXPECT_EQ(ws.AjustaAguardaConsultaRet, v.Ajustar);
        EXPECT_EQ(ws.Salvar, v.SalvarWS);
        EXPECT_EQ(ws.Ambiente, v.Ambiente);
        EXPECT_EQ(v.Conf.Geral().ValidarDigest, v.ValidarDigest);
        EXPECT_EQ(v.Conf.Certificados().VerificarValidade, v.VerificarValidade);
    }
    // The SSL object has its own TimeOut, which must equal the web service value in the table
    // above.
    EXPECT_EQ(c.ROZuCTe1.SSL().TimeOut, 8000);
    EXPECT_EQ(c.ROZuNFe1.SSL().TimeOut, 10000);

    EXPECT_EQ(c.ROZuCTe1.DACTE(), &c.ROZuCTeDACTeRL1);
    EXPECT_EQ(c.ROZuCTeDACTeRL1.ROZuCTE(), &c.ROZuCTe1);
    // Compile-time check of the exact declared type; a derived class would not pass.
    static_assert(std::is_same_v<decltype(c.ROZuNFe1), nfe::TROZuNFe>);
    EXPECT_EQ(c.ROZuNFe1.MAIL(), &c.ROZuMail);
    EXPECT_EQ(c.ROZuNFe1.DANFE(), nullptr);
    EXPECT_TRUE(c.ROZuNFe1.Configuracoes().Geral().AtualizarXMLCancelado);
    EXPECT_EQ(c.ROZuNFe1.Configuracoes().Geral().VersaoQRCode, nfe::veqr000);
    EXPECT_EQ(c.ROZuCTe1.MAIL(), nullptr);

    const cte::TROZuCTeDACTeRL& dacte = c.ROZuCTeDACTeRL1;
    EXPECT_TRUE(dacte.MostraSetup);
    EXPECT_TRUE(dacte.PrintDialog);
    EXPECT_EQ(dacte.Sistema, "Talvi Soft House");
    EXPECT_EQ(dacte.MargemInferior, 8);
    EXPECT_EQ(dacte.MargemSuperior, 8);
    EXPECT_EQ(dacte.MargemEsquerda, 6);
    // Compared exactly, so the default must be the same double as the literal 5.1.
    EXPECT_EQ(dacte.MargemDireita, 5.1);
    EXPECT_EQ(dacte.ExpandeLogoMarcaConfig().Altura + dacte.ExpandeLogoMarcaConfig().Largura +
                  dacte.ExpandeLogoMarcaConfig().Topo + dacte.ExpandeLogoMarcaConfig().Esquerda,
              0);
    EXPECT_FALSE(dacte.ExpandeLogoMarcaConfig().Dimensionar);
    EXPECT_TRUE(dacte.ExpandeLogoMarcaConfig().Esticar);
    EXPECT_EQ(dacte.CasasDecimais().Formato, tdetInteger);
    EXPECT_EQ(dacte.CasasDecimais().GetqCom(), 2);
    EXPECT_EQ(dacte.CasasDecimais().GetvUnCom(), 2);
    EXPECT_EQ(dacte.CasasDecimais().MaskqCom, ",0.00");
    EXPECT_EQ(dacte.CasasDecimais().MaskvUnCom, ",0.00");
    EXPECT_EQ(dacte.TipoDACTE, tiRetrato);
    EXPECT_EQ(dacte.TamanhoPapel, tpA4);
    // A single true flag among the five fails this line.
    EXPECT_FALSE(dacte.ImprimirHoraSaida || dacte.Cancelada || dacte.ExibeResumoCanhoto || dacte.EPECEnviado ||
                 dacte.ImprimeDescPorc);

    const TROZuMail& mail = c.ROZuMail;
    EXPECT_EQ(mail.GetPort(), "465");
    EXPECT_TRUE(mail.SetSSL);
    EXPECT_TRUE(mail.SetTLS);
    EXPECT_TRUE(mail.UseThread);
    EXPECT_EQ(mail.GetAttempts(), 3);
    EXPECT_EQ(mail.DefaultCharset, TMimeChar::UTF_8);
    EXPECT_EQ(mail.IDECharset, TMimeChar::CP1252);
}

}  // namespace
