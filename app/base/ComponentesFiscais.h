#pragma once

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/print/ROZuCTeDACTeRL.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"

// The fiscal components of the main window, with the settings they carry before any stored setting is applied:
// the CT-e component linked both ways to its DACTE printing component, the NF-e component with the mail sender
// attached, and the mail sender. The members are destroyed in reverse order, each link
// clearing itself. Not thread-safe; main thread only.
struct TComponentesFiscais {
    TComponentesFiscais();
    TComponentesFiscais(const TComponentesFiscais&) = delete;
    TComponentesFiscais& operator=(const TComponentesFiscais&) = delete;

    TROZuMail ROZuMail;
    cte::TROZuCTe ROZuCTe1;
    cte::TROZuCTeDACTeRL ROZuCTeDACTeRL1;
    nfe::TROZuNFe ROZuNFe1;

    static constexpr const char* Sistema = "Talvi Soft House";
};
