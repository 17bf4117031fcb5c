#include "app/cte/registro/EventosCTe.h"

#include "fiscal/cte/pcteRetEnvEventoCTe.h"
#include "platform/rtl/TextUtil.h"

TDesfechoCancelamento DesfechoCancelamento(const cte::TRetEventoCTe& Retorno) {
    if (Retorno.retEvento.Empty()) return TDesfechoCancelamento::Recusado;
    const cte::TRetInfEvento& resultado = Retorno.retEvento[0].RetInfEvento;
    if (resultado.cStat == 135 || resultado.cStat == 136) return TDesfechoCancelamento::Registrado;
    if (UpperCase(resultado.xMotivo).find("DUPLICIDADE DE EVENTO") != std::string::npos)
        return TDesfechoCancelamento::JaCancelado;
    return TDesfechoCancelamento::Recusado;
}

std::string CNPJDaChave(const std::string& Chave) { return Chave.size() > 6 ? Chave.substr(6, 14) : std::string(); }
