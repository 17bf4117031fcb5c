#pragma once

#include <string>
#include <vector>

// The city table `ibge` of a company database, which the city pickers and the registry page readers search: the
// public IBGE list of the Brazilian municipalities, built into the program (app/dados/recursos/municipios-ibge.csv:
// "code;NAME;UF" a line, in code order). Each row holds the state's two-digit code (Codest), the seven-digit city
// code (CODCIDADE), the state letters (Estado) and the name in capitals without accents (DESCCIDADE, "SAO PAULO"),
// the form in which the pickers and the page readers compare it. TabelasIniciais.h fills the table with it.

struct TCidadeIBGE {
    std::string Codest;
    std::string Codigo;
    std::string Estado;
    std::string Nome;
};

// The list built into the program. Raises EROZuException when the program lacks it.
const std::vector<TCidadeIBGE>& CidadesIBGE();
