#include "fiscal/cte/pcteCTeR.h"

namespace cte {

// Normal CT-e content with its documents, cargo, billing and modal groups: not read yet.
void TCTeR::LerInfCTeNorm() {}

}  // namespace cte
