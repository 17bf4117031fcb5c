#pragma once

#include <vector>

class TROZuComponent;

enum TOperation { opInsert, opRemove };

// Base of the fiscal components that windows place and configure. A component is not copied; one that must
// take another's settings offers Assign. Tag is the owner's free integer.
//
// Components that keep a reference to another one they do not own (the mail sender of a document component,
// say) ask it for a free notification: when either of the two is destroyed the other one's Notification runs
// with opRemove, so the reference can be cleared before it dangles. The link is mutual and removed by either
// side; a component is not to be destroyed by one thread while another links to it.
class TROZuComponent {
public:
    virtual ~TROZuComponent();
    TROZuComponent(const TROZuComponent&) = delete;
    TROZuComponent& operator=(const TROZuComponent&) = delete;

    int Tag = 0;

    // AComponent is told when this one is destroyed (and this one when AComponent is). Null does nothing.
    void FreeNotification(TROZuComponent* AComponent);
    void RemoveFreeNotification(TROZuComponent* AComponent);

protected:
    TROZuComponent() = default;
    // Runs for a linked component that is being destroyed (opRemove); only its address may be used.
    virtual void Notification(TROZuComponent* /*AComponent*/, TOperation /*Operation*/) {}

private:
    void Desligar(TROZuComponent* AComponent);
    std::vector<TROZuComponent*> FFreeNotifies;
};
