/*
 * Drives a record navigator through real button clicks and checks the effect both on the dataset
 * and in a temporary database table. Each test gets a fresh fixture: three rows a, b and c, a
 * dataset opened on them, and a navigator joined to that dataset through a data source. Clicks go
 * through the button's object name, dataset state is read from the shared dataset, and stored rows
 * are counted with separate SQL queries, so a change still held in memory can be told from one
 * written.
 */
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
    // The members already exist when this body runs, so the dataset and navigator are built before
    // the table is created; only Open needs the table and its rows.
    NavegadorDados() {
        banco_.Conexao().Executar(
            "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(60) NOT NULL)");
        banco_.Conexao().Executar("INSERT INTO `t` (`nome`) VALUES ('a'), ('b'), ('c')");
        ds_.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true}, {"nome", TTipoCampo::ftString, 60, true}});
        ds_.Open();
    }
    void Clicar(const char* Botao) { Clicar(navegador_, Botao); }
    // Buttons are found by the navigator's name plus the suffix, so "nav" and "Ultimo" give
    // "navUltimo". A missing button ends only this helper, and the calling test goes on.
    static void Clicar(const TNavegadorDados& Navegador, const char* Botao) {
        auto* b = Navegador.findChild<QToolButton*>(Navegador.objectName() + Botao);
        ASSERT_NE(b, nullptr) << Botao;
        b->click();
    }
    std::string Atual() { return ds_.FieldByName("nome").AsString(); }

    // Declaration order matters: the application comes before the widgets, and the connection,
    // dataset and source each come before the member that refers to them. Destruction runs in
    // reverse.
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
    // The posted row is still current, so this removes d and the count goes from 4 back to 3.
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
    // Set before the click, because click() runs the button's handler before it returns.
    prompter_.EsperarErro("tbl: o campo nome precisa de um valor");
    Clicar("Gravar");
    EXPECT_EQ(ds_.State(), TDataSetState::dsInsert);
}

// "+" hands the new row to AoIncluir, which gives it its first values or cancels it; the other buttons do not.
TEST_F(NavegadorDados, AoIncluirDaValoresOuCancela) {
    std::vector<TDataSetState> estados;
    bool cancelar = false;
    // Captures by reference, so setting cancelar later changes what the next insertion does.
    navegador_.AoIncluir = [&](TDataSet& D) {
        estados.push_back(D.State());
        if (cancelar)
            D.Cancel();
        else
            D.FieldByName("nome").SetAsString("inicial");
    };
    Clicar("Incluir");
    Clicar("Gravar");
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT COUNT(*) FROM `t` WHERE `nome` = 'inicial'")[0][0].toInt(), 1);
    cancelar = true;
    Clicar("Incluir");
    EXPECT_EQ(ds_.State(), TDataSetState::dsBrowse);
    Clicar("Primeiro");
    EXPECT_EQ(estados, (std::vector<TDataSetState>{TDataSetState::dsInsert, TDataSetState::dsInsert}));
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 4);
}

// On cached updates: a deletion waits in memory, "Desfazer" drops it and "Aplicar" stores it; "Editar" and
// "Atualizar" act on the dataset too. Only the buttons asked for are made.
TEST_F(NavegadorDados, AlteracoesGuardadas) {
    using B = TBotaoNavegador;
    TNavegadorDados itens("itens", fonte_, nullptr,
                          {B::Excluir, B::Editar, B::Cancelar, B::Atualizar, B::Aplicar, B::Desfazer});
    EXPECT_EQ(itens.findChild<QToolButton*>("itensPrimeiro"), nullptr);
    ds_.SetCachedUpdates(true);
    // Asks the database directly, so deletions waiting in the dataset do not show here.
    const auto linhas = [this] { return banco_.Conexao().Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(); };
    Clicar(itens, "Excluir");
    EXPECT_EQ(ds_.RecordCount(), 2);
    EXPECT_EQ(linhas(), 3);
    Clicar(itens, "Desfazer");
    EXPECT_EQ(ds_.RecordCount(), 3);
    Clicar(itens, "Excluir");
    Clicar(itens, "Aplicar");
    EXPECT_EQ(linhas(), 2);
    Clicar(itens, "Editar");
    EXPECT_EQ(ds_.State(), TDataSetState::dsEdit);
    Clicar(itens, "Cancelar");
    // Inserted behind the dataset's back: 2 rows remain after the applied deletion, and the
    // refresh must find the third.
    banco_.Conexao().Executar("INSERT INTO `t` (`nome`) VALUES ('e')");
    Clicar(itens, "Atualizar");
    EXPECT_EQ(ds_.RecordCount(), 3);
}

}  // namespace
