#include "fiscal/nfe/pcnConsSitNFe.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace L = layout::consSit;

bool TConsSitNFe::GerarXML() {
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, L::Grupo, NAME_SPACE_NFE, Versao);
    Gerador.wCampo(L::tpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(L::xServ, L::Servico);
    Gerador.wCampo(L::chNFe, chNFe);
    Fechar(Gerador, L::Grupo);
    return Gerador.ListaDeAlertas.Empty();
}

std::string TConsSitNFe::ObterNomeArquivo() const { return SomenteDigitos(chNFe) + "-ped-sit.xml"; }

}  // namespace nfe
