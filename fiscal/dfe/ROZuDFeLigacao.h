#pragma once

// The two-way link between a document component and its printing component (CT-e and DACTE, NF-e and DANFE...):
// each side keeps a raw pointer to the other, asks it for a free notification, and clears its pointer when the
// other is destroyed. Either side's setter calls the other's, so the two stay in step whichever is set.

#include "fiscal/dfe/ROZuComponent.h"

// Points Campo, the link Proprio keeps, at Novo: nothing when unchanged. The old partner loses the free
// notification, and its back-link is cleared only when it still points at Proprio (it may already follow another
// component); the new partner is asked for a free notification and linked back. Volta(partner) reads a partner's
// back-link and LigarVolta(partner, component) sets it (null clears).
template <class TParceiro, class TProprio, class FVolta, class FLigarVolta>
void TrocarLigacao(TProprio& Proprio, TParceiro*& Campo, TParceiro* Novo, FVolta Volta, FLigarVolta LigarVolta) {
    if (Novo == Campo) return;
    TParceiro* antigo = Campo;
    if (antigo) antigo->RemoveFreeNotification(&Proprio);
    Campo = Novo;
    if (antigo && Volta(*antigo) == &Proprio) LigarVolta(*antigo, nullptr);
    if (Novo) {
        Novo->FreeNotification(&Proprio);
        LigarVolta(*Novo, &Proprio);
    }
}

// AValue as the partner's class: null stays null, a component of another class raises E(Mensagem).
template <class TParceiro, class E>
TParceiro* ParceiroDoTipo(TROZuComponent* AValue, const char* Mensagem) {
    if (!AValue) return nullptr;
    auto* parceiro = dynamic_cast<TParceiro*>(AValue);
    if (!parceiro) throw E(Mensagem);
    return parceiro;
}

// Clears Campo when the component being destroyed is the linked one; only its address is compared.
template <class TParceiro>
void SoltarSeRemovido(TParceiro*& Campo, TROZuComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && Campo && AComponent == static_cast<TROZuComponent*>(Campo)) Campo = nullptr;
}
