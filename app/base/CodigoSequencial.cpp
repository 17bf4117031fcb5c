#include "app/base/CodigoSequencial.h"

#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"

int64_t ProximoCodigo(TDataSet& Tabela, const std::string& Coluna) {
    const auto linhas = Tabela.Conexao().Consultar("SELECT MAX(" + Identificador(Coluna) + ") FROM " +
                                                   Identificador(Tabela.UpdateTable()));
    return linhas.empty() || linhas[0][0].isNull() ? 1 : static_cast<int64_t>(linhas[0][0].toDouble()) + 1;
}

int64_t ProximoCodigoEstoque(TDataSet& Estoque) {
    const std::string tabela = Identificador(Estoque.UpdateTable());
    const auto linhas = Estoque.Conexao().Consultar(
        "SELECT GREATEST(COALESCE(MAX(`ITENSCOMPOSICAO`), 0), COALESCE(MAX(CASE WHEN `CodBarra` REGEXP '^[0-9]{1,18}$' "
        "THEN CAST(`CodBarra` AS UNSIGNED) END), 0)) FROM " +
        tabela);
    return linhas.at(0).at(0).toLongLong() + 1;
}
