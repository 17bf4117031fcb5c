#pragma once

#include <span>

#include "platform/db/EsquemaTabela.h"

// Shorthands in which the schema rows of this folder are written, one row per column:
//   {"table", "Column", type, options, default}
// type is a kind (Texto(N), Inteiro, Pequeno, Real, Data, DataHora, Hora, Memo, Blob) or the exact SQL type,
// Sql("tinyint(3) UNSIGNED"); options say what the declared field demands and what the column is.
namespace esquema {

constexpr TTipoColuna Texto(int Tamanho) { return {TTipoCampo::ftString, Tamanho}; }
inline constexpr TTipoColuna Inteiro{TTipoCampo::ftInteger};
inline constexpr TTipoColuna Pequeno{TTipoCampo::ftSmallint};
inline constexpr TTipoColuna Real{TTipoCampo::ftFloat};
inline constexpr TTipoColuna Data{TTipoCampo::ftDate};
inline constexpr TTipoColuna DataHora{TTipoCampo::ftDateTime};
inline constexpr TTipoColuna Hora{TTipoCampo::ftTime};
inline constexpr TTipoColuna Memo{TTipoCampo::ftMemo};
inline constexpr TTipoColuna Blob{TTipoCampo::ftBlob};
// An exact SQL type; TamanhoCampo is the declared field's length when it is shorter than the column's.
constexpr TTipoColuna Sql(const char* Tipo, int TamanhoCampo = 0) { return {TTipoCampo::ftString, TamanhoCampo, Tipo}; }

// A name, street, district, city or complement of a fiscal document's party in the wide record tables: the
// layouts' 60 characters in a varchar of more than 255 bytes, which InnoDB may keep off the row (those tables are
// near its row size limit, and a varchar(60) of utf8mb4 counts its 240 bytes in full).
inline constexpr TTipoColuna TextoParte = Sql("varchar(100)", 60);
// The street of a CT-e record's party, which the CT-e carries back: the CT-e layout's 255 characters.
inline constexpr TTipoColuna TextoLogradouroCTe = Sql("varchar(255)");

inline constexpr unsigned Req = ocObrigatorio | ocNaoNulo;  // demanded by the field, NOT NULL in the table
inline constexpr unsigned ReqNulo = ocObrigatorio;          // demanded by the field, NULL allowed in the table
inline constexpr unsigned Pk = ocChave;                     // part of the primary key
inline constexpr unsigned Auto = ocChave | ocAutoIncremento;

// The rows, by group of tables, each in its declared order.
std::span<const TLinhaEsquema> LinhasNotas();
std::span<const TLinhaEsquema> LinhasEmpresas();
std::span<const TLinhaEsquema> LinhasCadastros();
std::span<const TLinhaEsquema> LinhasFinanceiro();
std::span<const TLinhaEsquema> LinhasMdfe();
std::span<const TLinhaEsquema> LinhasEstoque();
std::span<const TLinhaEsquema> LinhasAuxiliares();
std::span<const TLinhaEsquema> LinhasFolha();

}  // namespace esquema
