#include "app/base/NavegadorDados.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "platform/db/DataSet.h"

namespace {

// A navigator on a table of three rows.
class NavegadorDados : public ::testing::Test {
protected:
    NavegadorDados() {
        banco_.Conexao().Executar(
            "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(60) NOT NULL)");
        banco_.Conexao().Executar("INSERT INTO `t` (`nome`) VALUES ('a'), ('b'), ('c')");
        ds_.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true}, {"nome", TTipoCampo::ftString, 60, true}});
        ds_.Open();
    }
    void Clicar(const char* Botao) {
        auto* b = navegador_.findChild<QToolButton*>(QString("nav") + Botao);
        ASSERT_NE(b, nullptr) << Botao;
        b->click();
    }
    std::string Atual() { return ds_.FieldByName("nome").AsString(); }

    TAplicacaoJanelas aplicacao_;
    TPrompterRoteiro prompter_;
    TBancoTemporario banco_;
    TTable ds_{"tbl", banco_.Conexao(), "t"};
    TDataSource fonte_{"dts", &ds_};
    TNavegadorDados navegador_{"nav", fonte_, nullptr};
};

TEST_F(NavegadorDados, MoveIncluiGravaEExclui) {
    Clicar("Ultimo");
    EXPECT_EQ(Atual(), "c");
    Clicar("Anterior");
    EXPECT_EQ(Atual(), "b");
    Clicar("Primeiro");
    EXPECT_EQ(Atual(), "a");
    Clicar("Proximo");
    EXPECT_EQ(Atual(), "b");
    Clicar("Incluir");
    EXPECT_EQ(ds_.State(), TDataSetState::dsInsert);
    ds_.FieldByName("nome").SetAsString("d");
    Clicar("Gravar");
    EXPECT_EQ(ds_.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 4);
    Clicar("Excluir");
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT COUNT(*) FROM `t` WHERE `nome` = 'd'")[0][0].toInt(), 0);
    Clicar("Incluir");
    Clicar("Cancelar");
    EXPECT_EQ(ds_.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 3);
}

// A refused post shows the dataset's message in the error box and leaves the row in editing.
TEST_F(NavegadorDados, FalhaVaiParaACaixaDeErro) {
    Clicar("Incluir");
    prompter_.EsperarErro("tbl: o campo nome precisa de um valor");
    Clicar("Gravar");
    EXPECT_EQ(ds_.State(), TDataSetState::dsInsert);
}

}  // namespace
