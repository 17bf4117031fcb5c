#include "app/base/GradeDados.h"

#include <functional>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/JanelasTeste.h"

namespace {

// A grid on a table of three rows.
class GradeDados : public ::testing::Test {
protected:
    GradeDados() {
        banco_.Conexao().Executar(
            "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(60), `qtd` int)");
        banco_.Conexao().Executar(
            "INSERT INTO `t` (`nome`, `qtd`) VALUES ('a', 1), ('uma chave de quarenta e quatro', 5), ('c', 3)");
        ds_.Open();
        modelo_ = LigarGrade(&grade_, {{"id", ""}, {"nome", "Nome"}, {"qtd", "Qtd"}}, fonte_);
    }
    TAplicacaoJanelas aplicacao_;
    TBancoTemporario banco_;
    TTable ds_{"tbl", banco_.Conexao(), "t"};
    TDataSource fonte_{"dts", &ds_};
    QTableView grade_;
    TModeloDataSet* modelo_;
};

// Moving, typing and posting tell the lines they changed; only a change in the number of lines resets the model.
TEST_F(GradeDados, SoMudancaNoNumeroDeLinhasReiniciaOModelo) {
    struct Caso {
        const char* passo;
        std::function<void(TDataSet&)> Acao;
        int reinicios;
        int linhas;
    };
    const std::vector<Caso> casos = {
        {"mover", [](TDataSet& d) { d.Next(); }, 0, 3},
        {"editar e gravar",
         [](TDataSet& d) {
             d.Edit();
             d.FieldByName("nome").SetAsString("b");
             d.Post();
         },
         0, 3},
        {"incluir",
         [](TDataSet& d) {
             d.Append();
             d.FieldByName("nome").SetAsString("d");
             d.Post();
         },
         1, 4},
        {"apagar", [](TDataSet& d) { d.Delete(); }, 1, 3},
        {"reler", [](TDataSet& d) { d.Refresh(); }, 0, 3},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.passo);
        int reinicios = 0;
        const auto ligacao = QObject::connect(modelo_, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
        caso.Acao(ds_);
        QObject::disconnect(ligacao);
        EXPECT_EQ(reinicios, caso.reinicios);
        EXPECT_EQ(modelo_->rowCount(), caso.linhas);
        EXPECT_EQ(grade_.currentIndex().row(), ds_.RecNo() - 1);
    }
}

// The widths come from the titles and the first lines, and stay as they are when the data changes.
TEST_F(GradeDados, LargurasMedidasUmaVez) {
    const int nome = grade_.columnWidth(1);
    EXPECT_GT(nome, grade_.fontMetrics().horizontalAdvance("uma chave de quarenta e quatro"));
    EXPECT_EQ(grade_.horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    ds_.Edit();
    ds_.FieldByName("nome").SetAsString(std::string(80, 'x').substr(0, 60));
    ds_.Post();
    EXPECT_EQ(grade_.columnWidth(1), nome);
    AjustarColunas(&grade_);  // as a double click on the column's edge asks
    EXPECT_GT(grade_.columnWidth(1), nome);
}

// A value the integer field refuses, confirmed with Enter under the real error box (closed by a timer): the box
// shows after the edit has ended, not inside it; the cell keeps its value and the grid goes on taking values.
TEST_F(GradeDados, ValorRecusadoMostradoDepoisDaEdicao) {
    const QModelIndex qtd = modelo_->index(1, 2);
    TCaixasReais caixas;
    bool editando = false;
    caixas.AoMostrar = [&] { editando = editando || grade_.indexWidget(qtd) != nullptr; };
    grade_.show();
    grade_.activateWindow();
    QApplication::processEvents();
    // The view commits an Enter from the event loop, and what the commit posts runs on the loop's next pass.
    const auto confirmar = [&](const char* Texto) {
        DigitarNaCelula(&grade_, qtd, Texto);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    confirmar("1/1");
    EXPECT_EQ(caixas.Textos, std::vector<std::string>{"tbl: \"1/1\" não é um valor válido para o campo qtd"});
    EXPECT_FALSE(editando) << "the box showed while the cell's editor was still open";
    EXPECT_EQ(grade_.indexWidget(qtd), nullptr);
    EXPECT_EQ(qtd.data().toString(), "5");
    EXPECT_EQ(ds_.FieldByName("qtd").AsInteger(), 5);

    confirmar("7");
    EXPECT_EQ(caixas.Textos.size(), 1u);
    ds_.Post();
    EXPECT_EQ(banco_.Conexao().Ler("SELECT `qtd` FROM `t` WHERE `id` = 2").Linhas.at(0).at(0).toInt(), 7);
}

}  // namespace
