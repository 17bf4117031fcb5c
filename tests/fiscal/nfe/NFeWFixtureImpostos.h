#pragma once

#include <string>

#include "fiscal/nfe/pcnNFe.h"

// The item taxes other than ICMS in the NF-e writer tests. Every value fits the official 4.00 schema.

namespace nfe_teste {

// The document as an NFC-e of SP to a consumer without identification (model 65, internal operation).
void TornarNFCe(nfe::TNFe& NFe);

// The PIS and COFINS groups that an NF-e item gets with nothing set (situation 01, amounts zero), with the
// percentages of the layout version.
std::string ContribuicoesZeradas(double Versao);

// Items of an NF-e covering the taxes after ICMS: IPI taxed by percentage and by quantity and not taxed; the
// import tax of an import CFOP; PIS and COFINS in every inner group; PISST and COFINSST (percentage form, with
// their total indicators); a service item with ISSQN and the document's ISSQNtot; the ICMS shared with the
// destination state; the returned tax; item notes with accented and markup characters in xCampo.
void PreencherItensOutrosImpostos(nfe::TNFe& NFe);

// Items of an NFC-e: PIS and COFINS left out when nothing is set, not taxed, and "other" with zero amounts; an
// IPI that an NFC-e never writes; a service item; item notes of the tax office only.
void PreencherItensOutrosImpostosNFCe(nfe::TNFe& NFe);

}  // namespace nfe_teste
