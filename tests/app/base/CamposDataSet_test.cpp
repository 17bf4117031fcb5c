#include "app/base/CamposDataSet.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "BancoTeste.h"

namespace {

// A row of a table with a short text column, a number and a memo.
class CamposDataSet : public ::testing::Test {
protected:
    CamposDataSet() {
        banco_.Conexao().Executar(
            "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(5), `valor` double, "
            "`obs` mediumtext)");
        tabela_.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true},
                               {"nome", TTipoCampo::ftString, 5},
                               {"valor", TTipoCampo::ftFloat},
                               {"obs", TTipoCampo::ftMemo}});
        tabela_.Open();
        tabela_.Append();
    }

    TBancoTemporario banco_;
    TTable tabela_{"tblt", banco_.Conexao(), "t"};
};

// A text is cut to the characters the text column declares, accents counting as one; a number or a memo column
// takes the whole value; the row posts with what was cut.
TEST_F(CamposDataSet, TextoCortadoAoQueCabe) {
    const std::string longo(300, 'x');
    const struct {
        const char* Coluna;
        std::string Valor, Cabivel;
    } casos[] = {
        {"nome", "Conceição", "Conce"}, {"nome", "Ação", "Ação"}, {"nome", "ÁÉÍÓÚÇ", "ÁÉÍÓÚ"}, {"nome", "", ""},
        {"obs", longo, longo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Coluna) + " " + c.Valor.substr(0, 20));
        EXPECT_EQ(Cabivel(tabela_, c.Coluna, c.Valor), c.Cabivel);
        TextoCabivel(tabela_, c.Coluna, c.Valor);
        EXPECT_EQ(Campo(tabela_, c.Coluna), c.Cabivel);
    }
    EXPECT_EQ(Cabivel(tabela_, "valor", "1234567,25"), "1234567,25");
    TextoCabivel(tabela_, "valor", "1234567,25");
    EXPECT_DOUBLE_EQ(tabela_.FieldByName("valor").AsFloat(), 1234567.25);
    TextoCabivel(tabela_, "nome", "Conceição");
    tabela_.Post();
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT `nome` FROM `t`")[0][0].toString().toStdString(), "Conce");
}

// A money amount worked out by the program is stored to the cent, halves away from zero on its decimal form, so
// that a sum of stored amounts is the sum of the printed ones.
TEST_F(CamposDataSet, ValorMonetarioAoCentavo) {
    const struct {
        double Valor;
        const char* Guardado;
    } casos[] = {
        {0.1 + 0.2, "0.3"},    // a sum's binary noise
        {0.3 - 0.1, "0.2"},    // a settlement's remainder
        {100.0 / 3, "33.33"},  // a share
        {2.675, "2.68"},       // a half, on the decimal form
        {-2.345, "-2.35"},    {1234567.125, "1234567.13"}, {25000.0, "25000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Guardado);
        if (!tabela_.Editando()) tabela_.Append();
        ValorMonetario(tabela_, "valor", c.Valor);
        tabela_.Post();
        const auto ultimo = banco_.Conexao().Consultar("SELECT CAST(`valor` AS CHAR) FROM `t` ORDER BY `id` DESC");
        EXPECT_EQ(ultimo[0][0].toString().toStdString(), c.Guardado);
    }
}

// A cut text adds one line naming the field by its caption, what was kept and the whole text; a text that fits
// adds none, and without a list of cuts the text is cut all the same.
TEST_F(CamposDataSet, TextoCortadoComLinhaNaResposta) {
    TCortes cortes;
    TextoCortado(tabela_, "nome", "Nome do cliente", "Ação", &cortes);
    EXPECT_TRUE(cortes.empty());
    TextoCortado(tabela_, "nome", "Nome do cliente", "Conceição", &cortes);
    ASSERT_EQ(cortes.size(), 1u);
    EXPECT_EQ(cortes[0], "Nome do cliente cortado em 5 caracteres: \"Conce\" (no documento: \"Conceição\")");
    TextoCortado(tabela_, "nome", "Nome do cliente", "Sebastião", nullptr);
    EXPECT_EQ(Campo(tabela_, "nome"), "Sebas");
    tabela_.Post();
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT `nome` FROM `t`")[0][0].toString().toStdString(), "Sebas");
}

}  // namespace

// A number for a text column keeps as many of its decimals as the column shows, rounded as documents round (never
// its digits cut); when even its whole part does not fit there is nothing to write. A column of another kind takes
// the whole text.
TEST_F(CamposDataSet, NumeroComAsCasasQueCabem) {
    const struct {
        double Valor;
        std::optional<std::string> Texto;
    } casos[] = {
        {12.5, "12,5"},    {1234.56, "1235"},  {123.456, "123,5"},      {99.996, "100"},
        {-12.25, "-12,3"}, {12345.4, "12345"}, {99999.5, std::nullopt}, {123456, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Valor);
        EXPECT_EQ(NumeroCabivel(tabela_, "nome", c.Valor), c.Texto);
    }
    EXPECT_EQ(NumeroCabivel(tabela_, "obs", 1234567.891), "1234567,891");
}

// A copy takes a text as the target column holds it, and a null as a null.
TEST_F(CamposDataSet, CopiaComoAColunaGuarda) {
    TextoCabivel(tabela_, "obs", "Conceição Aparecida");
    CopiaCabivel(tabela_, "obs", tabela_, "nome");
    EXPECT_EQ(Campo(tabela_, "nome"), "Conce");
    tabela_.FieldByName("obs").Clear();
    CopiaCabivel(tabela_, "obs", tabela_, "nome");
    EXPECT_TRUE(tabela_.FieldByName("nome").IsNull());
    tabela_.Post();
    EXPECT_TRUE(banco_.Conexao().Consultar("SELECT `nome` FROM `t`")[0][0].isNull());
}
