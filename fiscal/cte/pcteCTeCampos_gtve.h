#pragma once

// Field rows of the GTV-e (model 64) groups: the origin and destination addresses (the issuer's address shape)
// and the detail detGTV with its cash kinds and vehicles, shared by the writer, the reader and their tests.

#include "fiscal/cte/pcteCTeCampos_partes.h"

namespace cte::layout {

inline constexpr const char* origemIDs[9] = {"#118", "#119", "#120", "#121", "#122", "#123", "#124", "#125", "#126"};
inline constexpr TCamposEnderEmit origem = EnderEmit("#117", "origem", origemIDs);
inline constexpr const char* destinoIDs[9] = {"#128", "#129", "#130", "#131", "#132", "#133", "#134", "#135", "#136"};
inline constexpr TCamposEnderEmit destino = EnderEmit("#127", "destino", destinoIDs);

namespace detGTV {
inline constexpr TGrupoLayout Grupo{"#137", "detGTV"};
inline constexpr TListaLayout infEspecie{{"#138", "infEspecie"}, "", "999"};
inline constexpr TCampoLayout tpEspecie{"#139", "tpEspecie", tcStr, 1, 1, 1, "Tipo de Espécie"};
inline constexpr TCampoLayout vEspecie{"#140", "vEspecie", tcDe2, 1, 15, 1, "Valor em Espécie"};
inline constexpr TCampoLayout tpNumerario{"#141", "tpNumerario", tcStr, 1, 1, 1, "Tipo de Numerário"};
inline constexpr TCampoLayout xMoedaEstr{"#142", "xMoedaEstr", tcStr, 2, 60, 1, "Nome da Moeda Estrangeira"};
// The layout's description of qCarga is "Logradouro".
inline constexpr TCampoLayout qCarga{"#143", "qCarga", tcDe4, 1, 15, 1, "Logradouro"};
// The vehicle list's cap alert carries its own ID, not the group's.
inline constexpr TListaLayout infVeiculo{{"#144", "infVeiculo"}, "", "999", "#148"};
inline constexpr TCampoLayout placa{"#145", "placa", tcStr, 1, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout UF{"#146", "UF", tcStr, 2, 2, 0, "Sigla da UF"};
inline constexpr TCampoLayout RNTRC{
    "#147", "RNTRC", tcStr, 8, 8, 0, "Registro Nacional de Transportadores Rodoviários de Carga"};
inline constexpr const TCampoLayout* Todos[] = {&tpEspecie, &vEspecie, &tpNumerario, &xMoedaEstr,
                                                &qCarga,    &placa,    &UF,          &RNTRC};
}  // namespace detGTV

}  // namespace cte::layout
