#pragma once

#include "platform/rtl/DateTime.h"

// Fixes "now" at the present second of the system clock until the clock is set again; returns it. The test
// certificates are made for today: a send checks their dates against this clock.
inline TDateTime FixarNoPresente() {
    DefinirRelogio({});
    int a, m, d, h, n, seg, ms;
    DecodeDateTime(Now(), a, m, d, h, n, seg, ms);
    const TDateTime agora = EncodeDateTime(a, m, d, h, n, seg);
    DefinirRelogio([agora] { return agora; });
    return agora;
}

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
