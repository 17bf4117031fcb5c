#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace mdfe {

// One manifest not closed: its key and authorization protocol.
struct TRetInfMDFeCollectionItem {
    std::string chMDFe;
    std::string nProt;
};
class TRetInfMDFeCollection : public VERIdOrovizIdoz<TRetInfMDFeCollectionItem> {};

// The reply to the query of the manifests not closed (retConsMDFeNaoEnc). The caller puts the reply text into
// Leitor.Arquivo and calls LerXml.
class TRetConsMDFeNaoEnc {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    TRetInfMDFeCollection InfMDFe;  // one item per infMDFe, in reply order

    // False, every field unchanged, when the text has no retConsMDFeNaoEnc or is over the reply size limit;
    // otherwise the list is read anew. False, keeping what was read so far, when a value cannot be read. Never
    // raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;
};

}  // namespace mdfe
