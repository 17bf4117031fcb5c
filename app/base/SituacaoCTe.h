#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Excecoes.h"

class QVariant;
class TDataSet;
class Tfrmmodule;

// The states of a CT-e record that decide what may be done with it, as the server holds them.
struct TSituacaoCTe {
    bool Enviada = false;    // authorized (Enviada 1)
    bool Cancelada = false;  // Cancelada 1
    bool Denegada = false;   // denegada "1"
    // The protocol of an authorization kept on this station's disk (AutorizacaoGuardadaCTe.h) while the server does
    // not hold the record as sent: the authority holds it authorized, and the record counts as sent. Empty for none.
    std::string AutorizacaoGuardada;
};

// Inside the caller's transaction: the states of the record current in Nota as the server holds it, its row locked
// (TravarNota) until the transaction ends, whatever the window's copy shows: a station that issues, cancels or denies
// the record meanwhile has either committed, and is seen, or waits for the caller. A record not stored yet gives the
// window's values; a record gone raises TravarNota's refusal followed by Efeito.
TSituacaoCTe TravarSituacaoCTe(TDataSet& Nota, const std::string& Efeito);
// The states a record's Enviada, Cancelada and denegada columns hold.
TSituacaoCTe SituacaoDasColunas(const QVariant& Enviada, const QVariant& Cancelada, const QVariant& Denegada);
// The same, with the authorization kept on disk for the record, of the company Modulo is connected to.
TSituacaoCTe TravarSituacaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, const std::string& Efeito);

// A write refused because the authority authorized the CT-e and its record does not hold that yet.
class ECTeAutorizadoSemRegistro : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Whether the window's copy of the record current in Nota shows it sent (Enviada 1 as last read), whatever is typed.
bool MostradoEnviado(TDataSet& Nota);

// Inside the caller's transaction, before a write of the CT-e record current in Nota, of its lines or of its finance:
// raises ECTeAutorizadoSemRegistro while the authority holds the record authorized and its issue is not finished, so
// that the record, its lines and its finance end as the authority authorized them: an authorization kept on disk for
// a record the server does not hold as sent, or a record the server holds as sent that the window showed unsent
// (MostradoEnviado false: the write was of unknown outcome). The text names the record and the protocol,
// asks for "GERAR CTE" first and ends with Efeito ("Nada foi gravado."). The record's row stays locked; a record not
// stored, or no longer stored, is left to the caller's own road.
void RecusarAutorizadoSemRegistro(Tfrmmodule& Modulo, TDataSet& Nota, bool MostradoEnviado, const std::string& Efeito);

// The CT-e records and lines the windows edit (tblnota with its lines tblitensnota, and the CT-e list's qnotassai, of
// Modulo) refuse every post and delete of a record for which an authorization is kept on disk while the server does
// not hold it as sent (RecusarAutorizadoSemRegistro); a post that records the authorization itself (Enviada 1 with its
// protocol) goes.
void TravarCTeAutorizadoSemRegistro(Tfrmmodule& Modulo);

// A delete of the CT-e record current in Nota, its number named as the clerk knows it: ExcluirRegistro with Passos,
// refused under the delete's lock when the server holds the record as sent ("ESTE CTE JA FOI ENVIADO A RECEITA
// FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.") or an authorization is kept for it on disk (naming it), shown
// to the clerk; nothing deleted. False when refused.
bool ExcluirCTeNaoEnviado(Tfrmmodule& Modulo, TDataSet& Nota, const std::vector<TDataSet*>& Vizinhos,
                          const std::function<void()>& Passos);
