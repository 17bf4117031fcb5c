#pragma once

#include <string>

// The client picker Tfrmregistro1 as the main window drives it. The window registered under that class name
// (JanelasVizinhas.h) derives from this as well as from its widget class; the main window sets the mode and shows
// the window without waiting, and the pick itself writes into the data module's datasets:
// - "CLI": the chosen client into the current CT-e record;
// - "ITENS": the chosen client's CNPJ, Nome, InscEstadual, Endereco, NUM, Bairro, Cidade, Area, Estado and Cep into
//   the current invoice line's XPED, Descprod, NITEMPED, INFO_FCI, INDTOT, CodBarra, FCI, Referencia, Modbc and
//   ICMSSN500, ALIQICMS "0" into the CT-e record; the mode is then cleared.
class TSeletorClientes {
public:
    virtual ~TSeletorClientes() = default;

    static constexpr const char* Classe = "Tfrmregistro1";
    static constexpr const char* ModoItens = "ITENS";

    std::string itensnota;  // the mode of the next pick
};
