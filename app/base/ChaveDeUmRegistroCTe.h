#pragma once

#include <string>
#include <vector>

#include "app/dados/NumeracaoDocumentos.h"

class QVariant;
class TConexaoBanco;
class TDataSet;

// One key, one record: an authorization or a denial of the authority is recorded into a CT-e record, or a kept file
// taken as the record's, only when no other record holds its key or its protocol; when none holds the key and other
// records of the company compute it (a number and series twice in a database kept from before the one-number rule),
// none of them takes it. Every road that records an answer or takes a kept file follows this rule through
// GravarRespostaCTe (RespostaGravadaCTe.h) and TravarSituacaoCTe (SituacaoCTe.h).

// The records that keep a key from the record Registro.
struct TOutrosDaChave {
    std::vector<TDonoNumero> Donos;  // the other records holding the key or the protocol
    // When none holds it and another record computes the key: every record that computes it (Registro among them
    // when it does), none of which may take it.
    std::vector<TDonoNumero> Calculam;
    bool DoRegistro = false;  // Registro holds the key or the protocol too (a database left so)
    bool Vazio() const { return Donos.empty() && Calculam.empty(); }
};

// Inside the caller's transaction, Registro's row locked: the lock rows of the key Chave and of the protocol Protocolo
// (when not empty) taken until the transaction ends (TravaChaveCTe.h), so that no other station gives them to another
// record meanwhile, and the records holding them read (DonosDaChave, each through its index). A record computes the key
// when it is one of the company's own CT-e of the key's issuer (CTeProprioDaSerie), of its series, number and month of
// issue, holding no key or this one: found through the number's index, those besides Registro locked by their key
// and read again. No other record of the table is waited for. Raises EBancoDados.
TOutrosDaChave OutrosDaChave(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                             const std::string& Protocolo);

// The sentence naming them, without a final period: "a chave … já é do CT-e 1 da série 1 (registro 7, autorizado)"
// ("o protocolo …" when only the protocol is held), or "nenhum registro guarda a chave …, e o CT-e 1 da série 1
// (registro 7, não enviado) e o CT-e 1 da série 001 (registro 8, não enviado) calculam essa mesma chave"; empty when
// Outros is.
std::string TextoOutrosDaChave(const TOutrosDaChave& Outros, const std::string& Chave, const std::string& Protocolo);

// What the clerk does about the CT-e Quem ("o CT-e 1 desta janela") kept from a key by Outros, without a final
// period: gives it, or each record computing the key that is not that key's, another number or deletes it; for a
// record holding the key beside another, nothing is recorded into either.
std::string ConselhoOutrosDaChave(const TOutrosDaChave& Outros, const std::string& Quem);

// What tells that a key Chave or protocol Protocolo typed into the record Registro (its INDEX; null for a record not
// stored yet) is another record's (DonosDaChave: its own key or protocol, or the key of its send under way): "a chave
// … já é do CT-e 1 da série 1 (registro 7, autorizado); cada chave guarda um só CT-e"; empty when no other record
// holds them. Read from what the server holds; raises EBancoDados on its failure.
std::string ChaveDigitadaDeOutro(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                                 const std::string& Protocolo);

// Inside every write of the stored record current in Nota that stores a key or a protocol typed into it (by any road:
// a box, the correction letter's prompt, GRAVAR, leaving a box, a move), their lock rows taken (TravaChaveCTe.h) and
// then, as the server holds them, raises EROZuException when another record holds them (ChaveDigitadaDeOutro), naming
// that record; nothing is written and the typing stays. Nothing for a write that stores neither, nor for an entry note
// or a note of another model than the CT-e's, whose key is its own document's.
void RecusarChaveDigitadaDeOutro(TDataSet& Nota);
