#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/dados/AutorizacaoRegistrada.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/Excecoes.h"

class QVariant;
class TDataSet;
class Tfrmmodule;

// The states of a CT-e record that decide what may be done with it, as the server holds them.
struct TSituacaoCTe {
    bool Enviada = false;          // authorized: an authorization the program recorded (AutorizacaoRegistrada.h)
    bool EnviadaSemChave = false;  // Enviada 1 with no key: ticked by hand, no authorization recorded
    bool Cancelada = false;        // Cancelada 1
    bool Denegada = false;         // denegada "1"
    bool Inutilizada = false;      // Inutilizada 1 (its number voided at the authority, or ticked by hand)
    std::string Chave, Protocolo;
    // The record's number, series and date of issue, which make its key.
    TRegistroChaveCTe Registro;
    // The authorization kept on this station's disk for a record the server does not hold as sent
    // (AutorizacaoGuardadaCTe.h), in the environment asked for: the authority holds it authorized, and the record
    // counts as sent until "GERAR CTE" records it. Empty for none.
    std::optional<TAutorizacaoGuardada> Guardada;
    // An authorization kept on disk under the record's key that is not the record's, since another record holds its
    // key or protocol, or computes its key too (OutrosDaChave, ChaveDeUmRegistroCTe.h): the sentence for the clerk
    // ("O CT-e 1 desta janela calcula a chave …, da autorização guardada nesta estação, e a chave … já é do CT-e 1 da
    // série 1 (registro 7, autorizado)"), without a final period, and what to do; Guardada is then empty.
    std::string GuardadaDeOutros, ConselhoGuardadaDeOutros;
};

// Inside the caller's transaction: the states of the record current in Nota as the server holds it, its row locked
// (TravarNota) until the transaction ends, whatever the window's copy shows: a station that issues, cancels or denies
// the record meanwhile has either committed, and is seen, or waits for the caller. A record not stored yet gives the
// window's values; a record gone raises TravarNota's refusal followed by Efeito.
TSituacaoCTe TravarSituacaoCTe(TDataSet& Nota, const std::string& Efeito);
// Whether the record's "Inutilizada" box marks it voided: ticked while holding no authorization (Enviada 1 with a key).
// An authorization recorded wins over the mark, which a database may still hold beside it from before. The box is one
// part of the rule of a voided number; the voidings recorded are the other (NumeroInutilizadoCTe.h).
bool InutilizadaSemAutorizacao(const TSituacaoCTe& Situacao);
// The states a record's Enviada, Chave_acesso, Cancelada, denegada and, when read, Inutilizada columns hold.
TSituacaoCTe SituacaoDasColunas(const QVariant& Enviada, const QVariant& Chave, const QVariant& Cancelada,
                                const QVariant& Denegada, const QVariant& Inutilizada = {});
// The same with the key and protocol the server holds and, for a record it does not hold as sent, the authorization
// kept on disk for it in Ambiente, of the company Modulo is connected to.
TSituacaoCTe TravarSituacaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                               const std::string& Efeito);

// For a record the server holds as sent, the authorization this station keeps on its disk in Ambiente when it is the
// one the server holds (this station issued it); nullopt when it keeps none of that protocol (issued at another
// station) or the record is not sent.
std::optional<TAutorizacaoGuardada> AutorizacaoDestaEstacao(Tfrmmodule& Modulo, const TSituacaoCTe& Situacao,
                                                            TpcnTipoAmbiente Ambiente);

// What the clerk is told of the CT-e Numero holding Enviada 1 with no key (TSituacaoCTe::EnviadaSemChave), without a
// final period: "O CT-e 9 está com a caixa "Enviada" marcada, mas não guarda a chave de acesso de uma autorização
// registrada pelo programa".
std::string TextoEnviadaSemChave(const std::string& Numero);

// What the clerk is told of a record the server holds as sent: "O CT-e 5 foi autorizado pela SEFAZ (protocolo P)",
// with " e cancelado" and " e com o uso denegado" as marked, and " em outra estação" when OutraEstacao.
std::string TextoAutorizadoNoServidor(const std::string& Numero, const TSituacaoCTe& Situacao, bool OutraEstacao);

// Before an event of the CT-e record current in Nota is sent (Evento names it for the clerk: "a carta de correção"):
// the record's states as the server holds them, read under its lock in a transaction of their own (TravarSituacaoCTe,
// in Ambiente), whatever the window shows. Raises EROZuException naming the record, nothing sent, when the server does
// not hold it authorized (its authorization kept on this station and not recorded: "GERAR CTE" first), holds it with
// the use denied, or cancelled (unless Cancelado is accepted: the cancellation finishes such a record), or whose key
// another record holds and the document of that key kept here does not give it (RecusaChaveDeOutroRegistro). A window
// not being typed into then shows the record as the server holds it, as it does when the key stored is not the one it
// showed. A record gone raises TravarNota's refusal.
TSituacaoCTe ExigirCTeAutorizado(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                 const std::string& Evento, bool Cancelado = false);
// The same read again after the clerk's last answer (questions, files), just before the event goes for the key Chave:
// a record cancelled, denied or no longer authorized since the click is refused as there, nothing sent, and so is one
// whose key the server holds is not Chave (DivergenciaChave's text). For the cancellation itself (Cancelamento), a
// record cancelled since the click is refused too: "O CT-e 5 já está cancelado. Nada foi enviado." The window then
// shows the record as the server holds it, as above.
TSituacaoCTe ExigirCTeAutorizadoAoEnviar(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                         const std::string& Evento, const std::string& Chave,
                                         bool Cancelamento = false);

// A write refused because the authority authorized the CT-e and the window did not show it so, its authorization kept
// on this station's disk and not recorded yet ("GERAR CTE" records it).
class ECTeAutorizadoSemRegistro : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// A write refused because the server holds the CT-e sent while the window showed it unsent (issued, cancelled or
// denied at another station, or this station's issue whose write was of unknown outcome): what was typed can never be
// stored, and the window drops it and reads the record again (EGravacaoRecusada), showing it as the server holds it.
class ECTeEnviadoNoServidor : public EGravacaoRecusada {
public:
    using EGravacaoRecusada::EGravacaoRecusada;
};

// Whether Falha is one of those two refusals (RecusarAutorizadoSemRegistro).
bool RecusaDeCTeAutorizado(const std::exception& Falha);

// Whether the window's copy of the record current in Nota shows it sent (an authorization recorded, in Enviada and
// Chave_acesso as the window showed them when the typing began, TDataSet::ValorMostrado), whatever is typed.
bool MostradoEnviado(TDataSet& Nota);

// Inside the caller's transaction, before a write of the CT-e record current in Nota, of its lines or of its finance:
// refuses it while the authority holds the record authorized and the window did not show it so, so that the record,
// its lines and its finance end as the authority authorized them. For an authorization kept on this station's disk
// (in Ambiente) while the server holds the record unsent, ECTeAutorizadoSemRegistro names the protocol and asks for
// "GERAR CTE" first, ending with Efeito ("Nada foi gravado."); for a record the server holds as sent that the window
// showed unsent (MostradoEnviado false), ECTeEnviadoNoServidor says what the server holds (TextoAutorizadoNoServidor)
// and that the window shows it so, ending with EfeitoEnviado (Efeito when empty): the caller reads the record again.
// The record's row stays locked; a record not stored, or no longer stored, is left to the caller's own road.
void RecusarAutorizadoSemRegistro(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente, bool MostradoEnviado,
                                  const std::string& Efeito, const std::string& EfeitoEnviado = {});

// A delete of the CT-e record current in Nota, its number named as the clerk knows it: ExcluirRegistro with Passos,
// refused under the delete's lock when the server holds the record as sent ("ESTE CTE JA FOI ENVIADO A RECEITA
// FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.") or an authorization is kept for it on disk in Ambiente
// (naming it), or it holds Enviada 1 with no key (TextoEnviadaSemChave, and to untick "Enviada" first), or it is
// being sent (EnviosCTe.h), shown to the clerk; nothing deleted. False when refused. Nothing of
// the record is derived again while Passos run (TDerivacaoPeloChamador).
bool ExcluirCTeNaoEnviado(Tfrmmodule& Modulo, TpcnTipoAmbiente Ambiente, TDataSet& Nota,
                          const std::vector<TDataSet*>& Vizinhos, const std::function<void()>& Passos);
