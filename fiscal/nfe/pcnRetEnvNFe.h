#pragma once

#include "fiscal/dfe/pcnRetEnvDFe.h"

namespace nfe {

// The authority's reply to an asynchronous NF-e submission (retEnviNFe): status, and for a batch received its
// receipt (infRec). A synchronous submission's reply is read with TRetConsSitNFe instead.
class TretEnvNFe : public TRetEnvDFe {
public:
    TretEnvNFe() : TRetEnvDFe("retEnviNFe") {}
};

}  // namespace nfe
