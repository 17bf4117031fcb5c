#pragma once

// Reader of the XML around an NF-e event: a bare event (evento), the authority's reply to a batch
// (retEnvEvento), or both as the processed event (procEventoNFe, whose retEvento stands alone). The event fills
// InfEvento and signature; each infEvento of the reply appends one result to retEvento. The caller puts the
// text into Leitor.Arquivo and calls LerXml; one reader object serves one text.

#include <cstdint>
#include <string>

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace nfe {

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
class TRetInfEventoCollection : public VERIdOrovizIdoz<TRetInfEventoCollectionItem> {};

class TRetEventoNFe {
public:
    int64_t idLote = 0;
    std::string versao;        // of the reply
    std::string versaoPedido;  // of the request (evento), as signed; empty without one
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    TLeitor Leitor;
    int32_t cStat = 0;
    int32_t cOrgao = 0;
    std::string xMotivo;
    TRetInfEventoCollection retEvento;  // in document order
    TInfEvento InfEvento;
    TSignature signature;
    std::string XML;  // left to the caller that cut the processed event out of a larger text

    // True when an event or a reply was read without error. False, without raising, when the text holds
    // neither, is over the size limit of replies, or holds a value that cannot be read (a date that is no
    // date); what was filled before the failure stays. Nothing is cleared first.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;

private:
    void LerEvento();
    void LerDocumentoAutor();
    void LerDetalhe();
    void LerRetorno(const std::string& Grupo);
};

}  // namespace nfe
