// Group writers of TCTeW whose groups are not written yet. Each writes nothing; moving one into the file of its
// group family replaces it.
#include "fiscal/cte/pcteCTeW.h"

namespace cte {

// Modal block (infModal); empty until the modal writers arrive.
void TCTeW::GerarInfModal() {}

}  // namespace cte
