// What the start changes in a company database it changes once, and never waits long for another station: a CT-e
// table another station is using keeps the start from adding its indexes and from rewriting a record that station
// holds, which the start says; the next start does both.
#include "app/dados/IndicesBuscas.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/AjusteTabelas.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"

namespace indices_buscas {
namespace {

constexpr const char* Chave = "31301012345678000195570010000000071123456780";

bool Tem(const std::vector<std::string>& Avisos, const std::string& Inicio) {
    return std::ranges::any_of(Avisos, [&](const std::string& a) { return a.rfind(Inicio, 0) == 0; });
}

TEST(IndicesBuscas, TabelaEmUsoEmOutraEstacaoFicaParaAProximaPartida) {
    TBancoTemporario banco;
    TConexaoBanco& a = banco.Conexao();
    CriarBancoDoEsquema(a, TBancoEsquema::Empresa, banco.Nome());
    a.Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, Chave_acesso) VALUES ('7', 'X', '57', '1', ?)",
               {QString(Chave) + "\r\n"});
    const auto indices = [&] {
        return a
            .Consultar(
                "SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                "DATABASE() AND TABLE_NAME = 'notassai' AND INDEX_NAME IN ('chave_acesso', 'protocolo', "
                "'notafiscal')")[0][0]
            .toInt();
    };
    const auto chave = [&] { return a.Consultar("SELECT Chave_acesso FROM notassai")[0][0].toString().toStdString(); };

    // Another station holds the record in a transaction left open (a save under way, or a link lost in it).
    TParametrosConexao parametros = ParametrosServidorTeste();
    parametros.Banco = banco.Nome();
    parametros.LeituraConfirmada = true;
    TConexaoBanco b(parametros);
    b.Conectar();
    b.StartTransaction();
    b.Consultar("SELECT `INDEX` FROM notassai WHERE NotaFiscal = '7' FOR UPDATE");

    const std::vector<std::string> ocupada = AtualizarNumeracao(a);
    EXPECT_TRUE(Tem(ocupada, TextoTabelaOcupada("notassai",
                                                "as buscas rápidas por chave de acesso, protocolo, número, "
                                                "movimento e data de emissão")));
    EXPECT_TRUE(Tem(ocupada, TextoTabelaOcupada("notassai",
                                                "as buscas rápidas do próximo número e dos números "
                                                "repetidos")));
    EXPECT_TRUE(Tem(ocupada, "Algumas chaves de acesso gravadas por versões anteriores")) << ocupada.size();
    EXPECT_EQ(indices(), 0);
    EXPECT_EQ(chave(), std::string(Chave) + "\r\n");

    b.Rollback();
    EXPECT_TRUE(AtualizarNumeracao(a).empty());
    EXPECT_EQ(indices(), 3);
    EXPECT_EQ(chave(), Chave);
    EXPECT_TRUE(AtualizarNumeracao(a).empty()) << "a third start finds nothing to do";
}

// The start indexes the instalments by their movement: the locking read of one movement's instalments, which every
// save and every voiding makes, goes through that index, waiting for no other movement's instalments.
TEST(IndicesBuscas, ParcelasDeUmMovimentoPeloIndice) {
    TBancoTemporario banco;
    TConexaoBanco& a = banco.Conexao();
    CriarBancoDoEsquema(a, TBancoEsquema::Empresa, banco.Nome());
    a.Executar("INSERT INTO lancpag (Numnota, Valor, Quitado) SELECT seq DIV 2, 10, 'A RECEBER' FROM seq_1_to_4000");
    EXPECT_TRUE(AtualizarNumeracao(a).empty());
    a.Executar("ANALYZE TABLE lancpag");
    const auto plano = a.Consultar("EXPLAIN SELECT Valor, Quitado FROM lancpag WHERE Numnota = ? FOR UPDATE", {"17"});
    ASSERT_EQ(plano.size(), 1u);
    const int key = 5;  // id, select_type, table, type, possible_keys, key
    EXPECT_EQ(plano[0][key].toString().toStdString(), "numnota");
}

}  // namespace
}  // namespace indices_buscas
