/*
 * Gives the mail sender, the two document components and the DACTE printing component their
 * starting settings. The constructor runs the shared preparation on each document component first
 * and then sets what is particular to it, so a later line wins over a shared value. It also links
 * members to each other by address, so the object has to stay where it was built.
 */
#include "app/base/ComponentesFiscais.h"

#include "fiscal/dfe/ROZuDFeConfiguracoes.h"

namespace {

// The values the two document components share as placed on the window.
void PrepararComponente(TConfiguracoes& Conf) {
    Conf.Geral().SetSSLLib(libOpenSSL);
    Conf.Geral().SetFormatoAlerta(TGeralConf::FormatoAlertaPadrao);
    Conf.WebServices().SetUF("MG");
    Conf.WebServices().QuebradeLinha = "|";
    Conf.RespTec().IdCSRT = 0;
}

}  // namespace

TComponentesFiscais::TComponentesFiscais() {
    ROZuMail.SetPort("465");
    ROZuMail.SetSSL = true;
    ROZuMail.SetTLS = true;
    ROZuMail.UseThread = true;
    ROZuMail.SetAttempts(3);
    ROZuMail.DefaultCharset = TMimeChar::UTF_8;
    ROZuMail.IDECharset = TMimeChar::CP1252;

    // A reference, not a copy: what is set through it lands in the component itself.
    cte::TConfiguracoesCTe& cte = ROZuCTe1.Configuracoes();
    PrepararComponente(cte);
    TWebServicesConf& wsCTe = cte.WebServices();
    wsCTe.Visualizar = true;
    wsCTe.AguardarConsultaRet = 0;
    wsCTe.SetIntervaloTentativas(2000);
    wsCTe.SetTimeOut(8000);
    // The printing component is declared after ROZuCTe1, but both are already constructed when
    // this body runs.
    ROZuCTe1.SetDACTE(&ROZuCTeDACTeRL1);

    ROZuCTeDACTeRL1.MostraSetup = true;
    ROZuCTeDACTeRL1.PrintDialog = true;
    ROZuCTeDACTeRL1.Sistema = Sistema;
    ROZuCTeDACTeRL1.MargemInferior = 8;
    ROZuCTeDACTeRL1.MargemSuperior = 8;
    ROZuCTeDACTeRL1.MargemEsquerda = 6;
    ROZuCTeDACTeRL1.MargemDireita = 5.1;
    TExpandeLogoMarcaConfig& logo = ROZuCTeDACTeRL1.ExpandeLogoMarcaConfig();
    logo.Altura = logo.Esquerda = logo.Topo = logo.Largura = 0;
    logo.Dimensionar = false;
    logo.Esticar = true;
    TCasasDecimais& casas = ROZuCTeDACTeRL1.CasasDecimais();
    casas.Formato = tdetInteger;
    // The decimal counts and the masks below are set separately and have to agree: two places in
    // both.
    casas.SetqCom(2);
    casas.SetvUnCom(2);
    casas.MaskqCom = ",0.00";
    casas.MaskvUnCom = ",0.00";
    ROZuCTeDACTeRL1.ImprimirHoraSaida = false;
    ROZuCTeDACTeRL1.TipoDACTE = tiRetrato;
    ROZuCTeDACTeRL1.TamanhoPapel = tpA4;
    ROZuCTeDACTeRL1.Cancelada = false;
    ROZuCTeDACTeRL1.ExibeResumoCanhoto = false;
    ROZuCTeDACTeRL1.EPECEnviado = false;
    ROZuCTeDACTeRL1.ImprimeDescPorc = false;

    ROZuNFe1.SetMAIL(&ROZuMail);
    nfe::TConfiguracoesNFe& nfe = ROZuNFe1.Configuracoes();
    PrepararComponente(nfe);
    nfe.Geral().ValidarDigest = false;
    nfe.Geral().AtualizarXMLCancelado = true;
    nfe.Geral().VersaoQRCode = nfe::veqr000;
    TWebServicesConf& wsNFe = nfe.WebServices();
    // The environment is named for the NF-e component alone; the CT-e one keeps what it was
    // constructed with.
    wsNFe.Ambiente = taProducao;
    wsNFe.AguardarConsultaRet = 5000;
    wsNFe.SetTentativas(10);
    wsNFe.SetIntervaloTentativas(3000);
    wsNFe.AjustaAguardaConsultaRet = true;
    wsNFe.Salvar = true;
    wsNFe.SetTimeOut(10000);
    nfe.Certificados().VerificarValidade = false;
}
