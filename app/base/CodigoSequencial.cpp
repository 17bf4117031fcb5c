/*
 * Gives new rows their codes in two ways: the Proximo functions only read the highest code to show
 * one, while the CodigoNovo functions reserve one inside the storing transaction. For ordinary
 * tables the reservation is handed to the dataset as a callback, which runs when a new row is
 * written, so the number shown earlier may differ from the one stored.
 */
#include "app/base/CodigoSequencial.h"

#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"

int64_t ProximoCodigo(TDataSet& Tabela, const std::string& Coluna) {
    const auto linhas = Tabela.Conexao().Consultar("SELECT MAX(" + Identificador(Coluna) + ") FROM " +
                                                   Identificador(Tabela.UpdateTable()));
    // MAX over an empty table still returns one row, holding NULL, and that gives 1; a highest
    // code of 41 gives 42.
    return linhas.empty() || linhas[0][0].isNull() ? 1 : static_cast<int64_t>(linhas[0][0].toDouble()) + 1;
}

int64_t CodigoNovo(TDataSet& Tabela, const std::string& Coluna) {
    return AlocarCodigo(Tabela.Conexao(), Tabela.UpdateTable(), Coluna);
}

namespace {

// The highest stock item and numeric bar code of the stock table.
std::string MaiorCodigoEstoque(const std::string& Tabela) {
    // Bar codes that are not 1 to 18 digits become NULL, which MAX ignores, and the limit keeps
    // the cast and the + 1 within 64 bits. COALESCE is needed because GREATEST is NULL if either
    // side is. With items up to 120 and a bar code 7891, the result is 7891.
    return "SELECT GREATEST(COALESCE(MAX(`ITENSCOMPOSICAO`), 0), COALESCE(MAX(CASE WHEN `CodBarra` "
           "REGEXP '^[0-9]{1,18}$' THEN CAST(`CodBarra` AS UNSIGNED) END), 0)) FROM " +
           Identificador(Tabela);
}

}  // namespace

int64_t CodigoNovoMovimento(TDataSet& Movimentos) {
    // If movement 50 was deleted but an instalment still carries 50, the highest is still 50, and
    // the new movement takes 51.
    return AlocarCodigo(Movimentos.Conexao(), Movimentos.UpdateTable(), "Movimento",
                        "SELECT GREATEST(COALESCE((SELECT MAX(`Movimento`) FROM `lancbanco`), 0), "
                        "COALESCE((SELECT MAX(`Numnota`) FROM `lancpag`), 0), "
                        "COALESCE((SELECT MAX(`movimento`) FROM `notassai`), 0))");
}

int64_t CodigoNovoEstoque(TDataSet& Estoque) {
    const std::string tabela = Estoque.UpdateTable();
    return AlocarCodigo(Estoque.Conexao(), tabela, "ITENSCOMPOSICAO", MaiorCodigoEstoque(tabela));
}

int64_t ProximoCodigoEstoque(TDataSet& Estoque) {
    // Uses the same query as CodigoNovoEstoque, so the shown code matches the stored one unless
    // another save comes between.
    const auto linhas = Estoque.Conexao().Consultar(MaiorCodigoEstoque(Estoque.UpdateTable()));
    return linhas.empty() || linhas[0][0].isNull() ? 1 : linhas[0][0].toLongLong() + 1;
}

namespace {

void NumerarAoGravar(TDataSet& Tabela, const std::string& Coluna, const std::vector<std::string>& Copias) {
    // Coluna is captured by copy because the callback outlives this call; the dataset is captured
    // by reference and keeps the callback itself.
    Tabela.SetNumeracao(
        Coluna, [&Tabela, Coluna] { return CodigoNovo(Tabela, Coluna); }, Copias);
}

}  // namespace

int64_t NumerarNovasLinhas(TDataSet& Tabela, const std::string& Coluna, const std::vector<std::string>& Copias) {
    NumerarAoGravar(Tabela, Coluna, Copias);
    return ProximoCodigo(Tabela, Coluna);
}

void GravarComCodigoNovo(TDataSet& Tabela, const std::string& Coluna, const std::vector<std::string>& Copias) {
    // Must come before Post, which may already write the row and ask for its code.
    NumerarAoGravar(Tabela, Coluna, Copias);
    // A row posted earlier but still cached skips this step and is written by ApplyUpdates below.
    if (Tabela.Editando()) Tabela.Post();
    if (Tabela.CachedUpdates()) Tabela.ApplyUpdates();
}
