#pragma once

// Reads the texts of the MDF-e event exchange: the authority's answer (retEventoMDFe, or a retEnvEvento batch
// answer), an event request (eventoMDFe) and the processed event (procEventoMDFe, which holds both), and builds
// the processed event the event service stores.

#include <cstdint>
#include <string>

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace mdfe {

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
class TRetInfEventoCollection : public VERIdOrovizIdoz<TRetInfEventoCollectionItem> {};

class TRetEventoMDFe {
public:
    TLeitor Leitor;                       // the caller puts the whole text into Leitor.Arquivo
    int64_t idLote = 0;                   // not read
    std::string versao;                   // of the answer
    std::string versaoPedido;             // of the request (eventoMDFe), as signed; empty without one
    TpcnTipoAmbiente tpAmb = taProducao;  // the last answer item's
    std::string verAplic;                 // not read
    int32_t cOrgao = 0;                   // not read
    int32_t cStat = 0;                    // the last answer item's
    std::string xMotivo;                  // the last answer item's
    TInfEvento InfEvento;                 // the request's infEvento
    TSignature signature;                 // the request's signature
    TRetInfEventoCollection retEvento;    // one item per answer infEvento; at least one after an answer
    std::string XML;                      // not read; the consult reply puts the whole procEventoMDFe here

    // True when the text held a request or an answer; false otherwise and when anything failed inside (nothing
    // is passed on). What was read until a failure stays.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;
};

// The processed event of the k-th event (from 1) of a signed request and the answer: procEventoMDFe (versao,
// the MDF-e namespace) holding eventoMDFe (versao) with that infEvento and the XML-DSig Signature of its
// SignedInfo, SignatureValue and KeyInfo, copied unchanged, then retEventoMDFe (versao) with the first answer
// infEvento of the same key, copied unchanged. Empty when the request has no k-th event or the answer no
// infEvento of its key.
std::string MontarProcEventoMDFe(const std::string& PedidoAssinado, const std::string& Resposta, int k,
                                 const std::string& Versao);

}  // namespace mdfe
