/*
 * Routes each request about a CT-e key to the service that the key's own digits name, rather than
 * the one the component is set to. ServicoDaChaveCTe chooses the service, and TRotaPelaChave
 * writes its emission form and environment into the component's shared settings until it is
 * destroyed. ConsultarPelaChave and EnviarEventosPelaChave make their request under such a route,
 * and make it once more at the state's authority when an SVC answers that it no longer serves.
 */
#include "app/base/ServicoChaveCTe.h"

#include <utility>

#include "app/base/SessaoFiscal.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_consulta.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr int SVCDesabilitada = 114;

// The CT-e a request is about: the loaded document of key Chave (the first loaded one when Chave is empty), its key
// and environment; without one, Chave in the component's environment.
std::pair<std::string, TpcnTipoAmbiente> DocumentoDoPedido(cte::TROZuCTe& CTe, const std::string& Chave) {
    // Reduced to digits before the comparison, so a key with no digits at all counts as empty and
    // takes the first loaded document.
    const std::string chave = SomenteDigitos(Chave);
    for (const cte::Conhecimento& documento : CTe.Conhecimentos())
        if (chave.empty() || documento.NumID() == chave) return {documento.NumID(), documento.CTe.ide.tpAmb};
    return {chave, CTe.Configuracoes().WebServices().Ambiente};
}

}  // namespace

TServicoCTe AutoridadeDoEstadoCTe(int cUF) {
    const std::string uf = CUFToSiglaUF(cUF);
    return {teNormal, "SEFAZ" + (uf.empty() ? std::string() : " de " + uf)};
}

TServicoCTe AutoridadeDoEstadoCTe(const std::string& Chave) { return AutoridadeDoEstadoCTe(CodigoUFDaChave(Chave)); }

TServicoCTe ServicoDaChaveCTe(const std::string& Chave) {
    switch (TipoEmissaoDaChave(Chave)) {
        case 7:
            return {teSVCRS, "SVC-RS"};
        case 8:
            return {teSVCSP, "SVC-SP"};
        default:
            return AutoridadeDoEstadoCTe(Chave);
    }
}

bool SVCEncerrada(int cStat) { return cStat == SVCDesabilitada; }

std::string ServicoNoAmbiente(const TServicoCTe& Servico, TpcnTipoAmbiente Ambiente, bool Inicial) {
    return std::string(Inicial ? "A " : "a ") + Servico.Nome + ", em " + NomeAmbiente(Ambiente);
}

std::string NomeFormaEmissao(TpcnTipoEmissao Forma) {
    switch (Forma) {
        case teSVCRS:
            return "em contingência SVC-RS";
        case teSVCSP:
            return "em contingência SVC-SP";
        case teNormal:
            return "normal";
        default:
            return "em contingência (" + TipoEmissaoToStr(Forma) + ")";
    }
}

TRotaPelaChave::TRotaPelaChave(cte::TROZuCTe& CTe, const std::string& Chave, TpcnTipoAmbiente Ambiente)
    : cte_(CTe),
      chave_(Chave),
      ambiente_(Ambiente),
      servico_(ServicoDaChaveCTe(Chave)),
      formaAntes_(CTe.Configuracoes().Geral().FormaEmissao),
      ambienteAntes_(CTe.Configuracoes().WebServices().Ambiente) {
    Dirigir();
}

TRotaPelaChave::~TRotaPelaChave() {
    // Puts back what the constructor read before its call to Dirigir, also when a request raises;
    // a change made to these two settings while the route lives is lost.
    cte_.Configuracoes().Geral().FormaEmissao = formaAntes_;
    cte_.Configuracoes().WebServices().Ambiente = ambienteAntes_;
}

bool TRotaPelaChave::TrocarSeEncerrada(int cStat) {
    // Succeeds at most once per route: after the switch servico_ has the form teNormal, so SVC()
    // is false and a second 114 returns false, which rules out an endless retry.
    if (!servico_.SVC() || !SVCEncerrada(cStat)) return false;
    servico_ = AutoridadeDoEstadoCTe(chave_);
    Dirigir();
    return true;
}

void TRotaPelaChave::Dirigir() {
    cte_.Configuracoes().Geral().FormaEmissao = servico_.Forma;
    cte_.Configuracoes().WebServices().Ambiente = ambiente_;
}

bool ConsultarPelaChave(cte::TROZuCTe& CTe, bool ExtrairEventos) {
    const auto [chave, ambiente] = DocumentoDoPedido(CTe, "");
    TRotaPelaChave rota(CTe, chave, ambiente);
    const bool respondida = CTe.Consultar("", ExtrairEventos);
    // The status decides, whatever Consultar returned: with 114 from an SVC the first result is
    // dropped and the second call's is returned.
    if (!rota.TrocarSeEncerrada(CTe.WebServices().Consulta().cStat())) return respondida;
    return CTe.Consultar("", ExtrairEventos);
}

void EnviarEventosPelaChave(cte::TROZuCTe& CTe, int64_t Lote, std::optional<TpcnTipoAmbiente> Ambiente) {
    const cte::TEventoCTe& eventos = CTe.EventoCTe();
    // The first queued event alone chooses the route, so the whole batch goes to the service of
    // that event's key.
    const auto [chave, ambiente] =
        DocumentoDoPedido(CTe, eventos.Evento.Count() > 0 ? eventos.Evento[0].InfEvento.chCTe : "");
    TRotaPelaChave rota(CTe, chave, Ambiente.value_or(ambiente));
    const cte::TCTeEnvEvento& envio = CTe.WebServices().EnvEvento();
    // False only when the component's log hook took the refusal: still no event registered.
    const auto enviar = [&] {
        if (!CTe.EnviarEvento(Lote)) throw EROZuException(envio.Msg);
    };
    try {
        // Must stand before the general handler, or a cancelled send could be made again at the
        // state's authority.
        enviar();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // Any other refusal goes on unchanged; a failure of the second send leaves the function
        // too, with no third attempt.
        if (!rota.TrocarSeEncerrada(envio.cStat())) throw;
        enviar();
    }
}
