#pragma once

// Base of the fiscal components that windows place and configure. A component is not copied; one that must
// take another's settings offers Assign. Tag is the owner's free integer.
class TROZuComponent {
public:
    virtual ~TROZuComponent() = default;
    TROZuComponent(const TROZuComponent&) = delete;
    TROZuComponent& operator=(const TROZuComponent&) = delete;

    int Tag = 0;

protected:
    TROZuComponent() = default;
};
