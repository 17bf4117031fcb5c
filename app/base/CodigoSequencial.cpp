#include "app/base/CodigoSequencial.h"

#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"

namespace {

// Runs Passos in the connection's open transaction, or in one of its own.
template <class F>
void NaTransacao(TConexaoBanco& Conexao, F&& Passos) {
    if (Conexao.EmTransacao())
        Passos();
    else
        EmTransacao(Conexao, Passos);
}

int64_t Alocar(TDataSet& Tabela, const std::string& Coluna, const std::string& Maior) {
    int64_t codigo = 0;
    NaTransacao(Tabela.Conexao(),
                [&] { codigo = AlocarCodigo(Tabela.Conexao(), Tabela.UpdateTable(), Coluna, Maior); });
    return codigo;
}

}  // namespace

int64_t ProximoCodigo(TDataSet& Tabela, const std::string& Coluna) {
    const auto linhas = Tabela.Conexao().Consultar("SELECT MAX(" + Identificador(Coluna) + ") FROM " +
                                                   Identificador(Tabela.UpdateTable()));
    return linhas.empty() || linhas[0][0].isNull() ? 1 : static_cast<int64_t>(linhas[0][0].toDouble()) + 1;
}

int64_t CodigoNovo(TDataSet& Tabela, const std::string& Coluna) { return Alocar(Tabela, Coluna, ""); }

int64_t CodigoNovoEstoque(TDataSet& Estoque) {
    return Alocar(Estoque, "ITENSCOMPOSICAO",
                  "SELECT GREATEST(COALESCE(MAX(`ITENSCOMPOSICAO`), 0), COALESCE(MAX(CASE WHEN `CodBarra` REGEXP "
                  "'^[0-9]{1,18}$' THEN CAST(`CodBarra` AS UNSIGNED) END), 0)) FROM " +
                      Identificador(Estoque.UpdateTable()));
}

void GravarComCodigoNovo(TDataSet& Tabela, const std::string& Coluna) {
    NaTransacao(Tabela.Conexao(), [&] {
        if (Tabela.State() == TDataSetState::dsInsert)
            Tabela.FieldByName(Coluna).SetAsInteger(CodigoNovo(Tabela, Coluna));
        if (Tabela.Editando()) Tabela.Post();
        if (Tabela.CachedUpdates()) Tabela.ApplyUpdates();
    });
}
