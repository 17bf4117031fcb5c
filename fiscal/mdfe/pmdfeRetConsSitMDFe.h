#pragma once

#include <cstdint>
#include <string>

#include "fiscal/mdfe/pmdfeProcMDFe.h"
#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace mdfe {

// One processed event listed in a consult reply.
struct TRetEventoMDFeCollectionItem {
    TRetEventoMDFe RetEventoMDFe;  // read from the procEventoMDFe group, whose text it keeps in XML
};
class TRetEventoMDFeCollection : public VERIdOrovizIdoz<TRetEventoMDFeCollectionItem> {};

// The reply to the consult of one MDF-e (retConsSitMDFe). The synchronous reception reads its reply (retMDFe) with
// it too, once its root is renamed retConsSitMDFe. The caller puts the reply text into Leitor.Arquivo and calls
// LerXml; one object may read several replies in turn.
class TRetConsSitMDFe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    std::string chMDFe;                       // the protocol's key
    TProcMDFe protMDFe;                       // read for cStat 100, 101, 104 and 132
    TRetEventoMDFeCollection procEventoMDFe;  // in document order
    std::string XMLprotMDFe;                  // the protMDFe element exactly as received

    // False, every field unchanged, when the text has no retConsSitMDFe or is over the reply size limit.
    // Otherwise each reading starts from an empty protocol, protocol text and event list, so nothing of an
    // earlier reply stays attached to this one; false, keeping what was read so far, when a value cannot be
    // read. A processed event that fails to read keeps what it read and does not fail the reply. Never raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;
};

}  // namespace mdfe
