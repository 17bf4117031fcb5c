/*
 * Writes the situation query field by field from the layout's rows, so the checks that raise
 * alerts come from the layout rather than from code here.
 */
#include "fiscal/nfe/pcnConsSitNFe.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace LConsSit = layout::consSit;

bool TConsSitNFe::GerarXML() {
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, LConsSit::Grupo, NAME_SPACE_NFE, Versao);
    Gerador.wCampo(LConsSit::tpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(LConsSit::xServ, LConsSit::Servico);
    Gerador.wCampo(LConsSit::chNFe, chNFe);
    Fechar(Gerador, LConsSit::Grupo);
    return Gerador.ListaDeAlertas.Empty();
}

// Only the digits reach the file name: "NFe123" gives "123-ped-sit.xml", although GerarXML writes
// the key unchanged.
std::string TConsSitNFe::ObterNomeArquivo() const { return SomenteDigitos(chNFe) + "-ped-sit.xml"; }

}  // namespace nfe
