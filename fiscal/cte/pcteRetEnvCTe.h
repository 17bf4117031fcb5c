#pragma once

#include "fiscal/dfe/pcnRetEnvDFe.h"

namespace cte {

// The authority's reply to a batch reception of CT-e (retEnviCte, spelled so by the layout).
class TretEnvCTe : public TRetEnvDFe {
public:
    TretEnvCTe() : TRetEnvDFe("retEnviCte") {}
};

}  // namespace cte
