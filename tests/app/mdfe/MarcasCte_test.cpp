#include "app/mdfe/MarcasCte.h"

#include "MesaMdfeFixture.h"

namespace marcas_cte_test {

namespace {

using MarcasCteMesa = MesaMdfe;

// Each writer's six values on the CT-e record and its first invoice line; the record's second line is left alone.
TEST_F(MarcasCteMesa, SeisValoresPorAcao) {
    using enum TAcaoMarca;
    const struct {
        TAcaoMarca acao;
        std::vector<std::string> marcas;
    } casos[] = {
        {Selecao, {"0", "9", "1", "1", "1", "1"}},         {Gravar, {"0", "9", "1", "1", "1", "1"}},
        {ExcluirDocumento, {"1", "", "0", "0", "0", "0"}}, {VoltarNfs, {"1", "", "0", "0", "0", "1"}},
        {ExcluirMdfe, {"1", "", "0", "0", "0", "0"}},      {Cancelamento, {"1", "", "0", "0", "0", "0"}},
        {Encerramento, {"1", "", "0", "1", "0", "1"}},     {Liberacao, {"1", "", "0", "0", "0", "1"}},
    };
    CteComChave("101", "CHAVE-A");
    Inserir("itensnota", {{"NumNota", "101"}, {"Cor", "SEGUNDA"}});
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.acao));
        EXPECT_TRUE(MarcarCte(banco_.Conexao(), "CHAVE-A", "9", c.acao));
        EXPECT_EQ(Marcas("CHAVE-A"), c.marcas);
        EXPECT_EQ(Consultar("SELECT COALESCE(`incluidomdfe`, '') FROM `itensnota` WHERE `Cor` = 'SEGUNDA'")[0][0], "");
    }
}

// A line without a key, or with a key no record holds, marks nothing; a record without a key is never taken for it.
TEST_F(MarcasCteMesa, ChaveVaziaOuDesconhecida) {
    CteComChave("101", "");
    EXPECT_FALSE(MarcarCte(banco_.Conexao(), "", "9", TAcaoMarca::Gravar));
    EXPECT_FALSE(MarcarCte(banco_.Conexao(), "OUTRA", "9", TAcaoMarca::Gravar));
    EXPECT_EQ(Consultar("SELECT `TipoDocFisc` FROM `notassai` WHERE `NotaFiscal` = '101'")[0][0], "1");
}

// By number: the first record numbered so, whatever its key.
TEST_F(MarcasCteMesa, PorNumero) {
    CteComChave("101", "CHAVE-A");
    EXPECT_TRUE(MarcarCteDoNumero(banco_.Conexao(), "101", "9", TAcaoMarca::Selecao));
    EXPECT_EQ(Marcas("CHAVE-A"), (std::vector<std::string>{"0", "9", "1", "1", "1", "1"}));
    EXPECT_FALSE(MarcarCteDoNumero(banco_.Conexao(), "102", "9", TAcaoMarca::Selecao));
    EXPECT_FALSE(MarcarCteDoNumero(banco_.Conexao(), "", "9", TAcaoMarca::Selecao));
}

}  // namespace

}  // namespace marcas_cte_test
