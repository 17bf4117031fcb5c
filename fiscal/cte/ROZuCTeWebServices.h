#pragma once

// The set of CT-e web services of a CT-e component. It holds no service yet; it is owned by the component,
// which outlives it.

namespace cte {

class TROZuCTe;

class TWebServices {
public:
    explicit TWebServices(TROZuCTe& AOwner) : FOwner(AOwner) {}
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TROZuCTe& Owner() const { return FOwner; }

private:
    TROZuCTe& FOwner;
};

}  // namespace cte
