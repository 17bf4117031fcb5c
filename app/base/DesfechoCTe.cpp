#include "app/base/DesfechoCTe.h"

#include "fiscal/dfe/ROZuDFeCStat.h"
#include "platform/rtl/TextUtil.h"

TDesfechoCTe DesfechoCTe(int cStat, const std::string& Protocolo) {
    if (Trim(Protocolo).empty()) return TDesfechoCTe::Nenhum;
    if (cstat::Em(cStat, cstat::Confirmados)) return TDesfechoCTe::Autorizado;
    // The processed answers that are no authorization deny the use.
    if (cstat::Em(cStat, cstat::Processados)) return TDesfechoCTe::Denegado;
    return TDesfechoCTe::Nenhum;
}
