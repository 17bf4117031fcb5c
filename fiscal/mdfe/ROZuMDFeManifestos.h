#pragma once

// The manifests held by the MDF-e component: each item is one MDF-e model with its writer and reader, preset at
// creation from the component's settings. The list owns its items; an item refers back to its list, and the list
// to the component, which must outlive both. Not thread-safe.

#include "fiscal/dfe/ROZuDFeDocumentos.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"

class TROZuComponent;

namespace mdfe {

class TConfiguracoesMDFe;
class TManifestos;
class TROZuMDFe;

class Manifesto {
public:
    // Presets the model: model "58", the configured layout version, environment and emission form, issued by
    // "ROZuMDFe".
    explicit Manifesto(TManifestos& AColecao);
    Manifesto(const Manifesto&) = delete;
    Manifesto& operator=(const Manifesto&) = delete;

    TMDFe MDFe;

    TManifestos& Colecao() const { return FColecao; }
    TMDFeW& MDFeW() { return FMDFeW; }
    TMDFeR& MDFeR() { return FMDFeR; }

private:
    TManifestos& FColecao;
    TMDFeW FMDFeW;
    TMDFeR FMDFeR;
};

// Items are created only through Add and Insert, so that each gets its presets.
class TManifestos : public TDocumentosComponente<TManifestos, Manifesto, TROZuMDFe> {
public:
    // AOwner must be an MDF-e component: EROZuMDFeException "AOwner deve ser do tipo TROZuMDFe" otherwise.
    explicit TManifestos(TROZuComponent& AOwner);

    TROZuMDFe& ROZuMDFe() const { return Owner(); }
    TConfiguracoesMDFe& Configuracoes() const;
};

}  // namespace mdfe
