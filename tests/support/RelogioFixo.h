#pragma once

#include "platform/rtl/DateTime.h"

// Fixes "now" (Now, Date) at Momento while it lives; the system clock is back afterwards. One at a time.
class RelogioFixo {
public:
    explicit RelogioFixo(TDateTime Momento) {
        DefinirRelogio([Momento] { return Momento; });
    }
    ~RelogioFixo() { DefinirRelogio({}); }
    RelogioFixo(const RelogioFixo&) = delete;
    RelogioFixo& operator=(const RelogioFixo&) = delete;
};
