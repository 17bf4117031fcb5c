#pragma once

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace nfe {

// The cancellation record of the older layouts (infCanc).
struct TRetCancNFe {
    std::string versao;  // never filled
    TpcnTipoAmbiente tpAmb = taProducao;
    TDateTime dhRecbto = 0;
    int32_t cStat = 0;
    int32_t cUF = 0;
    std::string chNFE;
    std::string verAplic;
    std::string nProt;
    std::string xMotivo;
};

// One processed event listed in the reply.
struct TRetEventoNFeCollectionItem {
    TRetEventoNFe RetEventoNFe;  // read from the procEventoNFe group, whose text it keeps in XML
};
class TRetEventoNFeCollection : public VERIdOrovizIdoz<TRetEventoNFeCollectionItem> {};

// The reply to the situation query of one NF-e (retConsSitNFe). The submission services read the reply of a
// synchronous submission with it too, once its root is renamed retConsSitNFe: that reply brings nRec and status
// 104 with the protocol. The caller puts the reply text into Leitor.Arquivo and calls LerXml; one object may read
// several replies in turn.
class TRetConsSitNFe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    TDateTime dhRecbto = 0;  // as written, any offset dropped
    std::string chNfe;
    // The authorization protocol, for the statuses that carry one (authorized, cancelled, denied, lot processed).
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;                 // for the cancelled statuses
    TRetEventoNFeCollection procEventoNFe;  // in document order
    std::string nRec;
    std::string XMLprotNFe;  // the protNFe element exactly as received

    // False, every field unchanged, when the text has no retConsSitNFe or is over the reply size limit. Otherwise
    // each reading starts from an empty protocol, protocol text, cancellation record and event list, so nothing
    // of an earlier reply is left attached to this one; false, keeping what was read so far, when a value cannot
    // be read. A processed event that fails to read keeps what it read and does not fail the reply. Never raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;

private:
    void LerProtocolo();
    void LerCancelamento();
    void LerEventos();
};

}  // namespace nfe
