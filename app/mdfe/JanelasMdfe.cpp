#include "app/mdfe/JanelasMdfe.h"

#include "app/base/JanelasVizinhas.h"
#include "app/base/SessaoFiscal.h"
#include "app/mdfe/MDFENEW.h"

void RegistrarJanelasMdfe() {
    RegistrarJanela("TFRMMDFENEW",
                    [](QWidget* Dono) -> QWidget* { return new TFRMMDFENEW(SessaoDaJanela(Dono), Dono); });
}
