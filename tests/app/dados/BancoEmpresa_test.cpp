#include "app/dados/BancoEmpresa.h"

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ColunasServidor.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

// A companies table made before the database name had a column of its own: each company gets its Nome, which
// named its database; a row without a name stays without one; nothing else changes, and a second run changes
// nothing.
TEST(BancoEmpresa, EmpresasAntigasGanhamOBancoDoNome) {
    TBancoTemporario banco;
    auto& conexao = banco.Conexao();
    CriarBancoDoEsquema(conexao, TBancoEsquema::Empresas, banco.Nome());
    conexao.Executar("ALTER TABLE `empresa` DROP COLUMN `Banco`");
    conexao.Executar(
        "INSERT INTO `empresa` (`Codigo`, `CNPJ`, `Nome`) VALUES (1, '1', 'Transportes Ação'), (2, '2', ''), "
        "(3, '3', 'ALFA  BETA')");
    const auto instrucoes = InstrucoesBancoEmpresa("`empresa`");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        for (const auto& i : instrucoes) EXPECT_TRUE(conexao.ExecutarProtegido(i)) << i;
        std::vector<std::string> linhas;
        for (const auto& l : conexao.Consultar("SELECT `Codigo`, `Nome`, COALESCE(`Banco`, '-') FROM `empresa`"))
            linhas.push_back(l[0].toString().toStdString() + "|" + l[1].toString().toStdString() + "|" +
                             l[2].toString().toStdString());
        EXPECT_EQ(linhas,
                  (std::vector<std::string>{"1|Transportes Ação|Transportes Ação", "2||-", "3|ALFA  BETA|ALFA  BETA"}));
    }
    conexao.Executar("UPDATE `empresa` SET `Nome` = 'TRANSPORTES AÇÃO LTDA' WHERE `Codigo` = 1");
    for (const auto& i : instrucoes) conexao.Executar(i);
    EXPECT_EQ(conexao.Consultar("SELECT `Banco` FROM `empresa` WHERE `Codigo` = 1")[0][0].toString().toStdString(),
              "Transportes Ação");
    const auto colunas = ColunasNoServidor(conexao, banco.Nome(), "empresa");
    EXPECT_EQ(colunas.back(), ColunasEsperadas(TabelaEsquema("empresa")).back());
}

}  // namespace
