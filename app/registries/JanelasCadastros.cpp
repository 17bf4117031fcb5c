/*
 * Fills the window registry with one maker per window class of this family. A maker gets only the
 * owner; where the window needs a session, it finds the owner's and hands the constructor the
 * parts it asks for. Templates cover constructors of the same shape, and lambdas the rest. No
 * window is built at registration: the windows, and the picker roles some bring, come when a maker
 * runs.
 */
#include "app/registries/JanelasCadastros.h"

#include <memory>

#include "app/base/AjustesFiscaisJanela.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/registries/CONSSIN.h"
#include "app/registries/ConsultaIBGEPrograma.h"
#include "app/registries/EMPRESAS.h"
#include "app/registries/LOCREPPED.h"
#include "app/registries/REGISTROtransp.h"
#include "app/registries/REP.h"
#include "app/registries/TRANSPORTADORAS.h"
#include "app/registries/agenda.h"
#include "app/registries/clientes.h"
#include "app/registries/consclireceita.h"
#include "app/registries/constransibge.h"
#include "app/registries/ibge.h"
#include "app/registries/lercodigobarra.h"
#include "app/registries/noticias.h"
#include "app/registries/registro.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"
#include "fiscal/nfe/ROZuNFeWebServices_cadastro.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The CT-e component's extra authorities at the moment the browser asks.
std::function<std::vector<std::string>()> AutoridadesDaSessao(const TSessaoFiscal& Sessao) {
    return [&cte = Sessao.CTe] { return cte.Configuracoes().WebServices().ArquivosCA(); };
}

// The registry query of the session's NF-e component, with the certificate and the security back-ends the
// settings tab holds at the moment of asking; a session without the component cannot ask.
TConsultaCadastro ConsultaDaSessao(const TSessaoFiscal& Sessao) {
    // Holds its own copies of the component pointer and of the settings function, so it does not
    // depend on the Sessao object it was made from.
    return [nfe = Sessao.NFe, ajustes = Sessao.AjustesFiscais](const std::string& UF, const std::string& Documento) {
        // Refused when asked rather than when the function is made, so the lack of a component
        // does not stop the window from being created.
        if (!nfe) throw EROZuException("Consulta de cadastro indisponível: não há componente NF-e.");
        // Done before the call object is returned: the settings are read as the user asks, and the
        // returned call only does the query.
        if (ajustes) AplicarCertificadoEBibliotecas(ajustes(), nfe->Configuracoes(), nfe->SSL());
        // UF and Documento are copied in, since the call may run after the references given here
        // have ended.
        return TChamadaCadastro(
            [nfe, UF, Documento] { return ConsultarCadastro(nfe->WebServices().ConsultaCadastro(), UF, Documento); });
    };
}

// Classe must be the text openers ask for: the contact picker's CriarJanela("TFRMREP", ...) relies
// on the name registered below.
template <typename Janela>
void Registrar(const char* Classe) {
    RegistrarJanela(Classe, [](QWidget* Dono) -> QWidget* { return new Janela(SessaoDaJanela(Dono).Modulo, Dono); });
}

// The window made on the session of the owner the opener gives.
template <typename Janela>
void RegistrarNaSessao(const char* Classe) {
    RegistrarJanela(Classe, [](QWidget* Dono) -> QWidget* { return new Janela(SessaoDaJanela(Dono), Dono); });
}

// The window, and its role in the CT-e editor's pickers when the owner is the main window.
template <typename Janela, typename Papel, auto Seletor>
void RegistrarComPapel(const char* Classe) {
    RegistrarJanela(Classe, [](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        auto* janela = new Janela(sessao.Modulo, Dono);
        // A window made over some other window takes no role, so it cannot replace the one the
        // CT-e editor uses. With Seletor = &TSeletoresCte::Contato the role goes into
        // sessao.Seletores.Contato, and a role held there before is freed.
        if (Dono == &sessao.Janela) sessao.Seletores.*Seletor = std::make_unique<Papel>(janela);
        return janela;
    });
}

}  // namespace

void RegistrarJanelasCadastros() {
    RegistrarJanela("TFRMclientes", [](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        return new TFRMclientes(sessao.Modulo, sessao.CTe, sessao.ArquivoConfiguracao, Dono);
    });
    RegistrarJanela("Tfrmconsclireceita", [](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        return new Tfrmconsclireceita(sessao.Modulo, sessao.ArquivoConfiguracao, AutoridadesDaSessao(sessao), Dono);
    });
    RegistrarJanela("TFRMCONSSINt", [](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        return new TFRMCONSSINt(sessao, ConsultaDaSessao(sessao), Dono);
    });
    RegistrarJanela("Tfrmlercodigobarra", [](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        return new Tfrmlercodigobarra(sessao.ArquivoConfiguracao, AutoridadesDaSessao(sessao), Dono);
    });
    // Takes nothing from a session, so this maker does not look one up.
    RegistrarJanela("Tfrmnoticias", [](QWidget* Dono) -> QWidget* { return new Tfrmnoticias(Dono); });
    RegistrarNaSessao<TFRMTRANSPORTADORAS>("TFRMTRANSPORTADORAS");
    RegistrarNaSessao<TFRMEMPRESAS>("TFRMEMPRESAS");
    Registrar<Tfrmregistro>("Tfrmregistro");
    Registrar<Tfrmibge>("Tfrmibge");
    Registrar<Tfrmagenda>("Tfrmagenda");
    Registrar<Tfrmregistrotransp>("Tfrmregistrotransp");
    Registrar<TFRMREP>("TFRMREP");
    RegistrarComPapel<TFRMLOCREPPED, TSeletorContatoCadastro, &TSeletoresCte::Contato>("TFRMLOCREPPED");
    RegistrarComPapel<Tfrmconstransibge, TSeletorCidadeIbge, &TSeletoresCte::Cidade>("Tfrmconstransibge");
    RegistrarConsultaIBGEPrograma();
}
