// The taxpayer-registry query, made through the NF-e registry message.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/xml/XmlDeclaracao.h"

namespace cte {

TCTeConsultaCadastro::TCTeConsultaCadastro(TROZuCTe& AOwner) : TConsultaCadastroDFe<TCTeWebService>(AOwner) {
    HeaderElement.clear();
    BodyElement = "nfeDadosMsg";
    TCTeConsultaCadastro::Clear();
}

void TCTeConsultaCadastro::Clear() {
    TCTeWebService::Clear();
    Status = stCTeCadastro;
    Layout = LayCTeCadastro;
    ArqEnv = "ped-cad";
    ArqResp = "cad";
    LimparConsulta(FPConfiguracoesCTe.WebServices().UFCodigo());
}

// The lookup also gives the service and action the table names; DefinirServicoEAction keeps them for 3.00.
void TCTeConsultaCadastro::DefinirURL() {
    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    if (FUF.empty()) FUF = ws.UF();
    DefinirURLNaSecao(FPROZuCTe.GetNomeModeloDFe(), FUF, ws.Ambiente,
                      VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF));
}

void TCTeConsultaCadastro::DefinirServicoEAction() {
    const std::string wsdl = std::string(NamespaceConsCad) + "/wsdl/";
    if (FPConfiguracoesCTe.Geral().VersaoDF == ve300) {
        if (Servico.empty()) Servico = wsdl + "CadConsultaCadastro4";
        if (SoapAction.empty()) SoapAction = Servico + "/consultaCadastro";
        return;
    }
    Servico = wsdl + "CadConsultaCadastro2";
    SoapAction = Servico;
}

// Mato Grosso's registry reads the request of layout 3.00 inside a second, plain message element.
void TCTeConsultaCadastro::DefinirDadosMsg() {
    MontarPedido(FPConfiguracoesCTe.Geral().VersaoDF == ve300 && UFEhMatoGrosso(FUF));
}

// The base envelope without header, declared as the UTF-8 it is.
void TCTeConsultaCadastro::MontarEnvelopeSoap() {
    TCTeWebService::MontarEnvelopeSoap();
    EnvelopeSoap = DeclaracaoXMLUTF8 + EnvelopeSoap;
}

}  // namespace cte
