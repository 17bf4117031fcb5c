// The unique keys a clerk's save can repeat, each told by what it is for: the table names every key of the
// databases the program makes, but those the server numbers and the counters' own.
#include "app/dados/ChavesUnicas.h"

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"

namespace {

using TChaves = std::set<std::pair<std::string, std::string>>;

// The unique keys of the database, by table and key name in lower case, without any holding an AUTO_INCREMENT
// column and without the counters (written only through INSERT ... ON DUPLICATE KEY).
TChaves ChavesDoBanco(TConexaoBanco& C) {
    TChaves chaves;
    for (const auto& l : C.Consultar(
             "SELECT LOWER(s.TABLE_NAME), LOWER(s.INDEX_NAME) FROM information_schema.STATISTICS s WHERE "
             "s.TABLE_SCHEMA = DATABASE() AND s.NON_UNIQUE = 0 AND s.TABLE_NAME NOT IN ('numeracao', 'codigos') "
             "GROUP BY s.TABLE_NAME, s.INDEX_NAME HAVING SUM((SELECT c.EXTRA FROM information_schema.COLUMNS c WHERE "
             "c.TABLE_SCHEMA = s.TABLE_SCHEMA AND c.TABLE_NAME = s.TABLE_NAME AND c.COLUMN_NAME = s.COLUMN_NAME) "
             "LIKE '%auto_increment%') = 0"))
        chaves.emplace(l[0].toString().toStdString(), l[1].toString().toStdString());
    return chaves;
}

TEST(ChavesUnicas, CadaChaveDoEsquemaDizOQueE) {
    TChaves listadas;
    for (const TChaveUnica& c : ChavesUnicas()) {
        SCOPED_TRACE(std::string(c.Tabela) + "." + c.Chave);
        EXPECT_TRUE(std::string(c.Descricao).starts_with("Já há ")) << c.Descricao;
        std::string tabela = c.Tabela, chave = c.Chave;
        for (std::string* t : {&tabela, &chave})
            for (char& ch : *t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        listadas.emplace(tabela, chave);
    }
    TChaves doEsquema;
    for (const TBancoEsquema banco : {TBancoEsquema::Empresa, TBancoEsquema::Empresas}) {
        TBancoTemporario b;
        CriarBancoDoEsquema(b.Conexao(), banco, b.Nome());
        AtualizarNumeracao(b.Conexao());
        doEsquema.merge(ChavesDoBanco(b.Conexao()));
    }
    EXPECT_EQ(listadas, doEsquema);
}

}  // namespace
