#include "app/dados/LargurasColunas.h"

#include <initializer_list>

#include "app/dados/EsquemaBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

struct TColunasAlargadas {
    const char* Tabela;
    std::initializer_list<const char*> Colunas;
};

// notassaitemp has notassai's columns.
const TColunasAlargadas Alargadas[] = {
    {"clientes", {"Nome", "Endereco", "NUM", "Bairro", "Cidade", "FANTASIA"}},
    {"transp", {"Nome", "Endereco", "Num", "Bairro", "Cidade"}},
    {"notassai",
     {"Endereco", "Num", "Bairro/Distrito", "Municipio", "Transportador", "MunicipioTRANSP", "Especie", "Marca",
      "Complemento", "Fantasia", "Recebedor", "Cod Tribut"}},
    {"notassaitemp",
     {"Endereco", "Num", "Bairro/Distrito", "Municipio", "Transportador", "MunicipioTRANSP", "Especie", "Marca",
      "Complemento", "Fantasia", "Recebedor", "Cod Tribut"}},
    {"notatemp",
     {"Endereco", "Num", "Bairro/Distrito", "Municipio", "Transportador", "MunicipioTRANSP", "Especie", "Marca",
      "Recebedor", "Cod Tribut"}},
    {"itensnota", {"Unid", "CodBarra", "INDTOT", "FCI", "OP1", "OP2", "INFO_FCI"}},
    {"estoque", {"Unidade", "Fornecedor", "Referencia"}},
    {"materia", {"Unidade", "Fornecedor"}},
    {"matforn", {"Codprod", "Referencia", "Descprod"}},
    {"lancbanco", {"Formpag", "CODRED"}},
    {"mdfe", {"nf1a"}},
};

}  // namespace

std::vector<std::string> InstrucoesLarguras() {
    std::vector<std::string> instrucoes;
    for (const TColunasAlargadas& t : Alargadas) {
        const TTabelaEsquema& tabela = TabelaEsquema(t.Tabela);
        std::string texto = "ALTER TABLE " + Identificador(t.Tabela);
        const char* separador = " ";
        for (const char* coluna : t.Colunas) {
            texto += separador + std::string("MODIFY ") + DefinicaoColuna(*tabela.Coluna(coluna), false);
            separador = ", ";
        }
        instrucoes.push_back(texto + ";");
    }
    return instrucoes;
}
