#pragma once

#include <functional>
#include <optional>
#include <string>

#include "fiscal/xml/pcnConversao.h"

class QObject;
class TConexaoBanco;
class Tfrmmodule;

// A manifest the authority authorized carries what the authority holds: while it is neither closed nor cancelled,
// its document lines, vehicle (with its driver and owner), trailers, cities and route are not added, changed or
// removed. A closed or cancelled manifest frees its documents again: its lines may go, to be picked into a new
// manifest. A manifest whose row still says unsent while the authorization of the key stored in it is kept on disk
// (the processed "<key>-mdfe.xml" of the company's MDF-e folder, or the name it is set aside as, a record that failed
// after the authority answered)
// is authorized too, until "Gerar MDFe" records it.

// The manifest row as the server holds it.
struct TSituacaoManifesto {
    bool Enviado = false, Encerrado = false, Cancelado = false;
    std::string Chave, Protocolo;
};

// Inside the caller's transaction: the manifest numbered Numero, its row locked (FOR UPDATE) until the transaction
// ends, after any station's authorization, closing or cancellation of it committed; nullopt when there is none.
std::optional<TSituacaoManifesto> TravarSituacaoManifesto(TConexaoBanco& Conexao, const std::string& Numero);

// The protocol of the authorization kept on disk, for this station's company (Modulo's tblempresa), of the key of a
// manifest whose row says unsent, given in Ambiente; nullopt when there is none (no key, no file, or a file the
// authority's answer in which is not an authorization in that environment).
std::optional<std::string> AutorizacaoGuardada(Tfrmmodule& Modulo, const TSituacaoManifesto& Situacao,
                                               TpcnTipoAmbiente Ambiente);

// What the clerk is told of a manifest numbered Numero authorized with Protocolo whose record was not written: the
// authorization kept and that "Gerar MDFe" finishes it before anything else is done with the manifest.
std::string TextoAutorizacaoGuardada(const std::string& Numero, const std::string& Protocolo);

// Inside the caller's transaction, the manifest numbered Numero locked (TravarSituacaoManifesto): raises
// EGravacaoRecusada (ExclusaoRegistro.h) naming it, nothing written, when it is authorized, sent or kept (in
// Ambiente), and neither closed nor cancelled. A manifest the server does not hold passes (its own lock refuses it
// where that matters).
void ExigirConteudoAlteravel(Tfrmmodule& Modulo, const std::string& Numero, TpcnTipoAmbiente Ambiente);

// Makes that check the lock of every row of Modulo's manifest datasets (tblmdfe and FilhasManifesto,
// TDataSet::SetTravaDaLinha): each post or delete of a document line, vehicle, trailer, city or route state, by a
// grid, a navigator, a field or a button, first locks its manifest and is refused by it; so is a post of the manifest
// row that changes anything but what records the authority's answers (key, protocol, sent, closed, cancelled,
// status), and its delete. An authorization kept counts in the environment Ambiente gives at the time. The lock ends
// with Dono; Modulo outlives it.
void TravarConteudoPeloManifesto(QObject& Dono, Tfrmmodule& Modulo, std::function<TpcnTipoAmbiente()> Ambiente);
