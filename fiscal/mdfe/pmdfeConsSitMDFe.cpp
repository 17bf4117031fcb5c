/*
 * Builds the request that asks for the situation of one MDF-e, writing its fields in sequence and
 * judging the outcome by the alerts collected on the way.
 */
#include "fiscal/mdfe/pmdfeConsSitMDFe.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMensagensCampos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace mdfe {

namespace LConsSit = layout::consSit;

bool TConsSitMDFe::GerarXML() {
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, LConsSit::Grupo, NAME_SPACE_MDFE, Versao);
    Gerador.wCampo(LConsSit::tpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(LConsSit::xServ, LConsSit::Servico);
    Gerador.wCampoChave(LConsSit::chMDFe, chMDFe);
    if (!ChaveAcessoCorreta(chMDFe))
        Gerador.wAlerta(LConsSit::chMDFe.ID, LConsSit::chMDFe.TAG, "", LConsSit::AlertaChave);
    Fechar(Gerador, LConsSit::Grupo);
    // Alerts the writer itself recorded for a field count here as well as the key alert above.
    return Gerador.ListaDeAlertas.Empty();
}

}  // namespace mdfe
