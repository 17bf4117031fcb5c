#include "fiscal/mdfe/pmdfeConsSitMDFe.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMensagensCampos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace mdfe {

namespace L = layout::consSit;

bool TConsSitMDFe::GerarXML() {
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, L::Grupo, NAME_SPACE_MDFE, Versao);
    Gerador.wCampo(L::tpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(L::xServ, L::Servico);
    Gerador.wCampo(L::chMDFe, chMDFe);
    if (!ChaveAcessoCorreta(chMDFe)) Gerador.wAlerta(L::chMDFe.ID, L::chMDFe.TAG, "", L::AlertaChave);
    Fechar(Gerador, L::Grupo);
    return Gerador.ListaDeAlertas.Empty();
}

}  // namespace mdfe
