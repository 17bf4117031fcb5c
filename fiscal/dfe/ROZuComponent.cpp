/*
 * Keeps mutual links between components as raw, non-owning pointers: each linked side lists the
 * other, so whichever dies first can notify the survivor and drop out of its list.
 */
#include "fiscal/dfe/ROZuComponent.h"

#include <algorithm>

TROZuComponent::~TROZuComponent() {
    // Each linked component forgets this one first, so a Notification that unlinks does not touch our list.
    const auto ligados = std::move(FFreeNotifies);
    for (TROZuComponent* outro : ligados) {
        outro->Desligar(this);
        outro->Notification(this, opRemove);
    }
}

void TROZuComponent::FreeNotification(TROZuComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    // Each side is searched before adding, so repeated calls leave one entry and Notification runs
    // once per link.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

void TROZuComponent::RemoveFreeNotification(TROZuComponent* AComponent) {
    if (!AComponent) return;
    Desligar(AComponent);
    AComponent->Desligar(this);
}

// Erases on this side only, so callers handle the other; an absent pointer changes nothing.
void TROZuComponent::Desligar(TROZuComponent* AComponent) { std::erase(FFreeNotifies, AComponent); }
