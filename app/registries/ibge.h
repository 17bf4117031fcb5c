#pragma once

#include "app/registries/JanelaBusca.h"

// "Consulta IBGE": the city of the client registry's current client, made anew and shown modelessly, freed when
// closed. It shows qibge as the last search left it. A click on a city writes its state and city codes, name and
// state into the current client of tblclientes, left in editing for the registry to post, and closes.
class Tfrmibge : public TJanelaBusca {
public:
    Tfrmibge(Tfrmmodule& Modulo, QWidget* Dono);

protected:
    void CliqueCelula() override;
};

// The search box and the grid the city windows share.
TDefinicaoBusca DefinicaoCidades(const char* Classe, const char* Titulo);
