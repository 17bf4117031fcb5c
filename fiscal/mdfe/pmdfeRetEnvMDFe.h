#pragma once

#include "fiscal/dfe/pcnRetEnvDFe.h"

namespace mdfe {

// The authority's reply to a batch reception of MDF-e (retEnviMDFe).
class TretEnvMDFe : public TRetEnvDFe {
public:
    TretEnvMDFe() : TRetEnvDFe("retEnviMDFe") {}
};

}  // namespace mdfe
