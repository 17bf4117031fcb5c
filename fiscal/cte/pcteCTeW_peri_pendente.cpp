// Stand-in for the dangerous-goods list (peri) until its writer arrives with the normal content's groups;
// the air modal calls it. It writes nothing. Delete this file when the real GerarPeri lands.
#include "fiscal/cte/pcteCTeW.h"

namespace cte {

void TCTeW::GerarPeri() {}

}  // namespace cte
