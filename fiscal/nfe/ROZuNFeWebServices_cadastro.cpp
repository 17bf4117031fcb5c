// The taxpayer-registry query of the NF-e.

#include "fiscal/nfe/ROZuNFeWebServices_cadastro.h"

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

TNFeConsultaCadastro::TNFeConsultaCadastro(TROZuNFe& AOwner) : TConsultaCadastroDFe<TNFeWebService>(AOwner) {
    TNFeConsultaCadastro::Clear();
}

void TNFeConsultaCadastro::Clear() {
    TNFeWebService::Clear();
    FStatus = stNFeCadastro;
    FLayout = LayNfeCadastro;
    ArqEnv = "ped-cad";
    ArqResp = "cad";
    LimparConsulta(FPConfiguracoesNFe.WebServices().UFCodigo());
}

bool TNFeConsultaCadastro::MensagemEnvolvida() const {
    return FPConfiguracoesNFe.Geral().VersaoDF == ve400 && !UFEhMatoGrosso(FUF);
}

void TNFeConsultaCadastro::PrepararServico() {
    TNFeWebService::PrepararServico();
    FBodyElementAnterior = BodyElement;
    if (MensagemEnvolvida()) BodyElement = "consultaCadastro";
}

// The registry of the taxpayer's state, whatever the emission form. The request's schema knows the states in
// capitals only.
void TNFeConsultaCadastro::DefinirURL() {
    FUF = UpperCase(Trim(FUF));
    if (FUF.empty()) FUF = FPConfiguracoesNFe.WebServices().UF();
    DefinirURLNoLocal(FPROZuNFe.GetNomeModeloDFe(), FUF);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
    if (FPConfiguracoesNFe.Geral().VersaoDF == ve400) {
        // The services table may name them; otherwise those of the 4.00 WSDL.
        if (Servico.empty()) Servico = ObterNameSpaceWSDL() + "CadConsultaCadastro4";
        if (SoapAction.empty()) SoapAction = Servico + "/consultaCadastro";
        return;
    }
    Servico = ObterNameSpaceWSDL() + "CadConsultaCadastro2";
    SoapAction = Servico;
}

void TNFeConsultaCadastro::DefinirDadosMsg() { MontarPedido(MensagemEnvolvida()); }

// The header of the layouts before 4.00 names the state asked, not the configured one.
std::string TNFeConsultaCadastro::MontarCUFSoap() {
    return "<cUF>" + std::to_string(SiglaParaCodigoUF(FUF)) + "</cUF>";
}

void TNFeConsultaCadastro::EncerrarServico() {
    TNFeWebService::EncerrarServico();
    if (!FBodyElementAnterior.empty()) BodyElement = FBodyElementAnterior;
}

}  // namespace nfe
