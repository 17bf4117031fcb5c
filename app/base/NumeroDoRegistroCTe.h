#pragma once

#include <string>

class TDataSet;

// A number belongs to one CT-e record: its NF-e lines hang on the number alone, so that two records of one number
// would show, total, send and bill each other's lines (NumeracaoDocumentos.h).

// What another record holding Numero, besides the record current in Nota (tblnota), is told by: "o número 1 já é do
// CT-e 1 da série 2 (registro 8); cada número guarda um só CT-e"; empty when none does. Read from what the server
// holds; raises EBancoDados on its failure.
std::string NumeroDeOutroRegistro(TDataSet& Nota, const std::string& Numero);

// Inside the transaction of a save of the record current in Nota, before any record's row is locked: the numbers'
// lock (NumeracaoDocumentos.h) when the record shows a number, as typed, that is not the one stored (a new record, a
// number changed), so that no other station gives it meanwhile.
void TravarNumeroNovo(TDataSet& Nota);

// Whether the record current in Nota is one of the CT-e the company issues: not an entry note, nor a note of another
// model the table holds too (ModeloDeCTe, NumeracaoDocumentos.h), each of which carries its own document's number and
// key.
bool RegistroDeCTe(TDataSet& Nota);

// Raises EROZuException naming another record that holds the number the record current in Nota shows, as typed;
// nothing is written.
void RecusarNumeroDeOutroRegistro(TDataSet& Nota);
