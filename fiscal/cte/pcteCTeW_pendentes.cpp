// Group writers of TCTeW whose groups are not written yet. Each writes nothing; moving one into the file of its
// group family replaces it.
#include "fiscal/cte/pcteCTeW.h"

namespace cte {

// Normal CT-e content with its modal block (infCTeNorm).
void TCTeW::GerarInfCTeNorm() {}

}  // namespace cte
