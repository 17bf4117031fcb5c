// The service-status call of the CT-e.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteProcCTe.h"

namespace cte {

TCTeStatusServico::TCTeStatusServico(TROZuCTe& AOwner) : TStatusServicoDFe(AOwner) { TCTeStatusServico::Clear(); }

void TCTeStatusServico::Clear() {
    // The inherited reset goes first, so that the status, layout and file suffixes below are the
    // ones that remain.
    TCTeWebService::Clear();
    Status = stCTeStatusServico;
    Layout = LayCTeStatusServico;
    ArqEnv = "ped-sta";
    ArqResp = "sta";
    LimparStatus();
}

void TCTeStatusServico::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CteStatusServico";
    SoapAction = Servico + "/cteStatusServicoCT";
}

void TCTeStatusServico::DefinirDadosMsg() { MontarPedidoStatus(NAME_SPACE_CTE, "Cte", false); }

bool TCTeStatusServico::TratarResposta() {
    // The fields can be read only once the result element has been extracted.
    LerRetorno("cteStatusServicoCTResult");

    LerCamposStatus("Cte");
    // Any reply other than 107 or 113 gives false, with its fields already read.
    return FcStat == 107 || FcStat == 113;
}

}  // namespace cte
