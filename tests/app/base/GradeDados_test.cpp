#include "app/base/GradeDados.h"

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/JanelaNaFrente.h"
#include "app/base/NavegadorDados.h"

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

// A registry opened over a picker, in which the picker's grid saw only a blank row begun: once the registry closes
// and the picker lists again, the grid's columns are measured again on what it lists.
TEST_F(GradeDados, SeletorMedidoDeNovoDepoisDoCadastro) {
    QWidget seletor;
    grade_.setParent(&seletor);
    const QString longo = QString::fromStdString(std::string(50, 'W'));
    QDialog cadastro;
    QTimer::singleShot(0, &cadastro, &QDialog::accept);
    MostrarCadastroSobre(&cadastro, &seletor, [&] {
        ds_.Edit();
        ds_.FieldByName("nome").SetAsString(longo.toStdString());
        ds_.Post();
    });
    EXPECT_GT(grade_.columnWidth(1), grade_.fontMetrics().horizontalAdvance(longo));
    grade_.setParent(nullptr);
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

// The grid shown with its navigator, whose buttons are clicked with a cell's editor still open.
class GradeComNavegador : public GradeDados {
protected:
    GradeComNavegador() {
        grade_.resize(500, 200);
        grade_.show();
        navegador_.show();
        grade_.activateWindow();
        QApplication::processEvents();
    }
    void Clicar(const char* Botao) {
        auto* b = navegador_.findChild<QToolButton*>(QString("nav") + Botao);
        ASSERT_NE(b, nullptr) << Botao;
        ClicarComMouse(b);
        QApplication::processEvents();
    }
    std::string Gravado(int Id, const char* Coluna) {
        const auto linhas =
            banco_.Conexao().Consultar(std::string("SELECT `") + Coluna + "` FROM `t` WHERE `id` = ?", {Id});
        return linhas.empty() ? "(nenhuma)" : linhas[0][0].toString().toStdString();
    }

    TPrompterRoteiro prompter_;
    TNavegadorDados navegador_{"nav", fonte_, nullptr};
};

// What a clerk typed into a cell and left open goes into that cell's row when a navigator button stores or moves:
// never dropped, never into another row, and the view is never handed an editor it does not hold.
TEST_F(GradeComNavegador, EditorAbertoEntregueAntesDoBotao) {
    struct Caso {
        const char* botao;
        int linha;  // 0-based; the rows are ids 1 to 3
        int coluna;
        const char* texto;
        int id;
        const char* campo;
        int linhaDepois;  // the dataset's row after the button, 1-based
    };
    const Caso casos[] = {
        {"Gravar", 1, 2, "7", 2, "qtd", 2},
        {"Proximo", 0, 1, "Ana", 1, "nome", 2},
        {"Ultimo", 0, 2, "9", 1, "qtd", 3},
        {"Anterior", 2, 1, "Caio", 3, "nome", 2},
    };
    const TAvisosQt avisos;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.botao);
        DigitarSemConfirmar(&grade_, modelo_->index(caso.linha, caso.coluna), caso.texto);
        Clicar(caso.botao);
        EXPECT_EQ(Gravado(caso.id, caso.campo), caso.texto);
        EXPECT_EQ(ds_.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(ds_.RecNo(), caso.linhaDepois);
        EXPECT_EQ(grade_.indexWidget(modelo_->index(caso.linha, caso.coluna)), nullptr) << "the editor stayed open";
    }
    // A row begun with "+": its typed name goes with it.
    Clicar("Incluir");
    const int nova = ds_.RecNo() - 1;
    DigitarSemConfirmar(&grade_, modelo_->index(nova, 1), "Davi");
    Clicar("Gravar");
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT COUNT(*) FROM `t` WHERE `nome` = 'Davi'")[0][0].toInt(), 1);
    EXPECT_EQ(ds_.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(avisos.Contar("editor that does not belong to this view"), 0);
}

// A text the field refuses stops the button with the field's message: nothing is posted or moved, and the text
// stays in its editor to be mended; "✗" then drops it with the row's change.
TEST_F(GradeComNavegador, EditorRecusadoNaoGravaNemMove) {
    const QModelIndex qtd = modelo_->index(1, 2);
    DigitarSemConfirmar(&grade_, qtd, "1/1");
    prompter_.EsperarErro("tbl: \"1/1\" não é um valor válido para o campo qtd");
    Clicar("Proximo");
    EXPECT_EQ(ds_.RecNo(), 2);
    EXPECT_EQ(Gravado(2, "qtd"), "5");
    QWidget* editor = grade_.indexWidget(qtd);
    ASSERT_NE(editor, nullptr) << "the refused text left its editor";
    Clicar("Cancelar");
    EXPECT_EQ(grade_.indexWidget(qtd), nullptr);
    EXPECT_EQ(ds_.State(), TDataSetState::dsBrowse);
    Clicar("Proximo");
    EXPECT_EQ(Gravado(2, "qtd"), "5");
    EXPECT_EQ(ds_.RecNo(), 3);
}

}  // namespace
