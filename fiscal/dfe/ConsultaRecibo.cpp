#include "fiscal/dfe/ConsultaRecibo.h"

#include <algorithm>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"

namespace {

constexpr int IntervaloMinimo = 1000;  // ms

}  // namespace

void ConsultarEnquantoEmProcessamento(TROZuDFe& Dono, const TWebServicesConf& WebServices,
                                      const std::function<bool()>& Consultar) {
    Dono.Aguardar(WebServices.AguardarConsultaRet);
    const int intervalo = std::max(IntervaloMinimo, WebServices.IntervaloTentativas());
    int tentativas = 0;
    bool emProcessamento = Consultar();
    while (emProcessamento && WebServices.Tentativas() > tentativas) {
        ++tentativas;
        Dono.Aguardar(intervalo);
        emProcessamento = Consultar();
    }
}
