#pragma once

#include <string>

#include "platform/db/DataSet.h"

// A column of the dataset's current row by name, read as text or written as text or number. An unknown column
// raises the dataset's error naming it.
inline std::string Campo(TDataSet& D, const char* Coluna) { return D.FieldByName(Coluna).AsString(); }
inline void Texto(TDataSet& D, const char* Coluna, const std::string& Valor) {
    D.FieldByName(Coluna).SetAsString(Valor);
}
inline void Valor(TDataSet& D, const char* Coluna, double Valor) { D.FieldByName(Coluna).SetAsFloat(Valor); }
