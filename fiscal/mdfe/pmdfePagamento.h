#pragma once

// The freight payment group infPag as the MDF-e writes and reads it, in the manifest's road group and in the
// payment events.

#include "fiscal/mdfe/pmdfeMDFe_rodo.h"
#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnLeitor.h"

namespace mdfe {

// One payment's content inside its open infPag group: payer, components, contract value, the high-performance
// indicator (only with ComAltoDesempenho: the events have none), kind, advance and its anticipation, the
// instalments (of a payment in instalments only), the kind of anticipation and the bank group, which names one way
// to pay: the PIX key, else the payment institution, else bank and branch.
void wPagamento(TGerador& Gerador, const TinfPagCollectionItem& Pagamento, bool ComAltoDesempenho);

// Reads the payments of the group at level Nivel - 1 (each infPag at Nivel) into Pagamentos: the payer (CNPJ or
// CPF only without a foreign identification), the values and codes, the components, the instalments of a payment
// in instalments only, and the one way to pay the bank group names. An absent anticipation indicator is no
// permission, as an absent high-performance one is none.
void LerPagamentos(TLeitor& Leitor, int Nivel, TinfPagCollection& Pagamentos);

}  // namespace mdfe
