#include "app/backoffice/JanelasRetaguarda.h"

#include "app/backoffice/SINTEGRA.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SessaoFiscal.h"

void RegistrarJanelasRetaguarda() {
    RegistrarJanela("TFRMSINTEGRA",
                    [](QWidget* Dono) -> QWidget* { return new TFRMSINTEGRA(SessaoDaJanela(Dono).Modulo, Dono); });
}
