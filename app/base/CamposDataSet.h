#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

// A column of the dataset's current row by name, read as text or written as text or number. An unknown column
// raises the dataset's error naming it.
inline std::string Campo(TDataSet& D, const char* Coluna) { return D.FieldByName(Coluna).AsString(); }
inline void Texto(TDataSet& D, const char* Coluna, const std::string& Valor) {
    D.FieldByName(Coluna).SetAsString(Valor);
}
inline void Valor(TDataSet& D, const char* Coluna, double Valor) { D.FieldByName(Coluna).SetAsFloat(Valor); }
// A money amount the program worked out (a sum, a difference, a share), stored to the cent (ArredondaR2), so that
// what is stored adds up as the printed values do.
void ValorMonetario(TDataSet& D, const char* Coluna, double Valor);
// Valor cut to the characters the text column declares (the dataset refuses a longer one at Post): documents and
// settings allow longer names, addresses and remarks than the records hold. A column of another kind takes it whole.
inline std::string Cabivel(TDataSet& D, const char* Coluna, const std::string& Valor) {
    const TFieldDef& def = D.FieldByName(Coluna).Def();
    const bool texto = def.Tipo == TTipoCampo::ftString || def.Tipo == TTipoCampo::ftMemo;
    return texto && def.Tamanho > 0 ? Utf8Prefixo(Valor, def.Tamanho) : Valor;
}
// Writes Valor into the column, Cabivel; a column of another kind takes it as SetAsString does.
inline void TextoCabivel(TDataSet& D, const char* Coluna, const std::string& Valor) {
    D.FieldByName(Coluna).SetAsString(Cabivel(D, Coluna, Valor));
}

// A bookkeeping copy of the source column's value into the target column: a text as the target holds it
// (Cabivel), any other value as it is. For copies whose source is wider than the target (a record's 60-character
// name into an instalment's 50); a value a document needs is checked where the clerk can change it instead.
void CopiaCabivel(TDataSet& De, const char* CampoDe, TDataSet& Para, const char* CampoPara);

// The decimal text of Valor in the station's format with as many of its decimals as the text column can show
// (rounded as documents round); nothing when even its whole part does not fit. A column of another kind, or one
// without a declared size, takes the whole text.
std::optional<std::string> NumeroCabivel(TDataSet& D, const char* Coluna, double Valor);

// The lines an import adds to its answer for the texts it cut to fit their columns.
using TCortes = std::vector<std::string>;
// Writes Valor into the column as TextoCabivel does. When it had to be cut and Cortes is given, a line names the
// field by Legenda, the characters kept and the whole text, so that the import goes on and the clerk sees it.
void TextoCortado(TDataSet& D, const char* Coluna, const char* Legenda, const std::string& Valor, TCortes* Cortes);
