#include "app/base/CodigoSequencial.h"

#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"

int64_t ProximoCodigo(TDataSet& Tabela, const std::string& Coluna) {
    const auto linhas = Tabela.Conexao().Consultar("SELECT MAX(" + Identificador(Coluna) + ") FROM " +
                                                   Identificador(Tabela.UpdateTable()));
    return linhas.empty() || linhas[0][0].isNull() ? 1 : static_cast<int64_t>(linhas[0][0].toDouble()) + 1;
}
