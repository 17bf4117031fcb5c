#include "fiscal/mdfe/pmdfeConsMDFeNaoEnc.h"

#include <utility>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMensagensCampos.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"

namespace mdfe {

namespace LConsNaoEnc = layout::consNaoEnc;

bool TConsMDFeNaoEnc::GerarXML() {
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, LConsNaoEnc::Grupo, NAME_SPACE_MDFE, Versao);
    Gerador.wCampo(LConsNaoEnc::tpAmb, TipoAmbienteToStr(tpAmb));
    // The schema fixes the service text with its accent: it is never folded, whatever the options say.
    const bool retirarAcentos = std::exchange(Gerador.Opcoes.RetirarAcentos, false);
    Gerador.wCampo(LConsNaoEnc::xServ, LConsNaoEnc::Servico);
    Gerador.Opcoes.RetirarAcentos = retirarAcentos;
    wCampoCNPJCPFAlfanumerico(Gerador, LConsNaoEnc::IdCNPJ, LConsNaoEnc::IdCPF, CNPJCPF);
    Fechar(Gerador, LConsNaoEnc::Grupo);
    return Gerador.ListaDeAlertas.Empty();
}

}  // namespace mdfe
