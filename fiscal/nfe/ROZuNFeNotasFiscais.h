#pragma once

// The invoices held by the NF-e component: each item is one NF-e or NFC-e model, preset at creation from the
// component's settings. The list owns its items; an item refers back to its list, and the list to the
// component, which must outlive both. Not thread-safe.

#include "fiscal/dfe/ROZuDFeDocumentos.h"
#include "fiscal/nfe/pcnNFe.h"

namespace nfe {

class TNotasFiscais;
class TROZuNFe;

class NotaFiscal {
public:
    // Presets the model: model code, layout version, environment and emission form of the component's
    // configuration; an outgoing invoice paid at sight issued by "ROZuNFe"; the print layout of the attached
    // printing component, when there is one; the issuer's address "SEM NUMERO" in Brazil.
    explicit NotaFiscal(TNotasFiscais& AColecao);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe NFe;

    TNotasFiscais& Colecao() const { return FColecao; }

private:
    TNotasFiscais& FColecao;
};

// Items are created only through Add and Insert, so that each gets its presets.
class TNotasFiscais : public TDocumentosComponente<TNotasFiscais, NotaFiscal, TROZuNFe> {
public:
    using TDocumentosComponente::TDocumentosComponente;

    TROZuNFe& ROZuNFe() const { return Owner(); }
};

}  // namespace nfe
