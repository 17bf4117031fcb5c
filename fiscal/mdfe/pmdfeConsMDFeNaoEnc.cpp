#include "fiscal/mdfe/pmdfeConsMDFeNaoEnc.h"

#include <utility>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMensagensCampos.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"

namespace mdfe {

namespace L = layout::consNaoEnc;

bool TConsMDFeNaoEnc::GerarXML() {
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, L::Grupo, NAME_SPACE_MDFE, Versao);
    Gerador.wCampo(L::tpAmb, TipoAmbienteToStr(tpAmb));
    // The schema fixes the service text with its accent: it is never folded, whatever the options say.
    const bool retirarAcentos = std::exchange(Gerador.Opcoes.RetirarAcentos, false);
    Gerador.wCampo(L::xServ, L::Servico);
    Gerador.Opcoes.RetirarAcentos = retirarAcentos;
    wCampoCNPJCPFAlfanumerico(Gerador, L::IdCNPJ, L::IdCPF, CNPJCPF);
    Fechar(Gerador, L::Grupo);
    return Gerador.ListaDeAlertas.Empty();
}

}  // namespace mdfe
