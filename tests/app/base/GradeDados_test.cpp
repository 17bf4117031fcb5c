#include "app/base/GradeDados.h"

#include <functional>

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
            "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(60))");
        banco_.Conexao().Executar("INSERT INTO `t` (`nome`) VALUES ('a'), ('uma chave de quarenta e quatro'), ('c')");
        ds_.Open();
        modelo_ = LigarGrade(&grade_, {{"id", ""}, {"nome", "Nome"}}, fonte_);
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

}  // namespace
