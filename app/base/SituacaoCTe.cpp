/*
 * Works out what state a CT-e record is in and refuses the actions that state forbids. The marks
 * come from the stored row, read under a lock, and are joined by an authorization kept on this
 * station's disk when the row does not hold one as registered. SituacaoDasColunas turns the
 * columns into a TSituacaoCTe, and the checks for events, changes and deletion decide from it.
 * Events are checked twice, at the click and just before the send, because the row may change
 * while the clerk answers.
 */
#include "app/base/SituacaoCTe.h"

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/ChaveDeUmRegistroCTe.h"
#include "app/base/ConferenciaChave.h"
#include "app/base/EventoDaChaveCTe.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// A null column gives an empty text.
std::string Texto(const QVariant& Valor) { return Trim(Valor.toString().toStdString()); }

// A kept authorization another record holds, or computes too, is not the record's: told, and set aside.
void ApartarGuardadaDeOutros(TDataSet& Nota, TSituacaoCTe& Situacao) {
    // g refers into Situacao.Guardada, so the texts below have to be built before the reset at the
    // end, which destroys what g names.
    const TAutorizacaoGuardada& g = *Situacao.Guardada;
    const TOutrosDaChave outros =
        OutrosDaChave(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), g.Chave, g.Protocolo);
    if (outros.Vazio()) return;
    const std::string numero = Texto(Situacao.Registro.NotaFiscal);
    Situacao.GuardadaDeOutros = "O CT-e " + numero + " desta janela calcula a chave " + g.Chave +
                                ", da autorização guardada nesta estação, e " +
                                TextoOutrosDaChave(outros, g.Chave, g.Protocolo);
    Situacao.ConselhoGuardadaDeOutros = ConselhoOutrosDaChave(outros, "o CT-e " + numero + " desta janela");
    // From here on the record counts as having no kept authorization; only the two texts still
    // tell the caller about it.
    Situacao.Guardada.reset();
}

// The states of the stored record current in Nota as the server holds them, its row locked, with the authorization
// kept on disk for it in Ambiente when the server does not hold it as sent; nullopt for a record not stored or no
// longer stored.
std::optional<TSituacaoCTe> SituacaoGravada(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente) {
    // The positions in this list matter: l[0] to l[3] are the four marks, l[4] the key, l[5] the
    // protocol and l[6] to l[8] the record's identification. SituacaoDasColunas takes the key
    // second, hence the order l[0], l[4], l[1], l[2], l[3] below. A column added in the middle
    // shifts all that follow.
    const auto linha = TravarNotaGravada(Nota, {"Enviada", "Cancelada", "denegada", "Inutilizada", "Chave_acesso",
                                                "Protocolo", "NotaFiscal", "Serie", "DataEmissao"});
    if (!linha) return std::nullopt;
    const std::vector<QVariant>& l = *linha;
    TSituacaoCTe situacao = SituacaoDasColunas(l[0], l[4], l[1], l[2], l[3]);
    situacao.Protocolo = ChaveLida(l[5]);
    situacao.Registro = {l[6], l[7], l[8]};
    // The disk is consulted only when the row holds no registered authorization, so a result of
    // this function never has both Enviada and Guardada set.
    if (!situacao.Enviada) situacao.Guardada = AutorizacaoGuardadaDoRegistro(Modulo, situacao.Registro, Ambiente);
    if (situacao.Guardada) ApartarGuardadaDeOutros(Nota, situacao);
    return situacao;
}

std::string Autorizado(TDataSet& Nota, const std::string& Protocolo) {
    // Ends without a full stop because the callers go on with the sentence.
    return "O CT-e " + NumeroGravadoCTe(Nota) + " foi autorizado pela SEFAZ" + TextoProtocolo(Protocolo);
}

// The one check of every CT-e event, at the click (Chave nothing) and again after the clerk's last answer, just
// before the send (Chave the key the event goes for). Cancelamento: the event is the cancellation, which finishes a
// record held cancelled at the click and refuses one cancelled since.
TSituacaoCTe ExigirParaEvento(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente, const std::string& Evento,
                              bool Cancelamento, const std::optional<std::string>& Chave) {
    TSituacaoCTe situacao;
    std::string chaveDeOutro;
    // The state and the search for another record with the key share one locked read, so that both
    // answers belong together. The refusal is only noted here and is raised further down, after
    // the more specific ones.
    EmLeituraTravada(Nota.Conexao(), [&] {
        situacao = TravarSituacaoCTe(Modulo, Nota, Ambiente, "nada foi enviado.");
        if (situacao.Enviada) chaveDeOutro = RecusaChaveDeOutroRegistro(Modulo, Nota, Evento);
    });
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    std::string recusa;
    // The first case that fits gives the message, so the order counts. A kept authorization comes
    // first because Enviada is false then too, and the next case would say the CT-e was not
    // authorized. For a cancelled record and a cancellation event, the click (no Chave) passes
    // both cancelled cases and ends at chaveDeOutro, while the check before the send (with Chave)
    // is refused as already cancelled.
    if (situacao.Guardada)
        recusa = Autorizado(Nota, situacao.Guardada->Protocolo) +
                 ", e o registro ainda não foi concluído: clique em GERAR CTE para concluí-lo antes de enviar " +
                 Evento + ".";
    else if (!situacao.Enviada)
        recusa =
            "O CT-e " + numero + " não foi autorizado pela SEFAZ, e " + Evento + " só vale para um CT-e autorizado.";
    else if (situacao.Denegada)
        recusa =
            "O CT-e " + numero + " está marcado com o uso denegado, e " + Evento + " não vale para um CT-e denegado.";
    else if (situacao.Cancelada && Cancelamento && Chave)
        recusa = "O CT-e " + numero + " já está cancelado.";
    else if (situacao.Cancelada && !Cancelamento)
        recusa = "O CT-e " + numero + " está cancelado, e " + Evento + " não vale para um CT-e cancelado.";
    else
        recusa = chaveDeOutro;
    // The key the event was prepared for is compared with the stored one only when nothing else
    // refuses; no divergence leaves recusa empty, which means the event may go.
    if (!recusa.empty())
        recusa += " Nada foi enviado.";
    else if (Chave)
        recusa = DivergenciaChave(*Chave, situacao.Chave).value_or("");
    // The window shows the record as the server holds it: the event goes for the key stored.
    const bool outraChave = situacao.Chave != ChaveLida(Nota.FieldByName("Chave_acesso").Value());
    // Refreshes on a refusal, and also on success when the window shows another key than the
    // stored one. A record in editing is left alone, since what the clerk typed is in it.
    if ((outraChave || !recusa.empty()) && !Nota.Editando()) Tentar([&] { Nota.Refresh(); });
    if (recusa.empty()) return situacao;
    throw EROZuException(recusa);
}

}  // namespace

TSituacaoCTe SituacaoDasColunas(const QVariant& Enviada, const QVariant& Chave, const QVariant& Cancelada,
                                const QVariant& Denegada, const QVariant& Inutilizada) {
    // Null columns read as 0 or as empty text, so a mark that was never set counts as not set.
    TSituacaoCTe situacao;
    situacao.Enviada = AutorizacaoRegistrada(Enviada, Chave);
    // Marked as sent without an authorization that AutorizacaoRegistrada accepts: Enviada = 1 with
    // such a key missing gives Enviada false and EnviadaSemChave true, so the two are never true
    // together.
    situacao.EnviadaSemChave = Enviada.toInt() == 1 && !situacao.Enviada;
    situacao.Chave = ChaveLida(Chave);
    situacao.Cancelada = Cancelada.toInt() == 1;
    // Compared as text, unlike the other marks: "1" and " 1 " count as denied, "01" does not,
    // though toInt would read it as 1.
    situacao.Denegada = Denegada.toString().trimmed() == "1";
    situacao.Inutilizada = Inutilizada.toInt() == 1;
    return situacao;
}

// A registered authorization outweighs the Inutilizada mark.
bool InutilizadaSemAutorizacao(const TSituacaoCTe& Situacao) { return Situacao.Inutilizada && !Situacao.Enviada; }

TSituacaoCTe TravarSituacaoCTe(TDataSet& Nota, const std::string& Efeito) {
    // Reads only the columns and never looks at the disk: Guardada and Registro stay as a new
    // TSituacaoCTe has them, so callers that need either must use the overload that takes Modulo.
    const std::vector<QVariant> colunas =
        TravarNota(Nota, {"Enviada", "Chave_acesso", "Cancelada", "denegada", "Inutilizada", "Protocolo"}, Efeito);
    TSituacaoCTe situacao = SituacaoDasColunas(colunas[0], colunas[1], colunas[2], colunas[3], colunas[4]);
    situacao.Protocolo = ChaveLida(colunas[5]);
    return situacao;
}

TSituacaoCTe TravarSituacaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                               const std::string& Efeito) {
    if (std::optional<TSituacaoCTe> gravada = SituacaoGravada(Modulo, Nota, Ambiente)) return *gravada;
    // Not stored yet: the window's values; gone: TravarNota's refusal.
    return TravarSituacaoCTe(Nota, Efeito);
}

std::string TextoEnviadaSemChave(const std::string& Numero) {
    // A sentence left open, which the caller completes with the consequence and the punctuation.
    return "O CT-e " + Numero +
           " está com a caixa \"Enviada\" marcada, mas não guarda a chave de acesso de uma autorização registrada "
           "pelo programa";
}

std::string TextoAutorizadoNoServidor(const std::string& Numero, const TSituacaoCTe& Situacao, bool OutraEstacao) {
    return "O CT-e " + Numero + " foi autorizado pela SEFAZ" + TextoProtocolo(Situacao.Protocolo) +
           (Situacao.Cancelada ? " e cancelado" : "") +
           (Situacao.Denegada ? " e está marcado com o uso denegado" : "") + (OutraEstacao ? " em outra estação" : "");
}

TSituacaoCTe ExigirCTeAutorizado(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                 const std::string& Evento, bool Cancelado) {
    // Passing no key marks this as the check at the click: there is no key to compare yet, and
    // with Cancelado true a record already cancelled is let through so that its cancellation can
    // be finished.
    return ExigirParaEvento(Modulo, Nota, Ambiente, Evento, Cancelado, std::nullopt);
}

TSituacaoCTe ExigirCTeAutorizadoAoEnviar(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                         const std::string& Evento, const std::string& Chave, bool Cancelamento) {
    // Passing the key makes this the last check before the send: it must match the stored key, and
    // a cancellation is refused if the record has been cancelled meanwhile.
    return ExigirParaEvento(Modulo, Nota, Ambiente, Evento, Cancelamento, Chave);
}

std::optional<TAutorizacaoGuardada> AutorizacaoDestaEstacao(Tfrmmodule& Modulo, const TSituacaoCTe& Situacao,
                                                            TpcnTipoAmbiente Ambiente) {
    // Looked up afresh, because SituacaoGravada skips the disk for a record already registered as
    // sent. Situacao must come from the overload that fills Registro.
    auto guardada = AutorizacaoGuardadaDoRegistro(Modulo, Situacao.Registro, Ambiente);
    // Equal protocols show that the authorization on the row is the one this station kept; a kept
    // file with another protocol gives nothing.
    if (!Situacao.Enviada || !guardada || guardada->Protocolo != Situacao.Protocolo) return std::nullopt;
    return guardada;
}

bool RecusaDeCTeAutorizado(const std::exception& Falha) {
    // These are the two refusals RecusarAutorizadoSemRegistro raises, so a caller can tell them
    // from other failures.
    return dynamic_cast<const ECTeAutorizadoSemRegistro*>(&Falha) != nullptr ||
           dynamic_cast<const ECTeEnviadoNoServidor*>(&Falha) != nullptr;
}

bool MostradoEnviado(TDataSet& Nota) {
    // Applies to the values shown in the window the same test that SituacaoDasColunas applies to
    // the stored ones, so the two can be compared.
    return AutorizacaoRegistrada(Nota.ValorMostrado("Enviada"), Nota.ValorMostrado("Chave_acesso"));
}

void RecusarAutorizadoSemRegistro(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente, bool MostradoEnviado,
                                  const std::string& Efeito, const std::string& EfeitoEnviado) {
    const std::optional<TSituacaoCTe> situacao = SituacaoGravada(Modulo, Nota, Ambiente);
    // A record not stored, or no longer stored, has nothing on the server to protect, so the
    // change is not refused here.
    if (!situacao) return;
    // Raised whatever the window shows: until the record is completed from the kept authorization,
    // a change would part it from what was authorized.
    if (situacao->Guardada)
        throw ECTeAutorizadoSemRegistro(Autorizado(Nota, situacao->Guardada->Protocolo) +
                                        ", e o registro ainda não foi concluído: clique em GERAR CTE para concluí-lo "
                                        "antes de alterá-lo. " +
                                        Efeito);
    // Refuses only when the window is out of date: if it already showed the record as sent, the
    // clerk knew, and this check has nothing to add.
    if (!situacao->Enviada || MostradoEnviado) return;
    // The text says "em outra estação" when this station keeps no authorization with the row's
    // protocol. An empty EfeitoEnviado falls back to Efeito.
    throw ECTeEnviadoNoServidor(TextoAutorizadoNoServidor(NumeroGravadoCTe(Nota), *situacao,
                                                          !AutorizacaoDestaEstacao(Modulo, *situacao, Ambiente)) +
                                ", como o servidor o guarda agora, e a janela passa a mostrá-lo assim. " +
                                (EfeitoEnviado.empty() ? Efeito : EfeitoEnviado));
}

bool ExcluirCTeNaoEnviado(Tfrmmodule& Modulo, TpcnTipoAmbiente Ambiente, TDataSet& Nota,
                          const std::vector<TDataSet*>& Vizinhos, const std::function<void()>& Passos) {
    // Read before the deletion, while the record is still current, for the question and the
    // refusals.
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    try {
        ExcluirRegistro(Nota, {"O CTE " + numero}, Vizinhos, [&] {
            // The checks run inside the callback of ExcluirRegistro, on the row as locked there,
            // so an authorization stored since the window loaded the record is still seen.
            const TSituacaoCTe situacao = TravarSituacaoCTe(Modulo, Nota, Ambiente, "nada foi excluído.");
            if (situacao.Enviada)
                throw EExclusaoRecusada(
                    "ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
            if (situacao.Guardada)
                throw EExclusaoRecusada(Autorizado(Nota, situacao.Guardada->Protocolo) +
                                        ", como mostra o arquivo guardado nesta estação, e não pode ser excluído "
                                        "do banco de dados: clique em GERAR CTE para concluir o registro. Nada foi "
                                        "excluído.");
            // Reached only when neither a registered nor a kept authorization was found; the mark
            // alone is enough to block the deletion until the clerk clears and saves it.
            if (situacao.EnviadaSemChave)
                throw EExclusaoRecusada(TextoEnviadaSemChave(numero) +
                                        ", e não pode ser excluído do banco de dados assim marcado: nada foi "
                                        "excluído. Para excluí-lo, desmarque \"Enviada\", clique em Gravar e exclua "
                                        "de novo.");
            // A send in progress may still bring an authorization for this record, so its mark
            // blocks the deletion as well.
            if (const auto envio = TravarEnvioCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value()))
                throw EExclusaoRecusada(TextoExclusaoEmEnvio(numero, *envio));
            // What goes with the record goes with it: nothing of it is derived again meanwhile.
            const TDerivacaoPeloChamador semDerivar;
            // Runs last, after every refusal, so the caller's steps touch nothing when the
            // deletion is refused. semDerivar has to stay in scope around this call.
            Passos();
        });
    } catch (const EExclusaoRecusada& Recusa) {
        // Only a refusal is shown and turned into false; any other failure goes on to the caller.
        Prompter().Mensagem(Recusa.what());
        return false;
    }
    return true;
}
