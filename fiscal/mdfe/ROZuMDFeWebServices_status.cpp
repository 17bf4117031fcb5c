// The service-status call of the MDF-e.

#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"

namespace mdfe {

TMDFeStatusServico::TMDFeStatusServico(TROZuMDFe& AOwner) : TStatusServicoDFe(AOwner, servicos::StatusServico) {
    TMDFeStatusServico::Clear();
}

void TMDFeStatusServico::Clear() {
    TMDFeWebService::Clear();
    LimparStatus();
}

void TMDFeStatusServico::DefinirDadosMsg() { MontarPedidoStatus(NAME_SPACE_MDFE, "MDFe", false); }

// The result rests on FcStat alone, tested after both readers have run: a reply that was read
// without trouble but carries another status than 107 still gives false.
bool TMDFeStatusServico::TratarResposta() {
    LerRetornoDoServico();

    LerCamposStatus("MDFe");
    return FcStat == 107;
}

}  // namespace mdfe
