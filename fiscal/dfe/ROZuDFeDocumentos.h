#pragma once

// The documents a document component holds (its CT-e, NF-e or manifests): an owning list whose items are made
// only through Add and Insert, each given its list so that it takes the component's presets. TLista is the
// derived list (the item's constructor takes it), TComponente the owning component, which must outlive the list.
// Not thread-safe.

#include <memory>

#include "platform/rtl/VERIdOrovizIdoz.h"

template <class TLista, class TItem, class TComponente>
class TDocumentosComponente : private VERIdOrovizIdoz<TItem> {
    using TBase = VERIdOrovizIdoz<TItem>;

public:
    explicit TDocumentosComponente(TComponente& AOwner) : FOwner(AOwner) {}
    TDocumentosComponente(const TDocumentosComponente&) = delete;
    TDocumentosComponente& operator=(const TDocumentosComponente&) = delete;

    TComponente& Owner() const { return FOwner; }

    TItem& Add() { return TBase::Add(std::make_unique<TItem>(static_cast<TLista&>(*this))); }
    TItem& Insert(int Index) { return TBase::Insert(Index, std::make_unique<TItem>(static_cast<TLista&>(*this))); }
    TItem& Items(int Index) { return TBase::GetItem(Index); }
    const TItem& Items(int Index) const { return TBase::GetItem(Index); }

    using TBase::begin;
    using TBase::Clear;
    using TBase::Count;
    using TBase::Delete;
    using TBase::Empty;
    using TBase::end;
    using TBase::operator[];

private:
    TComponente& FOwner;
};
