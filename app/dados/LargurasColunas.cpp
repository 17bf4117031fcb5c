/*
 * Works out which columns a database of the given kind must have widened, and takes no connection:
 * the caller applies the list it gets back. Alargadas holds only table and column names, while the
 * types come from the schema, so a width is changed there and not here. AjustesLarguras goes
 * through the tables in their order, passes over those the kind does not have and returns one
 * change for each of the others.
 */
#include "app/dados/LargurasColunas.h"

#include <algorithm>
#include <initializer_list>

#include "platform/rtl/TextUtil.h"

namespace {

struct TColunasAlargadas {
    const char* Tabela;
    // The names outlive the start because the struct is an aggregate; given a constructor, the
    // list would point at an array already gone.
    std::initializer_list<const char*> Colunas;
};

// notassaitemp has notassai's columns.
const TColunasAlargadas Alargadas[] = {
    {"clientes", {"Nome", "Endereco", "NUM", "Bairro", "Cidade", "FANTASIA"}},
    {"transp", {"Nome", "Endereco", "Num", "Bairro", "Cidade"}},
    {"notassai",
     {"Endereco", "Num", "Bairro/Distrito", "Municipio", "Transportador", "MunicipioTRANSP", "Especie", "Marca",
      "Complemento", "Fantasia", "Recebedor", "Cod Tribut", "NaturezaOp"}},
    {"notassaitemp",
     {"Endereco", "Num", "Bairro/Distrito", "Municipio", "Transportador", "MunicipioTRANSP", "Especie", "Marca",
      "Complemento", "Fantasia", "Recebedor", "Cod Tribut", "NaturezaOp"}},
    {"notatemp",
     {"Endereco", "Num", "Bairro/Distrito", "Municipio", "Transportador", "MunicipioTRANSP", "Especie", "Marca",
      "Recebedor", "Cod Tribut"}},
    {"itensnota", {"Unid", "CodBarra", "INDTOT", "FCI", "OP1", "OP2", "INFO_FCI", "ICMSSN202"}},
    {"estoque", {"Unidade", "Fornecedor", "Referencia"}},
    {"materia", {"Unidade", "Fornecedor"}},
    {"matforn", {"Codprod", "Referencia", "Descprod"}},
    {"lancbanco", {"Formpag", "CODRED", "EspecieNota"}},
    {"mdfe", {"nf1a"}},
    {"empresa", {"Nome", "Endereco", "Num", "Complemento", "Bairro", "Cidade"}},
};

bool DoBanco(TBancoEsquema Banco, const TTabelaEsquema& Tabela) {
    const auto& tabelas = TabelasBanco(Banco);
    return std::any_of(tabelas.begin(), tabelas.end(),
                       [&](const TTabelaEsquema& t) { return SameText(t.Nome, Tabela.Nome); });
}

}  // namespace

std::vector<TAjusteTabela> AjustesLarguras(TBancoEsquema Banco) {
    std::vector<TAjusteTabela> ajustes;
    for (const TColunasAlargadas& t : Alargadas) {
        const TTabelaEsquema& tabela = TabelaEsquema(t.Tabela);
        if (!DoBanco(Banco, tabela)) continue;
        TAjusteTabela ajuste{t.Tabela, {}, ""};
        // Coluna's result is dereferenced as it comes, so a name added to Alargadas has to be a
        // column of that table in the schema.
        for (const char* coluna : t.Colunas) ajuste.Exigencias.push_back(ColunaComo(*tabela.Coluna(coluna)));
        ajustes.push_back(std::move(ajuste));
    }
    return ajustes;
}
