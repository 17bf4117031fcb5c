#pragma once

#include <string>

#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

// A column of the dataset's current row by name, read as text or written as text or number. An unknown column
// raises the dataset's error naming it.
inline std::string Campo(TDataSet& D, const char* Coluna) { return D.FieldByName(Coluna).AsString(); }
inline void Texto(TDataSet& D, const char* Coluna, const std::string& Valor) {
    D.FieldByName(Coluna).SetAsString(Valor);
}
inline void Valor(TDataSet& D, const char* Coluna, double Valor) { D.FieldByName(Coluna).SetAsFloat(Valor); }
// A text written cut to the characters the column declares (the dataset refuses a longer one at Post); a column of
// another kind takes it as SetAsString does.
inline void TextoCabivel(TDataSet& D, const char* Coluna, const std::string& Valor) {
    TField f = D.FieldByName(Coluna);
    const bool texto = f.Def().Tipo == TTipoCampo::ftString || f.Def().Tipo == TTipoCampo::ftMemo;
    f.SetAsString(texto && f.Def().Tamanho > 0 ? Utf8Prefixo(Valor, f.Def().Tamanho) : Valor);
}
