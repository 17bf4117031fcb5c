#pragma once

#include <string>
#include <vector>

class TConexaoBanco;

// The city table `ibge` of a company database, which the city pickers and the registry page readers search: the
// public IBGE list of the Brazilian municipalities, built into the program (app/dados/recursos/municipios-ibge.csv:
// "code;NAME;UF" a line, in code order). Each row holds the state's two-digit code (Codest), the seven-digit city
// code (CODCIDADE), the state letters (Estado) and the name in capitals without accents (DESCCIDADE, "SAO PAULO"),
// the form in which the pickers and the page readers compare it.

struct TCidadeIBGE {
    std::string Codest;
    std::string Codigo;
    std::string Estado;
    std::string Nome;
};

// The list built into the program. Raises EROZuException when the program lacks it.
const std::vector<TCidadeIBGE>& CidadesIBGE();

// Fills the table ibge of the database Banco (the connection's own when empty) with the list, in one transaction,
// when it holds no row; a table with rows is left as it is. Two connections filling the same table at once take
// turns, and the second finds the rows. Returns the rows inserted (0 when the table had rows). Raises EBancoDados
// with the server's message, nothing inserted.
size_t PreencherCidadesIBGE(TConexaoBanco& Conexao, const std::string& Banco = "");
