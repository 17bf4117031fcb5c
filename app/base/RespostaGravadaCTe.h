#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QVariant>

#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;

// The one writer of the authority's answer about a CT-e's key into its record (notassai), for every road that records
// one: the send and its query, the authorization kept on this station, "Pegar chave de acesso no xml", "REIMPRIMIR",
// "Recarregar as chaves" and the CT-e loaders. The roads decide first whether the answer is the record's own
// (ArquivoDoRegistroCTe.h, AutorizacaoCTe.h); this decides what the record keeps of it.

// An answer of the authority about a record's key: an authorization, or a denial of the use (Denegada).
struct TRespostaCTe {
    std::string Numero;  // the CT-e's number, for the clerk
    std::string Chave, Protocolo;
    bool Denegada = false;
    std::optional<TpcnTipoAmbiente> Ambiente;  // the environment it was given in; nothing: the record's stays
    // Where the clerk's sentences say the answer comes from: "o arquivo", "a resposta da SEFAZ".
    std::string Fonte = "o arquivo";
    // Columns written with the answer into a record not yet recorded sent (the send's receipt, its time, the payer's
    // side it was made with); an empty text is not written. Their names are the program's own.
    std::vector<std::pair<std::string, QVariant>> Extras;
    bool ExtrasSoVazias = false;  // the Extras fill only columns the record holds empty (a receipt held stays)
    // The authority's own answer (the send's, its query's, this station's kept one) rather than a file's: its
    // authorization takes a denial recorded under the same protocol off the record, which is never left denied.
    bool DaSefaz = false;
};

// What became of the record.
struct TRespostaGravada {
    enum class TDesfecho {
        Gravada,    // the record, not yet recorded sent, took the answer
        JaGravada,  // the record held it already (Enviada 1 with its protocol and key, or no key), and keeps it
        // The record holds the same protocol with the other status, or another record holds the key or the
        // protocol, or others compute the key (ChaveDeUmRegistroCTe.h): nothing written.
        Recusada,
    } Desfecho = TDesfecho::Gravada;
    bool CanceladaDepois = false;  // JaGravada of a record cancelled since: it stays cancelled
    // For the clerk, empty when there is nothing to say: the marks the answer took off the record ("Inutilizada",
    // "Cancelada"), the cancellation that stays, or, without a final period, the refusal naming both statuses.
    std::string Texto;
};

// Every column this writer may write, for the window to take them as stored (MostrarColunasGravadas).
inline const std::vector<std::string> ColunasRespostaCTe = {"Enviada",       "denegada",  "Cancelada", "Inutilizada",
                                                            "Chave_acesso",  "Protocolo", "tpamb",     "Recibo",
                                                            "FretePorConta", "HoraSaida"};

// Inside the caller's transaction, the record Registro's row locked and read as the server holds it; the key and the
// protocol read as ChaveLida reads them (ChaveAcesso.h), and stored so. An answer whose key or protocol another record
// holds, or whose key no record holds and another record computes (OutrosDaChave), is refused naming them and what the
// clerk does (the record keeps what it holds, its mark of a send included); but the answer to the record's own send
// (the key its mark went with) is recorded whatever other records hold by typing alone, never sent, and those are
// named in Texto as the ones to correct. A record
// not yet recorded sent (anything but Enviada 1 with Resposta's protocol and its key, or no key, as records stored
// before keys were kept; another protocol recorded is refused by the roads before) takes Enviada 1, denegada "1" for a
// denial ("0" otherwise), Cancelada 0, Inutilizada 0, the key, the protocol, the environment and the Extras, as the
// send writes them; a mark of cancelled or inutilized it held is named for the clerk with the answer. A record already
// recorded sent keeps what it holds, a cancellation with its finance and files included (told when the answer is an
// authorization), only its missing key and environment filled; one whose status recorded is the other (authorized
// against denied) is refused, nothing written, but for the authority's own authorization (DaSefaz), which takes the
// denial off. The record's mark of a send ends unless refused. A record gone raises EROZuException; database failures
// are raised.
TRespostaGravada GravarRespostaCTe(TConexaoBanco& Conexao, const QVariant& Registro, const TRespostaCTe& Resposta);
