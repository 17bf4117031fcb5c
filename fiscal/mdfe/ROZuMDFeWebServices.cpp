#include "fiscal/mdfe/ROZuMDFeWebServices.h"

#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "platform/rtl/Decimal.h"

namespace mdfe {

TMDFeWebService::TMDFeWebService(TROZuMDFe& AOwner, const TServicoMDFe& AServico)
    : TDFeWebService(AOwner), FPROZuMDFe(AOwner), FPConfiguracoesMDFe(AOwner.Configuracoes()), FServico(AServico) {
    HeaderElement = "mdfeCabecMsg";
    BodyElement = "mdfeDadosMsg";
    TMDFeWebService::Clear();
}

void TMDFeWebService::Clear() {
    TDFeWebService::Clear();
    FStatus = FServico.Status;
    Layout = FServico.Layout;
    ArqEnv = FServico.ArqEnv;
    ArqResp = FServico.ArqResp;
    FPDFeOwner.SSL().UseCertificateHTTP = true;
}

void TMDFeWebService::PrepararServico() {
    TDFeWebService::PrepararServico();
    FPROZuMDFe.SetStatus(FStatus);
}

void TMDFeWebService::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    double versao = 0;
    FPROZuMDFe.LerServicoDeParams(Layout, versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

void TMDFeWebService::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + FServico.Servico;
    SoapAction = Servico + FServico.Operacao;
}

void TMDFeWebService::EncerrarServico() { FPROZuMDFe.SetStatus(stMDFeIdle); }

std::string TMDFeWebService::GerarVersaoDadosSoap() {
    if (VersaoServico.empty()) VersaoServico = FPROZuMDFe.LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TMDFeWebService::LerRetornoDoServico() { LerRetorno(FServico.Retorno); }

// --- The set ---

TWebServices::TWebServices(TROZuMDFe& AOwner)
    : FOwner(AOwner),
      FStatusServico(AOwner),
      FConsulta(std::make_unique<TMDFeConsulta>(AOwner, AOwner.Manifestos())),
      FConsMDFeNaoEnc(AOwner) {}

TWebServices::~TWebServices() = default;

bool TWebServices::ConsultaMDFeNaoEnc(const std::string& ACNPJCPF) {
    FConsMDFeNaoEnc.CNPJCPF = ACNPJCPF;
    if (FConsMDFeNaoEnc.Executar()) return true;
    FOwner.GerarException(FConsMDFeNaoEnc.Msg);
    return false;
}

}  // namespace mdfe
