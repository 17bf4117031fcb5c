/*
 * Writes the consReci request for one receipt number and derives the request's file name from the
 * same number.
 */
#include "fiscal/dfe/pcnConsReciDFe.h"

#include <utility>

#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr TCampoLayout CampoTpAmb{"BP03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
constexpr TCampoLayout CampoNRec{"BP04", "nRec", tcEsp, 15, 15, 1, "Numero do recibo"};

}  // namespace

TConsReciDFe::TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

bool TConsReciDFe::GerarXML() {
    ReiniciarGerador(Gerador);
    // With the suffix "CTe" this opens consReciCTe. The closing call must add the same suffix, or
    // the tags would not match.
    Gerador.wGrupo("consReci" + FtagGrupoMsg + " " + FNameSpace + " versao=\"" + FVersao + "\"");
    Gerador.wCampo(CampoTpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(CampoNRec, nRec);
    Gerador.wGrupo("/consReci" + FtagGrupoMsg);
    return Gerador.ListaDeAlertas.Empty();
}

// A receipt typed with separators still gives a plain file name.
std::string TConsReciDFe::ObterNomeArquivo() const { return SomenteDigitos(nRec) + "-ped-rec.xml"; }
