#pragma once

#include <optional>
#include <string>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/FalhaSefaz.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/dados/EnviosCTe.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/Excecoes.h"

class TDataSet;
class Tfrmmodule;

// The authority's authorization of a CT-e, as its record keeps it.
struct TAutorizacaoCTe {
    std::string Numero;  // the CT-e's number, for the clerk
    std::string Chave;
    std::string Protocolo;
    std::string Recibo;  // empty when the answer was not the send's own (kept on disk, or queried): the record's stays
    std::string FretePorConta;  // the payer's side the document was made with; empty: the record's stays
    bool Denegada = false;      // the authority's answer denies the use (recorded sent, marked denied)
    // The environment the answer was given in, kept with it (AmbienteCTe.h); empty: the record's stays.
    std::optional<TpcnTipoAmbiente> Ambiente;
};

// The authorization the database could not record: its text is the whole message for the clerk.
class EAutorizacaoNaoGravada : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Records Autorizacao in the CT-e record current in Nota, in one transaction of Nota's connection under the record's
// lock (TravarNota), as every answer of the authority is recorded (GravarRespostaCTe, RespostaGravadaCTe.h): Enviada 1
// with the key and the protocol together, so that no record holds a protocol without being marked sent, with the
// environment of the answer (AmbienteCTe.h), the send's receipt, time and payer's side, and the record's mark of a
// send ended (EnviosCTe.h). Only the answer's columns are written: what is typed in the window stays typed and
// unstored, the window taking those columns as stored (MostrarColunasGravadas), and the other columns stay as the
// server holds them. A record the server holds sent (an authorization recorded, AutorizacaoRegistrada.h) with another
// protocol, or with this one and the other status, is not written over. What a failed run left not read again is read
// first, keeping what is typed. When this fails, the window goes back to what the server holds or, the
// server out of reach, to what it showed before, marked to be read again (never showing the record sent while the
// server may lack it), and EROZuException tells the clerk that the authority authorized the CT-e and that "GERAR CTE"
// again finishes the record (EAutorizacaoNaoGravada, with TextoRespostaNaoGravada).
// Returns what the answer says of the marks it took off the record, for the clerk (empty for none).
std::string GravarAutorizacaoCTe(TDataSet& Nota, const TAutorizacaoCTe& Autorizacao);

// What "GERAR CTE" does with the record current in Nota, decided before anything is built from what the server holds,
// in one transaction under the record's lock (TravarSituacaoCTe, with the answers kept for Ambiente): send it, finish
// it from the authorization kept on this station's disk (the server holds it unsent with an authorization kept, or
// holds it sent with the protocol kept here while the window showed it unsent: this station's issue whose write was
// of unknown outcome), or refuse, nothing sent, with the sentence for the clerk: a record the server holds sent
// otherwise (Reler: the window is to show it as stored), marked cancelled or denied (naming the boxes to untick),
// holding a voided number, its box ticked or its number recorded voided in Ambiente (never sent again: the rule of
// NumeroInutilizadoCTe.h, which the finance shares; RecusaInutilizadoCTe, InutilizacaoCTe.h), holding Enviada 1 with no
// key (TextoEnviadaSemChave: untick it to send, or take the CT-e's own file with "Pegar chave de acesso no xml"),
// holding a number another record holds (NumeroDoRegistroCTe.h), computing the key of an authorization kept on this
// station that another record holds or computes too (TSituacaoCTe::GuardadaDeOutros, naming it and what to do), or
// held, or its lines, otherwise than the window read them (TDataSet::TravarComoLido: changed at another station;
// Reler). A record marked as being sent (EnviosCTe.h) by another station for less than MinutosEnvioEmCurso is refused,
// its send taken as still under way; marked otherwise (this station's send, or one left by a station that stopped), it
// is queried (Consultar, with Envio, the mark): nothing is built, signed, written nor sent before the authority answers
// about that send's key. A mark found on a record the server holds sent, cancelled or denied is ended.
struct TEmissaoDecidida {
    enum class TAcao { Enviar, Concluir, Recusar, Consultar } Acao = TAcao::Enviar;
    std::optional<TAutorizacaoGuardada> Guardada;  // Concluir
    std::string Recusa;                            // Recusar
    bool Reler = false;
    std::optional<TEnvioCTe> Envio;  // Consultar
};
// A record gone raises TravarNota's refusal ("nada foi enviado."). Estacao: this station (EstacaoAtual).
TEmissaoDecidida DecidirEmissaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente, bool MostradoEnviado,
                                   const std::string& Estacao);

// Once "GERAR CTE" made the document of the record current in Nota (key Chave, for the environment Ambiente), just
// before it goes: in a transaction of its own under the record's lock, the record marked as being sent by Estacao to
// that environment (EnviosCTe.h), unless the server holds it sent, marked by any send, or, with its lines, otherwise
// than the window read them, or another record holds its number or the key Chave (OutrosDaChave), or it holds a voided
// number for that environment (NumeroInutilizadoCTe.h); those raise EROZuException, nothing sent
// (ECTeAlteradoEmOutraEstacao for the lines, the window to read it again).
void MarcarEnvioDoRegistro(TDataSet& Nota, const std::string& Chave, TpcnTipoAmbiente Ambiente,
                           const std::string& Estacao);
// A failure before anything of a first attempt was sent, or a rejection shown: the mark of the record Registro
// removed, in a transaction of its own; a failure leaves it for the next click to decide.
void EncerrarEnvioDoRegistro(Tfrmmodule& Modulo, const QVariant& Registro);
// In a transaction of its own, the mark of the record current in Nota ended when the server holds the record sent,
// cancelled or denied; a failure leaves it for the next write to end.
void EncerrarEnvioDeRegistroRespondido(TDataSet& Nota);

// What the clerk is told when the server holds the CT-e Numero, or its lines, otherwise than the window read them.
std::string TextoAlteradoEmOutraEstacao(const std::string& Numero);
// What the clerk is told by "GERAR CTE" of a record another send holds (its mark, Envio; Estacao this station):
// nothing sent, and the next step (TextoProximoPassoDoEnvio).
std::string TextoEnvioEmCurso(const std::string& Numero, const TEnvioCTe& Envio, const std::string& Estacao);
// What the clerk is told when the request about the send of the CT-e Numero with key Chave to Servico, in Ambiente,
// got no answer (Falha): what failed, by its stage; that the CT-e stays as sent until that service answers about the
// key; for an authority out of reach alone, what can be done meanwhile (the service issued as a new CT-e, with
// another number, in SVC contingency where the state's authority is down); and what "GERAR CTE" does next.
std::string TextoSemRespostaDaSefaz(const std::string& Numero, const std::string& Chave, const TServicoCTe& Servico,
                                    TpcnTipoAmbiente Ambiente, const TFalhaSefaz& Falha);
// What the clerk is told when the send of the CT-e Numero to Servico, in Ambiente, failed before its request left this
// station (TFalhaSefaz::AntesDoPedido): what failed and what to check, that nothing arrived and the send's mark ended,
// and that "GERAR CTE" sends it once corrected.
std::string TextoEnvioNaoSaiu(const std::string& Numero, const TServicoCTe& Servico, TpcnTipoAmbiente Ambiente,
                              const TFalhaSefaz& Falha);
// What the clerk is told when the SVC the key Chave of the CT-e Numero was sent to answered, in Ambiente, that it no
// longer serves (SVC, its answer), and the state's authority Estado, asked in its place, answered DoEstado without an
// authorization or a denial of the key, or failed (Falha): each service named with what it said; the record stays as
// sent and nothing was sent; the next "GERAR CTE" asks again; the service can be issued now as a new CT-e with another
// number, and should this one show as authorized later, one of the two is to be cancelled within the authority's
// period; the number is freed otherwise only by its inutilization at the state's authority.
std::string TextoSVCEncerrada(const std::string& Numero, const std::string& Chave, TpcnTipoAmbiente Ambiente,
                              const TRespostaServico& SVC, const TServicoCTe& Estado,
                              const std::optional<TRespostaServico>& DoEstado, const std::optional<TFalhaSefaz>& Falha);
// What "GERAR CTE" tells of the CT-e Numero whose mark Envio (Estacao this station) names no environment (a mark
// written before it was kept) and whose document of that send this station does not keep in PastaCTe: both
// environments named, nothing asked nor sent, and the file to bring.
std::string TextoEnvioSemAmbiente(const std::string& Numero, const TEnvioCTe& Envio, const std::string& Estacao,
                                  const std::string& PastaCTe);
