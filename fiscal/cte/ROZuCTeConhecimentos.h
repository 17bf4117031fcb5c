#pragma once

// The documents held by the CT-e component: each item is one CT-e, CT-e OS or GTV-e model, preset at creation
// from the component's settings. The list owns its items; an item refers back to its list, and the list to the
// component, which must outlive both.

#include <memory>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace cte {

class TConhecimentos;
class TROZuCTe;

class Conhecimento {
public:
    // Presets the model: model code, layout version, environment and emission form of the component's
    // configuration; a normal CT-e issued by "ROZuCTe", not global, not changing its payer; the print layout of
    // the attached printing component, when there is one.
    explicit Conhecimento(TConhecimentos& AColecao);
    Conhecimento(const Conhecimento&) = delete;
    Conhecimento& operator=(const Conhecimento&) = delete;

    TCTe CTe;
    std::string NomeArqPDF;  // the full name of the last PDF the printing component wrote for this CT-e

    TConhecimentos& Colecao() const { return FColecao; }

private:
    TConhecimentos& FColecao;
};

// Items are created only through Add, so that each gets its presets.
class TConhecimentos : private VERIdOrovizIdoz<Conhecimento> {
public:
    explicit TConhecimentos(TROZuCTe& AOwner) : FOwner(AOwner) {}
    TConhecimentos(const TConhecimentos&) = delete;
    TConhecimentos& operator=(const TConhecimentos&) = delete;

    TROZuCTe& Owner() const { return FOwner; }

    Conhecimento& Add() { return VERIdOrovizIdoz::Add(std::make_unique<Conhecimento>(*this)); }
    Conhecimento& Items(int Index) { return GetItem(Index); }
    const Conhecimento& Items(int Index) const { return GetItem(Index); }

    using VERIdOrovizIdoz::begin;
    using VERIdOrovizIdoz::Clear;
    using VERIdOrovizIdoz::Count;
    using VERIdOrovizIdoz::Delete;
    using VERIdOrovizIdoz::Empty;
    using VERIdOrovizIdoz::end;
    using VERIdOrovizIdoz::operator[];

private:
    TROZuCTe& FOwner;
};

}  // namespace cte
