/*
 * Gives the window registry one factory for each manifest window, under its class name. A factory
 * runs when a window is asked for, receiving the owner, from which it finds the session and to
 * which the new window belongs.
 */
#include "app/mdfe/JanelasMdfe.h"

#include <memory>

#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/Manifest.h"
#include "app/mdfe/Status.h"
#include "app/mdfe/locnotas.h"
#include "app/mdfe/regtransp.h"

void RegistrarJanelasMdfe() {
    RegistrarJanela("TFRMMDFENEW",
                    [](QWidget* Dono) -> QWidget* { return new TFRMMDFENEW(SessaoDaJanela(Dono), Dono); });
    RegistrarJanela("TFRMMANIFEST",
                    [](QWidget* Dono) -> QWidget* { return new TFRMMANIFEST(SessaoDaJanela(Dono), Dono); });
    // The only one of these windows built without a session.
    RegistrarJanela("TfrmStatus", [](QWidget* Dono) -> QWidget* { return new TfrmStatus(Dono); });
    RegistrarJanela("Tfrmlocnotas",
                    [](QWidget* Dono) -> QWidget* { return new Tfrmlocnotas(SessaoDaJanela(Dono), Dono); });
    // Made for the main window, the carrier window also serves the CT-e editor's carrier button.
    RegistrarJanela("Tfrmregtransp", [](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        auto* janela = new Tfrmregtransp(sessao, Dono);
        // Only the window owned by the main window becomes the session's carrier selector. One
        // made for another owner, such as the desk, leaves the selector in place, so the selector
        // is not tied to a window that goes away with that owner.
        if (Dono == &sessao.Janela)
            sessao.Seletores.Transportador = std::make_unique<TSeletorTransportadorMdfe>(*janela);
        return janela;
    });
}
