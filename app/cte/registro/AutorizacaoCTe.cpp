/*
 * Decides what a "GERAR CTE" click does with a CT-e record, marks the record as being sent,
 * records the authorization that comes back and words what the clerk is told. DecidirEmissaoCTe
 * reads the server's state under lock and picks one action; before a send, MarcarEnvioDoRegistro
 * checks that state again and commits the mark; GravarAutorizacaoCTe then stores the answer. The
 * send mark is the state they share: it carries the key and environment of a send with no recorded
 * answer, so that a later click asks about that key instead of sending again. The text functions
 * change nothing, so what they say was done must already have been done by their caller.
 */
#include "app/cte/registro/AutorizacaoCTe.h"

#include <utility>
#include <vector>

#include <QTime>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/base/ChaveDeUmRegistroCTe.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/NumeroDoRegistroCTe.h"
#include "app/base/NumeroInutilizadoCTe.h"
#include "app/base/RespostaGravadaCTe.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SituacaoCTe.h"
#include "app/cte/registro/InutilizacaoCTe.h"
#include "app/dados/AmbienteCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

std::string GravarAutorizacaoCTe(TDataSet& Nota, const TAutorizacaoCTe& Autorizacao) {
    std::string aviso;
    const std::string autorizado = "O CT-e " + Autorizacao.Numero + " foi autorizado pela SEFAZ";
    // Copied before anything is reread or written, so that the failure path can still put the
    // window back when the server cannot be read.
    TDataSet::TMemoria antes = Nota.GuardarMemoria();
    try {
        EmTransacao(Nota.Conexao(), [&] {
            if (!Nota.RelerSeNaoRelido())
                throw EROZuException("O CT-e " + Autorizacao.Numero + " foi excluído do servidor.");
            // The order of the names fixes the indexes used below: 0 is Enviada, 1 Protocolo, 2
            // Chave_acesso.
            const std::vector<QVariant> gravado =
                TravarNota(Nota, std::vector<std::string>{"Enviada", "Protocolo", "Chave_acesso"}, "nada foi gravado.");
            // "Enviada" ticked, or a protocol typed, on a record with no key is no authorization: it is written over.
            const bool enviada = AutorizacaoRegistrada(gravado[0], gravado[2]);
            const std::string protocolo = Trim(gravado[1].toString().toStdString());
            // The same protocol passes, which lets a write of unknown outcome be repeated: with
            // "123" stored and "123" arriving the record is finished, with "124" arriving it is
            // refused. A sent record with a blank protocol passes too.
            if (enviada && !protocolo.empty() && protocolo != Autorizacao.Protocolo)
                throw EROZuException("O registro já guarda outra autorização dele" + TextoProtocolo(protocolo) +
                                     ", gravada em outra estação: esta não foi gravada no registro e fica só no "
                                     "arquivo desta estação.");
            TRespostaCTe resposta{.Numero = Autorizacao.Numero,
                                  .Chave = Autorizacao.Chave,
                                  .Protocolo = Autorizacao.Protocolo,
                                  .Denegada = Autorizacao.Denegada,
                                  .Ambiente = Autorizacao.Ambiente,
                                  .Fonte = "a resposta da SEFAZ",
                                  .DaSefaz = true};
            // HoraSaida gets this station's clock at the moment of recording, to the second; ms is
            // only there because DecodeTime fills it.
            int h, n, seg, ms;
            DecodeTime(Now(), h, n, seg, ms);
            resposta.Extras = {{"HoraSaida", QTime(h, n, seg)},
                               {"Recibo", QString::fromStdString(Autorizacao.Recibo)},
                               {"FretePorConta", QString::fromStdString(Autorizacao.FretePorConta)}};
            const TRespostaGravada gravada =
                GravarRespostaCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), resposta);
            // A refusal comes back as a result, not an exception. It is thrown here, still inside
            // the transaction, so that nothing of it is committed.
            if (gravada.Desfecho == TRespostaGravada::TDesfecho::Recusada)
                throw EROZuException(gravada.Texto + ": nada foi gravado no registro.");
            aviso = gravada.Texto;
        });
        // The columns written showing as stored; what else is typed stays typed.
        if (Nota.Editando() && !Nota.Alterado()) Nota.Cancel();
        // Runs only after the transaction has returned, so the window does not show as stored an
        // authorization that was rolled back.
        MostrarColunasGravadas(Nota, ColunasRespostaCTe);
    } catch (const std::exception& Falha) {
        // The edit is dropped before the reread. A failure of this step is swallowed so that it
        // does not take the place of Falha, which the clerk must be told of.
        Tentar([&] { Nota.Cancel(); });
        try {
            Nota.Refresh();
        } catch (const std::exception&) {
            // Reached when the server cannot be reread: the window returns to the copy taken at
            // the start. The copy is moved, so it can be used once only.
            Tentar([&] { Nota.VoltarSemReler(std::move(antes)); });
        }
        // Refusals raised above carry their own reason, which is appended to the fact of the
        // authorization. A database error instead gets the text that sends the clerk back to
        // "GERAR CTE", under its own exception type so that callers can tell the two apart.
        if (!dynamic_cast<const EBancoDados*>(&Falha))
            throw EROZuException(autorizado + " (protocolo " + Autorizacao.Protocolo + "). " + Falha.what());
        throw EAutorizacaoNaoGravada(TextoRespostaNaoGravada(autorizado, Autorizacao.Protocolo, "GERAR CTE"));
    }
    return aviso;
}

namespace {

// Where the clerk gets the DACTE and the mails of a record sent: here when this station keeps its files.
std::string ConselhoArquivos(Tfrmmodule& Modulo, const std::string& Chave, TpcnTipoAmbiente Ambiente) {
    if (ArquivosCTeNestaEstacao(Modulo, Chave, Ambiente))
        return " Para o DACTE e os e-mails, use REIMPRIMIR e Enviar Email.";
    return " O XML e o DACTE dele estão na estação que o emitiu: imprima o DACTE e envie os e-mails de lá, ou traga "
           "de lá o arquivo " +
           Chave + "-cte.xml e use REIMPRIMIR.";
}

// "O CT-e 5 está marcado como cancelado (caixa "Cancelada")" and the like; empty for a record marked with none. A
// record holding a voided number (NumeroInutilizadoCTe.h) is refused for it, never sent again (RecusaInutilizadoCTe),
// with the key of a send voided over that it keeps.
std::string MarcasQueImpedem(const std::string& Numero, const TSituacaoCTe& Situacao,
                             const TNumeroInutilizadoCTe& Inutilizacao) {
    // Tested ahead of the boxes: a voided number cannot be freed by unticking "Cancelada" or
    // "Denegada", so the advice below would mislead.
    if (Inutilizacao.Inutilizado())
        return RecusaInutilizadoCTe(Numero, Inutilizacao.Marcada, Inutilizacao.Inutilizacao, Inutilizacao.Chave);
    const struct {
        bool Marcada;
        const char *Marca, *Caixa;
    } marcas[] = {{Situacao.Cancelada, "como cancelado", "\"Cancelada\""},
                  {Situacao.Denegada, "com o uso denegado", "\"Denegada\""}};
    // Both lists grow together, one entry for each ticked box, so the size of caixas also chooses
    // between "caixa" and "caixas".
    std::vector<std::string> ditas, caixas;
    for (const auto& m : marcas)
        if (m.Marcada) {
            ditas.emplace_back(m.Marca);
            caixas.emplace_back(m.Caixa);
        }
    if (ditas.empty()) return "";
    return "O CT-e " + Numero + " está marcado " + EnumerarTexto(ditas) +
           (caixas.size() > 1 ? " (caixas " : " (caixa ") + EnumerarTexto(caixas) +
           "): nada foi enviado. Se ele deve ser emitido, desmarque " + EnumerarTexto(caixas) +
           ", clique em Gravar e depois em GERAR CTE.";
}

// The refusal of a record whose number another record holds (its lines would go with the other's), naming that
// record; empty when the number is the record's alone.
std::string RecusaNumeroDeOutro(TDataSet& Nota, const std::string& Numero) {
    const std::string outro = NumeroDeOutroRegistro(Nota, Numero);
    if (outro.empty()) return "";
    return "O CT-e " + Numero + " desta janela não foi enviado: " + outro +
           ", e as NF-e de um iriam no documento do outro. Confira os dois registros e exclua o que não deve ficar.";
}

}  // namespace

// Gathers the facts under one lock, then applies the rules in order, the first that fits deciding.
// The order is part of the rule: an authorization already kept comes before a refusal, and a
// pending send before any reason not to send.
TEmissaoDecidida DecidirEmissaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente, bool MostradoEnviado,
                                   const std::string& Estacao) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    TSituacaoCTe situacao;
    bool comoLido = true;
    std::optional<TEnvioCTe> envio;
    std::string numeroDeOutro;
    TNumeroInutilizadoCTe inutilizacao;
    // All the server's facts are read under the same lock, so they describe one moment. The
    // decision is taken after it ends, from these copies, which is why MarcarEnvioDoRegistro has
    // to check again before the send.
    EmLeituraTravada(Nota.Conexao(), [&] {
        situacao = TravarSituacaoCTe(Modulo, Nota, Ambiente, "nada foi enviado.");
        comoLido = Nota.TravarComoLido();
        // A record with no INDEX has no identity to look a mark up by; envio then stays empty.
        if (!Nota.FieldByName("INDEX").IsNull())
            envio = TravarEnvioCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value());
        // Read here although it is used only near the end, so that it belongs to the same locked
        // moment as the rest.
        numeroDeOutro = RecusaNumeroDeOutro(Nota, numero);
        inutilizacao = LerNumeroInutilizadoCTe(Nota, situacao.Inutilizada, Ambiente, CnpjDaEmpresaAberta(Modulo));
    });
    TEmissaoDecidida decisao;
    // Comes before both Concluir branches, so an authorization that other records claim too is not
    // finished on this one.
    if (!situacao.GuardadaDeOutros.empty()) {
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Recusa =
            situacao.GuardadaDeOutros + ": nada foi enviado nem gravado. " + situacao.ConselhoGuardadaDeOutros + ".";
        return decisao;
    }
    if (situacao.Guardada) {
        decisao.Acao = TEmissaoDecidida::TAcao::Concluir;
        decisao.Guardada = situacao.Guardada;
        return decisao;
    }
    const std::optional<TAutorizacaoGuardada> guardadaAqui = AutorizacaoDestaEstacao(Modulo, situacao, Ambiente);
    // Covers the click after a write of unknown outcome: the server may already hold the record
    // sent while the window still shows it unsent. When the window already showed it sent there is
    // nothing to finish, and the refusal below answers; a cancelled record is not concluded
    // either.
    if (guardadaAqui && !MostradoEnviado && !situacao.Cancelada) {
        decisao.Acao = TEmissaoDecidida::TAcao::Concluir;
        decisao.Guardada = guardadaAqui;
        return decisao;
    }
    // A mark left on a record whose answer was recorded without ending it refuses nothing, and ends here.
    if (envio && (situacao.Enviada || situacao.Cancelada || situacao.Denegada)) {
        // Checks the status again in its own transaction and swallows failures. The local copy is
        // dropped whatever came of it, so that this decision goes on to the refusals instead of
        // querying an answered send.
        EncerrarEnvioDeRegistroRespondido(Nota);
        envio.reset();
    }
    if (situacao.Enviada) {
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Reler = true;
        // The advice about files is left out for a cancelled record.
        decisao.Recusa = TextoAutorizadoNoServidor(numero, situacao, !MostradoEnviado && !guardadaAqui.has_value()) +
                         ": nada foi enviado de novo, e a janela mostra o registro como o servidor o guarda." +
                         (situacao.Cancelada ? "" : ConselhoArquivos(Modulo, situacao.Chave, Ambiente));
        return decisao;
    }
    // A pending send outranks the checks after it: even with a duplicated number, a ticked box or
    // a changed record, the fate of the key already sent is settled first. This station's own mark
    // does not count as a send elsewhere and falls to the query.
    if (envio && EnvioEmCursoEmOutraEstacao(*envio, Estacao)) {
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Recusa = TextoEnvioEmCurso(numero, *envio, Estacao);
    } else if (envio) {
        // The answer to that send decides before anything is built, signed or written.
        decisao.Acao = TEmissaoDecidida::TAcao::Consultar;
        // Passed on because the mark holds the key and environment to ask about, which may differ
        // from what the record would produce now.
        decisao.Envio = envio;
    } else if (!numeroDeOutro.empty()) {
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Recusa = std::move(numeroDeOutro);
    } else if (std::string marcas = MarcasQueImpedem(numero, situacao, inutilizacao); !marcas.empty()) {
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Recusa = std::move(marcas);
    } else if (situacao.EnviadaSemChave) {
        // No authorization the program recorded, none kept here: the clerk says whether it goes or was authorized.
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Recusa = TextoEnviadaSemChave(numero) +
                         ": nada foi enviado. Se ele deve ser enviado, desmarque \"Enviada\", clique em Gravar e "
                         "depois em GERAR CTE; se a SEFAZ já o autorizou, use \"Pegar chave de acesso no xml\" com o "
                         "arquivo do próprio CT-e.";
    } else if (!comoLido) {
        // Last of the refusals, so a more specific reason is told when there is one. Reler makes
        // the window show the newer data before the next click.
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Reler = true;
        decisao.Recusa = TextoAlteradoEmOutraEstacao(numero);
    }
    // When no branch was taken, Acao still has its initial value, Enviar.
    return decisao;
}

// Repeats under a new lock the checks the decision made, because the document was built in between
// and another station may have acted meanwhile. Each refusal is an exception inside the
// transaction, so a refused record is left without a mark.
void MarcarEnvioDoRegistro(TDataSet& Nota, const std::string& Chave, TpcnTipoAmbiente Ambiente,
                           const std::string& Estacao) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    const QVariant registro = Nota.FieldByName("INDEX").Value();
    EmTransacao(Nota.Conexao(), [&] {
        // The short form without Modulo: here only the server's state matters, not the
        // authorizations kept on disk.
        const TSituacaoCTe situacao = TravarSituacaoCTe(Nota, "nada foi enviado.");
        if (situacao.Enviada)
            throw EROZuException(TextoAutorizadoNoServidor(numero, situacao, true) + ": nada foi enviado de novo.");
        // A send begun elsewhere while this window prepared its own: its answer decides first.
        if (const std::optional<TEnvioCTe> envio = TravarEnvioCTe(Nota.Conexao(), registro))
            throw EROZuException(TextoEnvioEmCurso(numero, *envio, Estacao));
        if (!Nota.TravarComoLido()) throw ECTeAlteradoEmOutraEstacao(TextoAlteradoEmOutraEstacao(numero));
        if (const std::string recusa = RecusaNumeroDeOutro(Nota, numero); !recusa.empty()) throw EROZuException(recusa);
        // A voiding recorded since the decision (at another station) holds the number too.
        // The key the send goes with names the company as its issuer.
        if (const TNumeroInutilizadoCTe i =
                LerNumeroInutilizadoCTe(Nota, situacao.Inutilizada, Ambiente, DocumentoEmitenteDaChave(Chave));
            i.Inutilizado())
            throw EROZuException(RecusaInutilizadoCTe(numero, i.Marcada, i.Inutilizacao, i.Chave));
        // Can be asked only now, since the key exists only once the document is made. Two records
        // with one key would both claim the same authorization.
        if (const TOutrosDaChave outros = OutrosDaChave(Nota.Conexao(), registro, Chave, ""); !outros.Vazio())
            throw EROZuException("O CT-e " + numero +
                                 " desta janela não foi enviado: " + TextoOutrosDaChave(outros, Chave, "") + ". " +
                                 ConselhoOutrosDaChave(outros, "o CT-e " + numero + " desta janela") + ".");
        // Committed before the document goes. If the station stops after this, the mark remains,
        // and the next click queries this key instead of issuing the number again.
        MarcarEnvioCTe(Nota.Conexao(), registro, Chave, Ambiente, Estacao);
    });
}

// Takes the record's INDEX and the module's connection, so it does not depend on the row a dataset
// is on. It ends the mark without looking at the status: the caller must already know that the
// send has no answer left to wait for.
void EncerrarEnvioDoRegistro(Tfrmmodule& Modulo, const QVariant& Registro) {
    Tentar([&] { EmTransacao(Modulo.zconection_talvi, [&] { EncerrarEnvioCTe(Modulo.zconection_talvi, Registro); }); });
}

void EncerrarEnvioDeRegistroRespondido(TDataSet& Nota) {
    Tentar([&] {
        EmTransacao(Nota.Conexao(), [&] {
            // The status is read again under the lock because the caller's copy may be old. Ending
            // the mark of a record with no recorded answer would lose the key that still has to be
            // queried.
            const TSituacaoCTe situacao = TravarSituacaoCTe(Nota, "nada foi gravado.");
            if (situacao.Enviada || situacao.Cancelada || situacao.Denegada)
                EncerrarEnvioCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value());
        });
    });
}

std::string TextoEnvioEmCurso(const std::string& Numero, const TEnvioCTe& Envio, const std::string& Estacao) {
    const std::string quem = Envio.Estacao == Estacao ? "por esta estação" : "pela estação " + Envio.Estacao;
    // In this Qt format MM is the month and mm the minutes, and hh runs from 00 to 23 because no
    // AM/PM marker is given.
    return "O CT-e " + Numero + " está sendo enviado à SEFAZ " + quem + " desde " +
           Envio.Inicio.toString("dd/MM/yyyy hh:mm").toStdString() + ": nada foi enviado. " +
           TextoProximoPassoDoEnvio(Envio, Estacao);
}

std::string TextoAlteradoEmOutraEstacao(const std::string& Numero) {
    return "O CT-e " + Numero +
           " foi alterado em outra estação depois que a janela o leu: nada foi enviado, e a janela passa a mostrá-lo "
           "como o servidor o guarda agora. Confira-o e clique em GERAR CTE de novo.";
}

namespace {

// What failed in the request about the CT-e Numero to Servico, in Ambiente, by its stage, and what to check.
std::string TextoFalhaDoPedido(const std::string& Numero, const TServicoCTe& Servico, TpcnTipoAmbiente Ambiente,
                               const TFalhaSefaz& Falha) {
    // Servico.Nome comes without an article, as in "SEFAZ de MG", so the contraction is written
    // here. The closing comma lets the phrase stand in the middle of a sentence.
    const std::string aoServico = "à " + Servico.Nome + ", em " + NomeAmbiente(Ambiente) + ",";
    const std::string causa = " (" + Falha.Texto + ")";
    // The stage is tested before ForaDoAr, so a certificate or TLS failure gets its own advice and
    // is not told as a service out of reach.
    if (Falha.Etapa == TEtapaFalhaDFe::Certificado)
        return "O pedido sobre o CT-e " + Numero + " não saiu desta estação: o certificado digital não pôde ser usado" +
               causa + ". Confira o certificado nas configurações (arquivo, senha e validade).";
    if (Falha.Etapa == TEtapaFalhaDFe::CanalSeguro)
        return "O pedido sobre o CT-e " + Numero + " não chegou " + aoServico +
               " porque a conexão segura (TLS) com ela não pôde ser estabelecida" + causa +
               ". Confira nas configurações as autoridades certificadoras (CA) dos servidores e o tipo de SSL, e a "
               "data e a hora deste computador.";
    if (Falha.ForaDoAr())
        return ServicoNoAmbiente(Servico, Ambiente, true) + ", não pôde ser alcançada ou não respondeu sobre o CT-e " +
               Numero + causa + ".";
    // What is left reached none of the cases above, so the text gives the cause and no advice on
    // what to check.
    return "O pedido sobre o CT-e " + Numero + " " + aoServico + " falhou" + causa + ".";
}

std::string TextoResposta(const TRespostaServico& Resposta) {
    return std::to_string(Resposta.cStat) + " - " + Resposta.xMotivo;
}

}  // namespace

std::string TextoEnvioNaoSaiu(const std::string& Numero, const TServicoCTe& Servico, TpcnTipoAmbiente Ambiente,
                              const TFalhaSefaz& Falha) {
    // The text states that the send has ended and the CT-e is free, so the mark has to be removed
    // before it is shown.
    return TextoFalhaDoPedido(Numero, Servico, Ambiente, Falha) + " Nada chegou à " + Servico.Nome + ", em " +
           NomeAmbiente(Ambiente) + ": o envio terminou, e o CT-e " + Numero +
           " está liberado. Depois de corrigir, clique em GERAR CTE para enviá-lo.";
}

std::string TextoSVCEncerrada(const std::string& Numero, const std::string& Chave, TpcnTipoAmbiente Ambiente,
                              const TRespostaServico& SVC, const TServicoCTe& Estado,
                              const std::optional<TRespostaServico>& DoEstado,
                              const std::optional<TFalhaSefaz>& Falha) {
    const std::string estado = ServicoNoAmbiente(Estado, Ambiente);
    std::string texto = ServicoNoAmbiente(SVC.Servico, Ambiente, true) + ", respondeu sobre a chave " + Chave +
                        " do CT-e " + Numero + ": " + TextoResposta(SVC) +
                        ". Ela não responde mais pelos CT-e que autorizou, e os passa depois à " + Estado.Nome + ". ";
    // An answer from the state's authority takes precedence over a failure. It is worded as
    // leaving the matter open, since not having the key yet does not show that the SVC refused it.
    if (DoEstado)
        texto += ServicoNoAmbiente(Estado, Ambiente, true) + ", respondeu " + TextoResposta(*DoEstado) +
                 ": ela ainda não tem essa chave, o que não diz se a " + SVC.Servico.Nome + " a autorizou.";
    else if (Falha)
        texto += TextoFalhaDoPedido(Numero, Estado, Ambiente, *Falha);
    // The closing advice is the same for an answer and for a failure, because in both the number
    // may already be authorized. Hence the new CT-e takes another number, and one of the two is
    // cancelled if both turn out valid.
    return texto + " O CT-e " + Numero +
           " fica como enviado com essa chave, e nada foi enviado: o número dele não "
           "é emitido com outra chave. Clique em GERAR CTE neste CT-e mais tarde: " +
           estado +
           ", é consultada de novo, e nada é enviado nesse clique. Enquanto isso, o serviço pode ser emitido agora "
           "como um novo CT-e, com outro número. Se depois o CT-e " +
           Numero +
           " aparecer como autorizado, um dos dois deve ser cancelado (CANCELAR CTE) dentro do prazo de cancelamento "
           "da SEFAZ. Se a " +
           SVC.Servico.Nome + " não o autorizou, o número só é liberado quando " + estado +
           ", o inutiliza (Inutilizar CTE, nas configurações).";
}

std::string TextoSemRespostaDaSefaz(const std::string& Numero, const std::string& Chave, const TServicoCTe& Servico,
                                    TpcnTipoAmbiente Ambiente, const TFalhaSefaz& Falha) {
    // "a SEFAZ de MG, em homologação," in the middle of a sentence.
    const std::string servico = ServicoNoAmbiente(Servico, Ambiente) + ",";
    std::string texto = TextoFalhaDoPedido(Numero, Servico, Ambiente, Falha);
    texto +=
        " O CT-e " + Numero + " fica como enviado até que " + servico + " responda sobre a chave " + Chave +
        ": até lá ele não pode ser alterado no que o documento leva, excluído nem inutilizado, e o número dele não "
        "é emitido com outra chave.";
    // A failure that must be corrected at the station returns here, without the suggestion to
    // issue a new CT-e: that one is meant for waiting on a service that is out of reach.
    if (!Falha.ForaDoAr())
        return texto + " Depois de corrigir, clique em GERAR CTE neste CT-e: " + servico +
               " é consultada, e nada é enviado nesse clique. Se ela o autorizou, o registro é concluído; se ela não o "
               "recebeu, ele é liberado.";
    // When the key already went to an SVC, contingency is the form in use and the clerk is told to
    // keep it; for a state's authority the change to SVC is suggested.
    const std::string contingencia =
        Servico.SVC() ? "na forma de emissão em uso (caixa \"Forma de Emissão\")"
                      : "em contingência SVC (caixa \"Forma de Emissão\") se a " + Servico.Nome + " estiver fora do ar";
    return texto + " Enquanto isso, o serviço pode ser emitido agora como um novo CT-e, com outro número, " +
           contingencia + ". Quando ela voltar, clique em GERAR CTE neste CT-e: " + servico +
           " é consultada, e nada é enviado nesse clique. Se ela o autorizou e o serviço foi emitido em outro CT-e, "
           "cancele este (CANCELAR CTE); se ela não o recebeu, ele é liberado, e não deve ser enviado por um serviço "
           "emitido em outro CT-e.";
}

std::string TextoEnvioSemAmbiente(const std::string& Numero, const TEnvioCTe& Envio, const std::string& Estacao,
                                  const std::string& PastaCTe) {
    const std::string quem = Envio.Estacao == Estacao ? "por esta estação" : "pela estação " + Envio.Estacao;
    // The service can be named from the key alone, but the environment cannot. Nothing is asked
    // because an answer from the wrong environment would say nothing about this send, and a "not
    // received" there could free a number that was authorized in the other.
    return "O CT-e " + Numero + " está marcado como enviado à " + ServicoDaChaveCTe(Envio.Chave).Nome +
           " com a chave " + Envio.Chave + " " + quem + " desde " +
           Envio.Inicio.toString("dd/MM/yyyy hh:mm").toStdString() +
           ", e a marca não diz se esse envio foi ao ambiente de produção ou ao de homologação: esta estação não "
           "guarda o arquivo " +
           Envio.Chave + "-cte.xml dele. Nada foi consultado nem enviado. Traga da estação que o enviou o arquivo " +
           Envio.Chave + "-cte.xml para a pasta " + PastaCTe +
           " e clique em GERAR CTE de novo: a SEFAZ é consultada no ambiente desse arquivo, e nada é enviado nesse "
           "clique.";
}
