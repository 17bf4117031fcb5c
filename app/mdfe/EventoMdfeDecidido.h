#pragma once

// Whether the closing or the cancellation of a manifest goes to the authority, decided before anything is built or
// sent from what the server holds of the manifest and the authority's registrations of either kept on disk: a
// manifest is never both closed and cancelled.

#include <optional>
#include <string>

#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;
namespace mdfe {
class TROZuMDFe;
}

struct TEventoMdfeDecidido {
    bool Enviar = true;
    // Not sent: why, for the clerk ("O MDF-e 5 está cancelado e não pode ser encerrado: nada foi enviado.").
    std::string Recusa;
    // The other event (the cancellation before a closing, the closing before a cancellation), registered by the
    // authority and kept on disk while the server holds the manifest open: recorded before the refusal is told.
    struct TGuardado {
        TpcnTpEvento Tipo;
        TRespostaGuardada Registro;
    };
    std::optional<TGuardado> Gravar;
    // The manifest is closed at the authority (the server holds it so, or its closing is to be recorded): its row of
    // the list of manifests not closed is shown so.
    bool Encerrado = false;
};

// Before the closing or the cancellation (Tipo) of the manifest numbered Numero, of key Chave, whose issuer is Cnpj
// (digits): its row read under its lock in a transaction of its own, which writes nothing (TravarSituacaoManifesto),
// and its registrations kept in Componente's event folder, in Componente's environment (EventoMdfeGuardado).
// Not sent when the server holds the manifest under another key than Chave (DivergenciaChave's text), or holds the
// other event ("está cancelado e não pode ser encerrado"), or the other event is kept while the server holds the
// manifest open (Gravar, refused the same way), or the server holds Tipo itself and its registration is not kept
// ("já está encerrado"). A registration of Tipo kept is sent: the send records it without a second one. A manifest
// the server does not hold is sent: only the kept files decide.
TEventoMdfeDecidido DecidirEventoMdfe(TConexaoBanco& Conexao, mdfe::TROZuMDFe& Componente, TpcnTpEvento Tipo,
                                      const std::string& Numero, const std::string& Chave, const std::string& Cnpj);
