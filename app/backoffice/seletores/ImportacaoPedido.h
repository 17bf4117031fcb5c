#pragma once

#include <string>

class Tfrmmodule;

// What the order import reads before it starts: Casas of NOTAPAR.ini beside the program (how many leading
// characters of a product code name the product) and the regime, rates and codes of nota.ini.
struct TParametrosPedido {
    int Casas = 0;
    std::string TipoNota, ICMSREG, PISREG, CONFINSREG, CODIPI, codpis, codcofins;
};
TParametrosPedido LerParametrosPedido();

// Copies the current order (qpedidos) into the current CT-e record (tblnota): the order's client into the party
// and carrier columns, the rates and codes (CodigosFiscais: an empty one stored empty, one that is no number refused
// before anything is written; under "PRESUMIDO" the ICMS rate of the client's state and, for the
// nature "Venda", the CFOP by that state), Natureza as NaturezaOp; the record is saved. Then each item of the order
// (tblitensped), first to last, goes into the record's lines (tblitensnota) under the first Casas characters of
// its code: added to the line with that code, or a new line, its values and taxes computed at full precision
// ("SIMPLES" takes no ICMS nor IPI). Writes as it goes: the caller runs it in a transaction.
void ImportarPedido(Tfrmmodule& Modulo, const TParametrosPedido& Parametros, const std::string& Natureza);
