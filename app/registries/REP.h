#pragma once

#include "app/registries/JanelaBusca.h"

// "CONTATO": the contacts (qcadvendedor), made at start; closing hides it. Showing lists every contact; the
// buttons below the grid move, add, delete (at once), post and read the contacts again. A double click on a
// contact makes it the representative of the client registry's current client, left in editing, and closes.
class TFRMREP : public TJanelaBusca {
public:
    TFRMREP(Tfrmmodule& Modulo, QWidget* Dono);

protected:
    void showEvent(QShowEvent* Evento) override;
    void DuploClique() override;
};
