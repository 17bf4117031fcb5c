#pragma once

#include "app/registries/JanelaBusca.h"

// "Registros": the carrier search of the carrier registry, made at start; closing hides it. Showing opens qtransp
// with the statement it holds. A click on a carrier closes the window, leaving qtransp, which the registry edits,
// on that carrier.
class Tfrmregistrotransp : public TJanelaBusca {
public:
    Tfrmregistrotransp(Tfrmmodule& Modulo, QWidget* Dono);

protected:
    void showEvent(QShowEvent* Evento) override;
    void CliqueCelula() override { close(); }
};
