#pragma once

class Tfrmmodule;

// How the clerk knows the records of the data module's datasets the windows edit ("O CLIENTE 2 - ANA", "A
// TRANSPORTADORA …", "O MOVIMENTO 7"), set on each (TDataSet::NomearRegistros): what a save that finds its record
// deleted at another station names, and what a window's delete names (TDataSet::NomeDoAtual).
void NomearRegistros(Tfrmmodule& Modulo);
