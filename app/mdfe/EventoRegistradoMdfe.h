#pragma once

// The closing and the cancellation of a manifest once the authority registered them: the registration kept on disk
// by the send, and its record on the manifest's row, which the event's own click and the query of manifests not
// closed both write through here.

#include <optional>
#include <string>
#include <vector>

#include <QVariant>

#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;
namespace mdfe {
class TROZuMDFe;
}

// The authority's registration of event Tipo (sequence 1) of manifest Chave, issued by Cnpj (digits), as kept in the
// processed file of Componente's event folder, under its name or the one it is set aside as (RespostaGuardadaSobONome);
// nullopt when none is kept there. The one reader of the kept closings
// and cancellations.
std::optional<TRespostaGuardada> EventoMdfeGuardado(mdfe::TROZuMDFe& Componente, TpcnTpEvento Tipo,
                                                    const std::string& Chave, const std::string& Cnpj);

// A manifest's number as the clerk reads it: Numero without leading zeros ("5").
std::string NumeroMdfe(const std::string& Numero);

// "O encerramento do MDF-e 5 foi registrado na SEFAZ", "O cancelamento do MDF-e 5 foi registrado na SEFAZ"
// (NumeroMdfe).
std::string EventoMdfeRegistrado(TpcnTpEvento Tipo, const std::string& Numero);

// "O encerramento do MDF-e 5 foi registrado na SEFAZ (protocolo P) e agora foi gravado no banco de dados": the
// registration kept on disk, recorded without a send.
std::string TextoEventoMdfeGravado(TpcnTpEvento Tipo, const std::string& Numero, const std::string& Protocolo);

// Inside the caller's transaction: locks the manifest row of key Id numbered Numero (TravarManifesto, which raises
// when it is gone) and, unless the server already holds it so, marks it closed (teEncerramento) or cancelled
// (teCancelamento), with the marks of that action on the CT-e of its document lines. Returns whether it wrote.
bool GravarEventoMdfe(TConexaoBanco& Conexao, TpcnTpEvento Tipo, const QVariant& Id, const std::string& Numero);

// A manifest the server holds sent, with its key, and neither closed nor cancelled.
struct TManifestoAberto {
    QVariant Id;
    std::string Numero, Chave;
};
std::vector<TManifestoAberto> ManifestosAbertos(TConexaoBanco& Conexao);
