#pragma once

#include "app/registries/JanelaBusca.h"

// "Registros": the client search of the client registry, made anew and shown modally, freed when closed. Showing
// opens qclientes with the statement it holds. However it closes (its button, a double click on a row, or the
// loss of activation to another application's window), tblclientes is moved to the client of the current result
// row, so that the registry shows it. "DELETAR CLIENTE" deletes the result row's client once confirmed.
class Tfrmregistro : public TJanelaBusca {
public:
    Tfrmregistro(Tfrmmodule& Modulo, QWidget* Dono);

    void BitBtn1Click();  // "DELETAR CLIENTE"

protected:
    void showEvent(QShowEvent* Evento) override;
    void hideEvent(QHideEvent* Evento) override;
    bool event(QEvent* Evento) override;
    void DuploClique() override;

private:
    bool dialogoProprio_ = false;  // a question of this window is open: its loss of activation does not count
};
