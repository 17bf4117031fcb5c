// One rule tells when two series are the same, worked out alike by the program and by the server.
#include "app/dados/SerieDocumento.h"

#include <string>

#include <gtest/gtest.h>

#include "BancoTeste.h"

namespace {

struct TCasoSerie {
    const char* Texto;
    int64_t Numero;
};

// Leading zeros and blanks do not count, and a leading letter is passed over, so "A12" gives 12. A
// text without digits gives 0, which puts "", "A" and "0" in the same series.
const TCasoSerie Casos[] = {
    {"1", 1}, {"001", 1}, {" 1 ", 1}, {"01 ", 1}, {"2", 2}, {"0", 0}, {"", 0}, {"A", 0}, {"A12", 12}, {"99999", 99999},
};

TEST(SerieDocumento, NumeroDaSerieNoProgramaENoServidor) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    c.Executar("CREATE TABLE series (serie VARCHAR(5))");
    for (const TCasoSerie& caso : Casos) {
        SCOPED_TRACE(std::string("\"") + caso.Texto + "\"");
        EXPECT_EQ(NumeroSerie(caso.Texto), caso.Numero);
        // Emptying the table first leaves the row of this case as the only one, so [0][0] cannot
        // read the value of an earlier case.
        c.Executar("DELETE FROM series");
        c.Executar("INSERT INTO series VALUES (?)", {QString(caso.Texto)});
        EXPECT_EQ(c.Consultar("SELECT " + NumeroSerieSql("serie") + " FROM series")[0][0].toLongLong(), caso.Numero);
    }
    // The last case left its row in the table, so the update has a row to change and the query one
    // to return.
    c.Executar("UPDATE series SET serie = NULL");
    EXPECT_EQ(c.Consultar("SELECT " + NumeroSerieSql("serie") + " FROM series")[0][0].toLongLong(), 0);
}

TEST(SerieDocumento, MesmaSerie) {
    EXPECT_TRUE(MesmaSerie("001", "1"));
    EXPECT_TRUE(MesmaSerie(" 1", "01"));
    EXPECT_TRUE(MesmaSerie("", "0"));
    EXPECT_FALSE(MesmaSerie("1", "2"));
    EXPECT_FALSE(MesmaSerie("10", "1"));
}

}  // namespace
