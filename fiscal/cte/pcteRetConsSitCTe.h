#pragma once

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/cte/pcteRetEnvEventoCTe.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace cte {

// The cancellation result of a cancelled CT-e (infCanc).
struct TRetCancCTe {
    std::string versao;
    std::string Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    std::string chCTe;
    TDateTime dhRecbto = 0;
    std::string nProt;
};

// One processed event listed in the reply.
struct TRetEventoCTeCollectionItem {
    TRetEventoCTe RetEventoCTe;  // read from the procEventoCTe group, whose text it keeps in XML
};

class TRetEventoCTeCollection : public VERIdOrovizIdoz<TRetEventoCTeCollectionItem> {};

// The reply to the status query of one CT-e (retConsSitCTe); the reception services read the replies of the
// synchronous reception with it too, once their root is renamed. The caller puts the reply text into
// Leitor.Arquivo and calls LerXml.
class TRetConsSitCTe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    std::string chCTe;  // the protocol's key, else the cancellation's
    TProcCTe protCTe;   // the authorization protocol, read for the statuses that carry one
    TRetCancCTe retCancCTe;
    // The processed events of the CT-e, in document order; each read replaces the list (empty before any read).
    TRetEventoCTeCollection procEventoCTe;
    std::string XMLprotCTe;  // the protCTe group as received

    // False when the text has no retConsSitCTe group or is over the reply size limit; false, keeping what was
    // read so far, when a field cannot be read. Never raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;

private:
    void LerProtocolo();
    void LerCancelamento();
    void LerEventos();
};

}  // namespace cte
