// The service-status call of the NF-e.

#include <cstdlib>

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

namespace {

// Asks the authority whether its service is running and reads the answer into the status fields;
// the call succeeds for cStat 107 alone. The service names follow the configured layout, state and
// emission form. The time received passes through CorrigirRelogioSVRS before it is kept. TDateTime
// counts in days, which makes one hour 1/24.
constexpr double UmaHora = 1.0 / 24;

long long MinutosInteirosEntre(TDateTime A, TDateTime B) {
    // The division drops the seconds: 50 min 59 s counts as 50, which the limit in
    // CorrigirRelogioSVRS still accepts, while 51 min does not.
    return std::llabs(DateTimeParaUnix(A) - DateTimeParaUnix(B)) / 60;
}

}  // namespace

TNFeStatusServico::TNFeStatusServico(TROZuNFe& AOwner) : TStatusServicoDFe(AOwner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear() {
    TNFeWebService::Clear();
    FStatus = stNFeStatusServico;
    FLayout = LayNfeStatusServico;
    ArqEnv = "ped-sta";
    ArqResp = "sta";
    LimparStatus();
}

void TNFeStatusServico::DefinirServicoEAction() {
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    if (geral.VersaoDF == ve400) {
        // The services table may name them; otherwise those of the 4.00 WSDL.
        if (Servico.empty()) Servico = ObterNameSpaceWSDL() + "NFeStatusServico4";
        if (SoapAction.empty()) SoapAction = Servico + "/nfeStatusServicoNF";
        return;
    }
    // Bahia kept the service of the older WSDL for the NF-e of 3.10 issued normally.
    if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF == ve310 &&
        geral.FormaEmissao == teNormal) {
        Servico = ObterNameSpaceWSDL() + "NfeStatusServico";
        SoapAction = Servico + "/NfeStatusServicoNF";
    } else {
        Servico = ObterNameSpaceWSDL() + "NfeStatusServico2";
        SoapAction = Servico;
    }
}

void TNFeStatusServico::DefinirDadosMsg() { MontarPedidoStatus(NAME_SPACE_NFE, "", true); }

TDateTime TNFeStatusServico::CorrigirRelogioSVRS(TDateTime Recebido) const {
    // The empty host needs its own test, because find with an empty text matches at position 0 of
    // every URL.
    if (Recebido == 0 || HostSVRS.empty() || URL.find(HostSVRS) == std::string::npos) return Recebido;
    if (MinutosInteirosEntre(Recebido, Now()) <= 50) return Recebido;
    if (HorarioVeraoUF(CodigoUFParaSigla(FcUF), Recebido)) return Recebido;
    return Recebido - UmaHora;
}

bool TNFeStatusServico::TratarResposta() {
    LerRetorno({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});

    LerCamposStatus("");
    // Works on FdhRecbto and FcUF, so it follows the reading of the fields.
    FdhRecbto = CorrigirRelogioSVRS(FdhRecbto);
    return FcStat == 107;
}

}  // namespace nfe
