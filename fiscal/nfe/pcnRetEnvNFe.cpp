#include "fiscal/nfe/pcnRetEnvNFe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

namespace {

using namespace leitura;
namespace R = layout::retorno;

const Campo<TretEnvNFe> CamposRetorno[] = {
    Enu<&TretEnvNFe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Txt(R::verAplic, &TretEnvNFe::verAplic),
    Int(R::cStat, &TretEnvNFe::cStat),
    Txt(R::xMotivo, &TretEnvNFe::xMotivo),
    Int(R::cUF, &TretEnvNFe::cUF),
};

// Each the first of its tag anywhere in retEnviNFe: the receipt time is the reply's, nRec and tMed are infRec's.
const Campo<TInfREC> CamposRecibo[] = {
    Txt(R::nRec, &TInfREC::nRec),
    DtH(R::dhRecbto, &TInfREC::dhRecbto),
    Int(layout::retEnv::tMed, &TInfREC::tMed),
};

}  // namespace

bool TretEnvNFe::LerXml() {
    try {
        PrepararRetorno(Leitor);
        if (Leitor.rExtrai(1, layout::retEnv::Grupo).empty()) return false;
        versao = Leitor.rAtributo("versao", layout::retEnv::Grupo.TAG).ToString();
        LerCampos(Leitor, *this, CamposRetorno);
        LerCampos(Leitor, infRec, CamposRecibo);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace nfe
