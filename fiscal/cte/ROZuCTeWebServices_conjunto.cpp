// The set of CT-e services and its composite sends.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/ROZuCTeWebServices_consulta.h"
#include "fiscal/cte/ROZuCTeWebServices_distribuicao.h"
#include "fiscal/cte/ROZuCTeWebServices_envio.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"

namespace cte {

TWebServices::TWebServices(TROZuCTe& AOwner)
    : FOwner(AOwner),
      FStatusServico(AOwner),
      FEnviar(AOwner, AOwner.Conhecimentos()),
      FRetorno(AOwner, AOwner.Conhecimentos()),
      FRecibo(AOwner, AOwner.Conhecimentos()),
      FConsulta(std::make_unique<TCTeConsulta>(AOwner, AOwner.Conhecimentos())),
      FInutilizacao(AOwner),
      FConsultaCadastro(AOwner),
      FEnvEvento(std::make_unique<TCTeEnvEvento>(AOwner, AOwner.EventoCTe())),
      FDistribuicaoDFe(std::make_unique<TDistribuicaoDFe>(AOwner)),
      FEnvioWebService(std::make_unique<TCTeEnvioWebService>(AOwner)) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(int64_t ALote, bool ASincrono) { return Envia(std::to_string(ALote), ASincrono); }

bool TWebServices::EnviaOS(int64_t ALote) { return EnviaOS(std::to_string(ALote)); }

bool TWebServices::Receber(const std::string& ALote) {
    FEnviar.Clear();
    FRetorno.Clear();
    FEnviar.SetLote(ALote);
    if (FEnviar.Executar()) return true;
    // A refusal the log hook handled ends the send here: there is nothing to poll.
    FOwner.GerarException(FEnviar.Msg);
    return false;
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
    FEnviar.Sincrono = ASincrono;
    if (!Receber(ALote)) return false;
    // The single-document modes come back with the protocol, applied during the reception.
    if (!FEnviar.PorLote()) return true;

    FRetorno.SetRecibo(FEnviar.Recibo());
    if (FRetorno.Executar()) return true;
    FOwner.GerarException(FRetorno.Msg);
    return false;
}

bool TWebServices::EnviaOS(const std::string& ALote) { return Receber(ALote); }

}  // namespace cte
