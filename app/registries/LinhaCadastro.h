#pragma once

#include <string>

class TDataSet;

// Moves Tabela to the row whose document (CNPJ or CPF) in Coluna is Valor, compared by their digits so that a row
// stored with a mask is found too, not counting a row being inserted, among the rows the server holds now (unless
// something typed keeps them as read: TDataSet::AbrirOuReler);
// when one is found, that pending new row is dropped rather than posted half filled. False, staying where it
// was, when no row matches.
bool IrParaLinhaCadastrada(TDataSet& Tabela, const char* Coluna, const std::string& Valor);
