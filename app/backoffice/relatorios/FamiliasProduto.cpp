/*
 * Reduces a product description to its shoe family by comparing its opening characters with the
 * table chosen by the caller.
 */
#include "app/backoffice/relatorios/FamiliasProduto.h"

#include <vector>

#include "platform/rtl/TextUtil.h"

namespace {

// Caracteres must equal the length in characters, not bytes, of each form in Inicios, because the
// cut text is compared whole: "TÊNIS" counts 5.
struct TEntradaFamilia {
    size_t Caracteres;
    std::vector<const char*> Inicios;
    const char* Familia;
};

// "TêNIS" is what the upper-casing leaves of a description that begins with "Tênis".
const std::vector<TEntradaFamilia> TabelaPeriodo = {
    {4, {"SAND"}, "SANDALIA"},
    {5, {"TENIS", "TÊNIS", "TêNIS"}, "TENIS"},
    {6, {"CHINEL"}, "CHINELO"},
    {7, {"TAMANCO"}, "TAMANCO"},
    {4, {"BOTA"}, "BOTA"},
    {3, {"RAS"}, "RASTEIRA"},
    {9, {"SAPATILHA"}, "SAPATILHA"},
    {4, {"SAP."}, "SAPATILHA"},
    {9, {"SAPATENIS", "SAPATÊNIS"}, "SAPATENIS"},
};

// Differs from the other table: "SAPATO" is a family here, while there it falls through to the
// whole description.
const std::vector<TEntradaFamilia> TabelaRepresentante = {
    {4, {"SAND"}, "SANDALIA"},
    {5, {"TENIS", "TÊNIS", "TêNIS"}, "TENIS"},
    {6, {" TÊNIS"}, "TENIS"},
    {7, {"CHINELO"}, "CHINELO"},
    {4, {"BOTA"}, "BOTA"},
    {4, {"RAST"}, "RASTEIRA"},
    {9, {"SAPATILHA"}, "SAPATILHA"},
    {9, {"SAPATENIS", "SAPATÊNIS"}, "SAPATENIS"},
    {10, {"SAPA TÊNIS", "SAPA TENIS"}, "SAPATENIS"},
    {6, {"SAPATO"}, "SAPATO"},
};

}  // namespace

std::string FamiliaProduto(std::string_view Descricao, TTabelaFamilias Tabela) {
    const auto& entradas = Tabela == TTabelaFamilias::Periodo ? TabelaPeriodo : TabelaRepresentante;
    for (const TEntradaFamilia& e : entradas) {
        // "Sandalia preta" is cut to "Sand", becomes "SAND" and gives SANDALIA.
        const std::string inicio = UpperCase(Utf8Prefixo(Descricao, e.Caracteres));
        for (const char* forma : e.Inicios)
            if (inicio == forma) return e.Familia;
    }
    return UpperCase(Descricao);
}
