/*
 * Builds the consSitCTe query in the order the layout needs: restart of the generator, root
 * element, environment, service word, access key, closing tag. Problems become alerts instead of
 * stopping the writing, and the result is simply whether the alert list ended empty.
 */
#include "fiscal/cte/pcteConsSitCTe.h"

#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr TCampoLayout CampoTpAmb{"EP03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
constexpr TCampoLayout CampoXServ{"EP04", "xServ", tcStr, 9, 9, 1, "Descrição do serviço"};
constexpr TCampoLayout CampoChCTe{"EP05", "chCTe", tcEsp, 44, 44, 1, "Chave do CTe"};

}  // namespace

bool TConsSitCTe::GerarXML() {
    ReiniciarGerador(Gerador);
    Gerador.wGrupo(std::string("consSitCTe xmlns=\"") + NAME_SPACE_CTE + "\" versao=\"" + Versao + "\"");
    Gerador.wCampo(CampoTpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(CampoXServ, "CONSULTAR");
    Gerador.wCampo(CampoChCTe, SomenteDigitos(chCTe));
    // The check receives chCTe as it was given, not the digits just written.
    if (!ChaveAcessoCorreta(chCTe)) Gerador.wAlerta(CampoChCTe.ID, CampoChCTe.TAG, "", "Chave do CTe inválida");
    Gerador.wGrupo("/consSitCTe");
    return Gerador.ListaDeAlertas.Empty();
}

}  // namespace cte
