#pragma once

// The freight payment group infPag as the MDF-e writes it, in the manifest's road group and in the payment events.

#include "fiscal/mdfe/pmdfeMDFe_rodo.h"
#include "fiscal/xml/pcnGerador.h"

namespace mdfe {

// One payment's content inside its open infPag group: payer, components, contract value, the high-performance
// indicator (only with ComAltoDesempenho: the events have none), kind, advance and its anticipation, the
// instalments (of a payment in instalments only), the kind of anticipation and the bank group, which names one way
// to pay: the PIX key, else the payment institution, else bank and branch.
void wPagamento(TGerador& Gerador, const TinfPagCollectionItem& Pagamento, bool ComAltoDesempenho);

}  // namespace mdfe
