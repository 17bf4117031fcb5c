#pragma once

#include "app/registries/JanelaBusca.h"

class TRadioGroup;

// "Agenda": the phone list of every client and supplier (query1), made at start; closing hides it. Showing lists
// them all. "Selecione" lists only suppliers, only clients or all, by name; a click on a cell shows the client's
// name, telephone and address. "Atualizar Dados" deletes the clients without a name; "Imprimir" previews the list
// shown (RelatorioClientes.h).
class Tfrmagenda : public TJanelaBusca {
public:
    Tfrmagenda(Tfrmmodule& Modulo, QWidget* Dono);

    void RadioGroup1Click();  // "Selecione"
    void BitBtn1Click();      // "Atualizar Dados"
    void BitBtn2Click();      // "Imprimir"

protected:
    void showEvent(QShowEvent* Evento) override;
    void CliqueCelula() override;

private:
    TRadioGroup* selecione_;
};
