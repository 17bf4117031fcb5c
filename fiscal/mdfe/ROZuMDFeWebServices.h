#pragma once

// The MDF-e web services of the component: one object per service, each reused for every call. The services
// join this set one by one; until then the set holds none.

namespace mdfe {

class TWebServices {};

}  // namespace mdfe
