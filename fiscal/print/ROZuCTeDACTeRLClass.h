#pragma once

// The DACTE printing component: the CT-e printing component that the layouts of this folder serve (A4 and A5
// DACTE, event and inutilization documents). It holds the settings those layouts read; its print operations
// choose the layout and run it. Not thread-safe.

#include "fiscal/cte/ROZuCTeDACTEClass.h"

namespace cte {

class TROZuCTeDACTeRL : public TROZuCTeDACTEClass {
public:
    TROZuCTeDACTeRL() = default;

    // Kept with the settings; the printer dialog itself follows MostraSetup and MostraPreview.
    bool PrintDialog = true;
};

}  // namespace cte
