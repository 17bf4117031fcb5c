#pragma once

#include <functional>
#include <string>
#include <vector>

class TDataSet;

// The states of a CT-e record that decide what may be done with it, as the server holds them.
struct TSituacaoCTe {
    bool Enviada = false;    // authorized (Enviada 1)
    bool Cancelada = false;  // Cancelada 1
    bool Denegada = false;   // denegada "1"
};

// Inside the caller's transaction: the states of the record current in Nota as the server holds it, its row locked
// (TravarNota) until the transaction ends, whatever the window's copy shows: a station that issues, cancels or denies
// the record meanwhile has either committed, and is seen, or waits for the caller. A record not stored yet gives the
// window's values; a record gone raises TravarNota's refusal followed by Efeito.
TSituacaoCTe TravarSituacaoCTe(TDataSet& Nota, const std::string& Efeito);

// A delete of the CT-e record current in Nota, its number named as the clerk knows it: ExcluirRegistro with Passos,
// refused under the delete's lock when the server holds the record as sent ("ESTE CTE JA FOI ENVIADO A RECEITA
// FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.", shown to the clerk; nothing deleted). False when refused.
bool ExcluirCTeNaoEnviado(TDataSet& Nota, const std::vector<TDataSet*>& Vizinhos, const std::function<void()>& Passos);
