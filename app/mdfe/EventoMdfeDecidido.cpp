/*
 * Decides whether a closing or a cancellation may be sent, weighing the manifest's row on the
 * server against the registrations kept on disk. The row is read first, then its key is compared,
 * then the tests run in a fixed order in which the first that applies settles the answer. Nothing
 * is written here: a registration still to be recorded is handed back in the decision for the
 * caller to write.
 */
#include "app/mdfe/EventoMdfeDecidido.h"

#include <utility>

#include "app/base/ConferenciaChave.h"
#include "app/mdfe/EventoRegistradoMdfe.h"
#include "app/mdfe/ManifestoAutorizado.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/TextUtil.h"

namespace {

// "encerrado", "cancelado": what the event makes of the manifest, as the clerk reads it.
const char* Participio(TpcnTpEvento Tipo) { return Tipo == teEncerramento ? "encerrado" : "cancelado"; }

// Whether the server holds the manifest closed (teEncerramento) or cancelled.
bool Registrado(const TSituacaoManifesto& Situacao, TpcnTpEvento Tipo) {
    return Tipo == teEncerramento ? Situacao.Encerrado : Situacao.Cancelado;
}

// Works on a copy of the decision, so Encerrado and Gravar set before the refusal reach the caller
// with it.
TEventoMdfeDecidido Recusado(TEventoMdfeDecidido Decisao, std::string Recusa) {
    Decisao.Enviar = false;
    Decisao.Recusa = std::move(Recusa);
    return Decisao;
}

}  // namespace

TEventoMdfeDecidido DecidirEventoMdfe(TConexaoBanco& Conexao, mdfe::TROZuMDFe& Componente, TpcnTpEvento Tipo,
                                      const std::string& Numero, const std::string& Chave, const std::string& Cnpj) {
    std::optional<TSituacaoManifesto> situacao;
    EmLeituraTravada(Conexao, [&] { situacao = TravarSituacaoManifesto(Conexao, Numero); });
    // A default decision has Enviar true, so a manifest without a row is let through.
    if (!situacao) return {};
    // The event goes for the key the server holds; a row still without one takes the file's when recorded.
    if (!Trim(situacao->Chave).empty())
        if (std::optional<std::string> divergencia = DivergenciaChave(Chave, situacao->Chave, "MDF-e"))
            return Recusado({}, *divergencia);
    // The opposite event. Anything other than teEncerramento is handled as a cancellation, here
    // and in the helpers above.
    const TpcnTpEvento outro = Tipo == teEncerramento ? teCancelamento : teEncerramento;
    const std::string manifesto = "O MDF-e " + NumeroMdfe(Numero);
    const std::string impedido =
        manifesto + " está " + Participio(outro) + " e não pode ser " + Participio(Tipo) + ": nada foi enviado.";
    TEventoMdfeDecidido decisao;
    decisao.Encerrado = situacao->Encerrado;
    if (Registrado(*situacao, outro)) return Recusado(decisao, impedido);
    // Must come before the next test: a kept registration of this same event goes on even when the
    // server already holds the event, and would otherwise be refused as already done.
    if (EventoMdfeGuardado(Componente, Tipo, Chave, Cnpj)) return decisao;
    if (Registrado(*situacao, Tipo))
        return Recusado(decisao, manifesto + " já está " + Participio(Tipo) + ": nada foi enviado.");
    // Reached only when the server holds neither event and Tipo has no kept registration.
    // Cancelling manifest 5 with its closing kept gives Gravar with the closing, Encerrado true
    // and "O MDF-e 5 está encerrado e não pode ser cancelado: nada foi enviado."
    if (const auto guardado = EventoMdfeGuardado(Componente, outro, Chave, Cnpj)) {
        decisao.Gravar = TEventoMdfeDecidido::TGuardado{outro, *guardado};
        decisao.Encerrado = outro == teEncerramento;
        return Recusado(decisao, impedido);
    }
    return decisao;
}
