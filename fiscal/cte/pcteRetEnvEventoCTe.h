#pragma once

// Reader of the XML around a CT-e event: the request (eventoCTe, or evento), the authority's reply
// (retEnvEvento, retEventoCTe or retEvento), or both as the processed event (procEventoCTe). The request fills
// InfEvento and signature, each infEvento of the reply one item of retEvento. The caller puts the text into
// Leitor.Arquivo and calls LerXml.

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace cte {

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
class TRetInfEventoCollection : public VERIdOrovizIdoz<TRetInfEventoCollectionItem> {};

class TRetEventoCTe {
public:
    TLeitor Leitor;
    int64_t idLote = 0;
    std::string versao;                   // of the reply group
    std::string versaoPedido;             // of the request (eventoCTe), as signed; empty without one
    TpcnTipoAmbiente tpAmb = taProducao;  // tpAmb, cStat and xMotivo of the last result read
    std::string verAplic;
    int32_t cOrgao = 0;
    int32_t cStat = 0;
    std::string xMotivo;
    TInfEvento InfEvento;
    TRetInfEventoCollection retEvento;
    std::string XML;  // left to the caller (the status query keeps the processed event's text here)
    TSignature signature;

    // True when the request or the reply was found and read. False, without raising, when neither is there,
    // when the text is over the size limit of replies, or when a field cannot be read (an integer field that
    // is no integer, a date that is no date); what was filled before the failure stays. Nothing is cleared
    // first: a second call appends further results and list items. A reply group without any infEvento still
    // gives one (empty) result.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;

private:
    void LerPedido();
    void LerDetalhe();
    void LerRetorno(const std::string& Grupo);
};

}  // namespace cte
