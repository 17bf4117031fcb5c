#include "app/backoffice/JanelasRetaguarda.h"

#include "app/backoffice/LANCA1.h"
#include "app/backoffice/LOCLANCA.h"
#include "app/backoffice/SINTEGRA.h"
#include "app/backoffice/locforn.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SessaoFiscal.h"

namespace {

template <class TJanela>
void Registrar(const char* Classe) {
    RegistrarJanela(Classe, [](QWidget* Dono) -> QWidget* { return new TJanela(SessaoDaJanela(Dono).Modulo, Dono); });
}

}  // namespace

void RegistrarJanelasRetaguarda() {
    Registrar<TFRMSINTEGRA>("TFRMSINTEGRA");
    Registrar<Tfrmlanca1>("Tfrmlanca1");
    Registrar<TFRMLOCLANCA>("TFRMLOCLANCA");
    Registrar<TfrmlocFORN>("TfrmlocFORN");
}
