// The item's taxes other than ICMS (IPI, II, PIS, PISST, COFINS, COFINSST), its service tax, the ICMS shared
// with the destination state, the returned tax and the item notes. These groups are not written yet: the
// imposto frame already calls them in their places, and an item goes out with its ICMS alone.
#include "fiscal/nfe/pcnNFeW.h"

namespace nfe {

void TNFeW::GerarIPI(int) {}
void TNFeW::GerarII(int) {}
void TNFeW::GerarPIS(int) {}
void TNFeW::GerarPISST(int) {}
void TNFeW::GerarCOFINS(int) {}
void TNFeW::GerarCOFINSST(int) {}
void TNFeW::GerarISSQN(int) {}
void TNFeW::GerarICMSUFDest(int) {}
void TNFeW::GerarImpostoDevol(int) {}
void TNFeW::GerarObsItem(int) {}

}  // namespace nfe
