#include "app/dados/TabelasIniciais.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

TLinhas Consultar(TConexaoBanco& Conexao, const std::string& Sql) {
    TLinhas linhas;
    for (const auto& linha : Conexao.Consultar(Sql)) {
        linhas.emplace_back();
        for (const QVariant& v : linha) linhas.back().push_back(v.toString().toStdString());
    }
    return linhas;
}

const std::string FormasGravadas =
    "SELECT Descricao, QtdParcelas, IntervaloDias, PrimVenc FROM formapag ORDER BY Codigo";
const std::string CidadesGravadas = "SELECT COUNT(*) FROM ibge";

// A new company database, reached through a connection of the server as the start and the companies window reach
// it, gets the payment forms and the cities once; a second fill adds nothing.
TEST(TabelasIniciais, BancoNovoPreenchido) {
    TBancoTemporario banco;
    CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());
    TConexaoBanco servidor(ParametrosServidorTeste());
    servidor.Conectar();

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_TRUE(PreencherTabelasIniciais(servidor, banco.Nome()).empty());
        EXPECT_EQ(Consultar(banco.Conexao(), FormasGravadas), (TLinhas{{"A VISTA", "1", "0", "0"},
                                                                       {"SEM DATA", "1", "0", "0"},
                                                                       {"30 DIAS", "1", "30", "1"},
                                                                       {"30/60", "2", "30", "1"},
                                                                       {"30/60/90", "3", "30", "1"}}));
        EXPECT_EQ(Consultar(banco.Conexao(), CidadesGravadas), (TLinhas{{"5571"}}));
    }
    EXPECT_EQ(PreencherTabelaInicial(banco.Conexao(), TTabelaInicial::FormasPagamento), 0u);
    EXPECT_FALSE(servidor.EmTransacao());
}

// A table that holds rows, the company's own, is left as it is; the other tables are filled all the same.
TEST(TabelasIniciais, TabelaComLinhasIntocada) {
    const struct {
        const char* Insercao;
        std::string Conferencia;
        TLinhas Esperado;
        std::string Outra;
        TLinhas OutraEsperada;
    } casos[] = {
        {"INSERT INTO formapag (Descricao, QtdParcelas, IntervaloDias, PrimVenc) VALUES ('BOLETO 15', 1, 15, 1)",
         FormasGravadas,
         {{"BOLETO 15", "1", "15", "1"}},
         CidadesGravadas,
         {{"5571"}}},
        {"INSERT INTO ibge (Codest, CODCIDADE, Estado, DESCCIDADE) VALUES ('31', '3106200', 'MG', 'BH')",
         CidadesGravadas,
         {{"1"}},
         "SELECT COUNT(*) FROM formapag",
         {{"5"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Insercao);
        TBancoTemporario banco;
        CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());
        banco.Conexao().Executar(c.Insercao);
        EXPECT_TRUE(PreencherTabelasIniciais(banco.Conexao(), banco.Nome()).empty());
        EXPECT_EQ(Consultar(banco.Conexao(), c.Conferencia), c.Esperado);
        EXPECT_EQ(Consultar(banco.Conexao(), c.Outra), c.OutraEsperada);
    }
}

// A database without the tables is left as it is; a table the server refuses to fill is named in a line and the
// others are filled.
TEST(TabelasIniciais, FalhasNomeadas) {
    TBancoTemporario banco;
    EXPECT_TRUE(PreencherTabelasIniciais(banco.Conexao(), banco.Nome()).empty());
    EXPECT_TRUE(banco.Conexao().Consultar("SHOW TABLES").empty());

    CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());
    banco.Conexao().Executar(
        "CREATE TRIGGER forma_recusada BEFORE INSERT ON formapag FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forma recusada'");
    const std::vector<std::string> falhas = PreencherTabelasIniciais(banco.Conexao(), banco.Nome());
    ASSERT_EQ(falhas.size(), 1u);
    const std::string inicio =
        "A tabela de formas de pagamento do banco de dados \"" + banco.Nome() + "\" não foi preenchida: forma recusada";
    EXPECT_EQ(falhas[0].substr(0, inicio.size()), inicio);
    EXPECT_EQ(Consultar(banco.Conexao(), "SELECT COUNT(*) FROM formapag"), (TLinhas{{"0"}}));
    EXPECT_EQ(Consultar(banco.Conexao(), CidadesGravadas), (TLinhas{{"5571"}}));
}

}  // namespace
