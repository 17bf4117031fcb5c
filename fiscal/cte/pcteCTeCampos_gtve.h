#pragma once

// Field rows of the GTV-e (model 64) groups: the origin and destination addresses and the detail detGTV with
// its cash kinds and vehicles, shared by the writer, the reader and their tests.

#include "fiscal/cte/pcteCTeCampos.h"

namespace cte::layout {

// An address of the GTV-e: the issuer's address shape (no country) under its own group and IDs.
struct TCamposEnderecoGTV {
    TGrupoLayout Grupo;
    TCampoLayout xLgr, nro, xCpl, xBairro, cMun, xMun, CEP, UF, fone;
};

// The rows of a GTV-e address from the group's ID and the nine field IDs that follow it.
constexpr TCamposEnderecoGTV EnderecoGTV(const char* grupoID, const char* grupoTAG, const char* const (&ids)[9]) {
    return {{grupoID, grupoTAG},
            {ids[0], "xLgr", tcStr, 2, 60, 1, "Logradouro"},
            {ids[1], "nro", tcStr, 1, 60, 1, "Número"},
            {ids[2], "xCpl", tcStr, 1, 60, 0, "Complemento (Endereço)"},
            {ids[3], "xBairro", tcStr, 2, 60, 1, "Bairro"},
            {ids[4], "cMun", tcInt, 7, 7, 1, "Código do Município"},
            {ids[5], "xMun", tcStr, 2, 60, 1, "Nome do Município"},
            {ids[6], "CEP", tcInt, 8, 8, 0, "CEP"},
            {ids[7], "UF", tcStr, 2, 2, 1, "Sigla da UF"},
            {ids[8], "fone", tcStr, 7, 12, 0, "Telefone"}};
}

inline constexpr const char* origemIDs[9] = {"#118", "#119", "#120", "#121", "#122", "#123", "#124", "#125", "#126"};
inline constexpr TCamposEnderecoGTV origem = EnderecoGTV("#117", "origem", origemIDs);
inline constexpr const char* destinoIDs[9] = {"#128", "#129", "#130", "#131", "#132", "#133", "#134", "#135", "#136"};
inline constexpr TCamposEnderecoGTV destino = EnderecoGTV("#127", "destino", destinoIDs);

namespace detGTV {
inline constexpr TGrupoLayout Grupo{"#137", "detGTV"};
inline constexpr TGrupoLayout infEspecie{"#138", "infEspecie"};
inline constexpr TCampoLayout tpEspecie{"#139", "tpEspecie", tcStr, 1, 1, 1, "Tipo de Espécie"};
inline constexpr TCampoLayout vEspecie{"#140", "vEspecie", tcDe2, 1, 15, 1, "Valor em Espécie"};
inline constexpr TCampoLayout tpNumerario{"#141", "tpNumerario", tcStr, 1, 1, 1, "Tipo de Numerário"};
inline constexpr TCampoLayout xMoedaEstr{"#142", "xMoedaEstr", tcStr, 2, 60, 1, "Nome da Moeda Estrangeira"};
inline constexpr const char* infEspecieMaximo = "999";
// The layout's description of qCarga is "Logradouro".
inline constexpr TCampoLayout qCarga{"#143", "qCarga", tcDe4, 1, 15, 1, "Logradouro"};
inline constexpr TGrupoLayout infVeiculo{"#144", "infVeiculo"};
inline constexpr TCampoLayout placa{"#145", "placa", tcStr, 1, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout UF{"#146", "UF", tcStr, 2, 2, 0, "Sigla da UF"};
inline constexpr TCampoLayout RNTRC{
    "#147", "RNTRC", tcStr, 8, 8, 0, "Registro Nacional de Transportadores Rodoviários de Carga"};
// The vehicle list's cap alert carries its own ID, not the group's.
inline constexpr const char* infVeiculoMaximoID = "#148";
inline constexpr const char* infVeiculoMaximo = "999";
inline constexpr const TCampoLayout* Todos[] = {&tpEspecie, &vEspecie, &tpNumerario, &xMoedaEstr,
                                                &qCarga,    &placa,    &UF,          &RNTRC};
}  // namespace detGTV

}  // namespace cte::layout
