#include "app/base/ControlesDados.h"

#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/GradeDados.h"

namespace {

std::string Texto(const QLineEdit* e) { return e->text().toStdString(); }

// A table of every kind the controls show, two rows, a dataset and its data source on it, and a form to hold the
// controls.
class ControlesDados : public ::testing::Test {
protected:
    ControlesDados() {
        c().Executar(
            "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(10), `valor` double, "
            "`data` date, `marcado` tinyint, `obs` mediumtext, `tipo` varchar(20))");
        c().Executar(
            "INSERT INTO `t` (`nome`, `valor`, `data`, `marcado`, `obs`, `tipo`) VALUES "
            "('Ação', 1.5, '2030-10-01', 1, 'linha 1', 'A VISTA'), ('Bia', NULL, NULL, 0, NULL, 'outro')");
        tabela_.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true},
                               {"nome", TTipoCampo::ftString, 10},
                               {"valor", TTipoCampo::ftFloat},
                               {"data", TTipoCampo::ftDate},
                               {"marcado", TTipoCampo::ftInteger},
                               {"obs", TTipoCampo::ftMemo},
                               {"tipo", TTipoCampo::ftString, 20}});
        tabela_.Open();
    }
    TConexaoBanco& c() { return banco_.Conexao(); }
    std::string Gravado(const std::string& Coluna, int Id) {
        TConexaoBanco outra(c().Parametros());
        outra.Conectar();
        const QVariant v = outra.Consultar("SELECT `" + Coluna + "` FROM `t` WHERE `id` = ?", {Id})[0][0];
        return v.isNull() ? "(nulo)" : v.toString().toStdString();
    }
    template <class T>
    T* Novo() {
        return new T(&form_);
    }

    TAplicacaoJanelas aplicacao_;
    TPrompterRoteiro prompter_;
    TBancoTemporario banco_;
    TTable tabela_{"tblt", banco_.Conexao(), "t"};
    TDataSource fonte_{"dtst", &tabela_, true};
    QWidget form_;
};

// An edit shows the current row, follows every move, starts editing when typed into and writes as it is typed;
// the move posts, accents kept; the declared length bounds the text.
TEST_F(ControlesDados, EditMostraEGrava) {
    auto* nome = Novo<QLineEdit>();
    LigarEdit(nome, fonte_, "nome");
    auto* copia = Novo<QLineEdit>();  // a second control of the same field follows what is typed
    LigarSomenteLeitura(copia, fonte_, "nome");
    EXPECT_EQ(Texto(nome), "Ação");
    EXPECT_EQ(nome->maxLength(), 10);
    EXPECT_TRUE(copia->isReadOnly());
    tabela_.Next();
    EXPECT_EQ(Texto(nome), "Bia");

    Digitar(nome, "Conceição");
    EXPECT_EQ(tabela_.State(), TDataSetState::dsEdit);
    EXPECT_EQ(tabela_.FieldByName("nome").AsString(), "Conceição");
    EXPECT_EQ(Texto(copia), "Conceição");
    tabela_.Prior();
    EXPECT_EQ(Gravado("nome", 2), "Conceição");
    EXPECT_EQ(Texto(nome), "Ação");

    tabela_.Edit();
    tabela_.FieldByName("nome").SetAsString("Dito");  // a value set by code shows at once
    EXPECT_EQ(Texto(nome), "Dito");
    tabela_.Cancel();
    EXPECT_EQ(Texto(nome), "Ação");
    tabela_.Close();
    EXPECT_EQ(Texto(nome), "");
    Digitar(nome, "x");  // nothing to write into
    EXPECT_EQ(Texto(nome), "");
}

// Through a data source whose automatic editing is off, and on a read-only dataset, typing changes nothing.
TEST_F(ControlesDados, SemEdicaoAutomaticaNadaMuda) {
    TDataSource semEdicao{"DataSource2", &tabela_, false};
    auto* nome = Novo<QLineEdit>();
    LigarEdit(nome, semEdicao, "nome");
    Digitar(nome, "Outro");
    EXPECT_EQ(Texto(nome), "Ação");
    EXPECT_EQ(tabela_.State(), TDataSetState::dsBrowse);

    tabela_.SetReadOnly(true);
    auto* outro = Novo<QLineEdit>();
    LigarEdit(outro, fonte_, "nome");
    Digitar(outro, "Outro");
    EXPECT_EQ(Texto(outro), "Ação");
    EXPECT_EQ(tabela_.State(), TDataSetState::dsBrowse);
}

// Numbers and dates show in the workstation's format and are read back from it; a number that cannot be read
// stays in the control until it is left (an error naming the field) or posted (the post fails).
TEST_F(ControlesDados, NumerosEDatas) {
    auto* valor = Novo<QLineEdit>();
    auto* data = Novo<QLineEdit>();
    LigarEdit(valor, fonte_, "valor");
    LigarEdit(data, fonte_, "data");
    EXPECT_EQ(Texto(valor), "1,5");
    EXPECT_EQ(Texto(data), "01/10/2030");

    Digitar(valor, "1.234,56");
    Digitar(data, "15/11/2031");
    tabela_.Post();
    EXPECT_EQ(Gravado("valor", 1), "1234.56");
    EXPECT_EQ(Gravado("data", 1), "2031-11-15");

    Digitar(valor, "abc");
    EXPECT_EQ(tabela_.FieldByName("valor").AsFloat(), 1234.56);
    prompter_.EsperarErro("tblt: \"abc\" não é um valor válido para o campo valor");
    SairDoControle(valor);
    EXPECT_THROW(tabela_.Post(), EBancoDados);
    Digitar(valor, "");
    tabela_.Post();
    EXPECT_EQ(Gravado("valor", 1), "(nulo)");
}

// With a mask a number shows by it ("1.234,50"; a null as nothing) each time the field is shown, in a read-only
// edit too; what is typed is read as without it and stays as typed until then. A text field ignores the mask.
TEST_F(ControlesDados, NumeroComMascara) {
    auto* valor = Novo<QLineEdit>();
    LigarEdit(valor, fonte_, "valor", MascaraMoeda);
    auto* total = Novo<QLineEdit>();
    LigarSomenteLeitura(total, fonte_, "valor", MascaraMoeda);
    EXPECT_EQ(Texto(valor), "1,50");
    EXPECT_EQ(Texto(total), "1,50");
    EXPECT_TRUE(total->isReadOnly());
    tabela_.Edit();
    for (const auto& [numero, texto] : {std::pair{-1234567.891, "-1.234.567,89"}, {0.0, "0,00"}, {30.0, "30,00"}}) {
        tabela_.FieldByName("valor").SetAsFloat(numero);
        EXPECT_EQ(Texto(valor), texto);
        EXPECT_EQ(Texto(total), texto);
    }
    tabela_.Cancel();
    Digitar(valor, "2.500,5");
    EXPECT_EQ(Texto(valor), "2.500,5");
    tabela_.Post();
    EXPECT_EQ(Gravado("valor", 1), "2500.5");
    EXPECT_EQ(Texto(valor), "2.500,50");
    tabela_.Next();
    EXPECT_EQ(Texto(valor), "");
    auto* nome = Novo<QLineEdit>();
    LigarEdit(nome, fonte_, "nome", MascaraMoeda);
    EXPECT_EQ(Texto(nome), "Bia");
}

// A check box writes "1"/"0" and shows ticked only for "1"; a fixed list writes the chosen item and shows none for
// another value; an editable list also takes typed text; a memo writes as it is typed.
TEST_F(ControlesDados, CaixaListasEMemo) {
    auto* marcado = Novo<QCheckBox>();
    auto* fixa = Novo<QComboBox>();
    fixa->addItems({"A VISTA", "A PRAZO"});
    auto* editavel = Novo<QComboBox>();
    editavel->setEditable(true);
    editavel->addItems({"A VISTA", "A PRAZO"});
    auto* obs = Novo<QPlainTextEdit>();
    LigarCaixa(marcado, fonte_, "marcado");
    LigarCombo(fixa, fonte_, "tipo");
    LigarCombo(editavel, fonte_, "tipo");
    LigarMemo(obs, fonte_, "obs");
    EXPECT_TRUE(marcado->isChecked());
    EXPECT_EQ(fixa->currentText(), "A VISTA");
    EXPECT_EQ(obs->toPlainText(), "linha 1");

    marcado->click();
    EXPECT_EQ(tabela_.FieldByName("marcado").AsString(), "0");
    fixa->setCurrentIndex(1);
    fixa->activated(1);  // as a choice with the mouse signals it
    EXPECT_EQ(editavel->currentText(), "A PRAZO");
    Digitar(obs, "Observação\nsegunda linha");
    tabela_.Next();
    EXPECT_EQ(Gravado("marcado", 1), "0");
    EXPECT_EQ(Gravado("tipo", 1), "A PRAZO");
    EXPECT_EQ(Gravado("obs", 1), "Observação\nsegunda linha");

    EXPECT_FALSE(marcado->isChecked());
    EXPECT_EQ(fixa->currentIndex(), -1);  // "outro" is no item
    EXPECT_EQ(editavel->currentText(), "outro");
    Digitar(editavel, "Cheque pré-datado");
    marcado->click();
    tabela_.Post();
    EXPECT_EQ(Gravado("tipo", 2), "Cheque pré-datado");
    EXPECT_EQ(Gravado("marcado", 2), "1");
}

// A field with no row to hold it takes nothing and begins no row: the edits and the memo are closed, and look so,
// while the dataset is empty or closed (a memo's text put in by code, and a check box or list changed, go back and the
// clerk is told); the row the window begins ("Incluir") opens them, and what is typed goes into it.
TEST_F(ControlesDados, DataSetVazioNaoGanhaLinha) {
    c().Executar("DELETE FROM `t`");
    tabela_.Close();
    auto* nome = Novo<QLineEdit>();
    auto* valor = Novo<QLineEdit>();
    auto* editavel = Novo<QComboBox>();
    editavel->setEditable(true);
    editavel->addItems({"A VISTA", "A PRAZO"});
    auto* marcado = Novo<QCheckBox>();
    auto* obs = Novo<QPlainTextEdit>();
    LigarEdit(nome, fonte_, "nome");
    LigarEdit(valor, fonte_, "valor");
    LigarCombo(editavel, fonte_, "tipo");
    LigarCaixa(marcado, fonte_, "marcado");
    LigarMemo(obs, fonte_, "obs");
    const auto fechados = [&] {
        return std::vector<bool>{nome->isReadOnly(), valor->isReadOnly(), editavel->lineEdit()->isReadOnly(),
                                 obs->isReadOnly()};
    };
    // A closed control shows the window's background; an open one the usual.
    const auto cinzento = [](QWidget* w) {
        return w->palette().color(QPalette::Base) == QApplication::palette(w).color(QPalette::Window);
    };
    const auto cinzentos = [&] {
        return std::vector<bool>{cinzento(nome), cinzento(valor), cinzento(editavel), cinzento(obs)};
    };
    EXPECT_EQ(fechados(), std::vector<bool>(4, true)) << "closed dataset";
    EXPECT_EQ(cinzentos(), fechados());
    tabela_.Open();
    EXPECT_EQ(fechados(), std::vector<bool>(4, true)) << "empty dataset";
    EXPECT_EQ(cinzentos(), fechados());

    Digitar(nome, "Nova");
    Digitar(valor, "500");
    Digitar(editavel, "A PRAZO");
    prompter_.EsperarMensagem(SemRegistroParaDigitado);
    Digitar(obs, "Observação");
    prompter_.EsperarMensagem(SemRegistroParaDigitado);
    marcado->click();
    EXPECT_EQ(Texto(nome), "");
    EXPECT_EQ(Texto(valor), "");
    EXPECT_EQ(editavel->currentText(), "");
    EXPECT_EQ(obs->toPlainText(), "");
    EXPECT_FALSE(marcado->isChecked());
    EXPECT_EQ(tabela_.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(tabela_.IsEmpty());
    tabela_.CheckBrowseMode();
    EXPECT_EQ(c().Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 0);

    tabela_.Append();
    EXPECT_EQ(fechados(), std::vector<bool>(4, false));
    EXPECT_EQ(cinzentos(), fechados());
    Digitar(nome, "Nova");
    marcado->click();
    tabela_.Post();
    EXPECT_EQ(c().Consultar("SELECT `nome`, `marcado` FROM `t`")[0][0].toString().toStdString(), "Nova");
    EXPECT_EQ(Gravado("marcado", tabela_.FieldByName("id").AsInteger()), "1");
    tabela_.Delete();
    EXPECT_EQ(fechados(), std::vector<bool>(4, true)) << "last row deleted";
    EXPECT_EQ(cinzentos(), fechados());
}

// The grid: titles in the given order, one line per visible row, values as the controls show them; a line chosen
// moves the dataset and a move moves the current line; a typed cell is written; the empty source detaches it.
TEST_F(ControlesDados, GradeSegueODataSet) {
    auto* grade = Novo<QTableView>();
    TModeloDataSet* modelo =
        LigarGrade(grade, {{"nome", "Nome do cliente"}, {"valor", ""}, {"data", "Data"}, {"falta", "Falta"}}, fonte_);
    ASSERT_EQ(modelo->columnCount(), 4);
    std::vector<std::string> titulos;
    for (int i = 0; i < 4; ++i) titulos.push_back(modelo->headerData(i, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titulos, (std::vector<std::string>{"Nome do cliente", "valor", "Data", "Falta"}));
    ASSERT_EQ(modelo->rowCount(), 2);
    const auto celula = [&](int l, int c) { return modelo->data(modelo->index(l, c)).toString().toStdString(); };
    EXPECT_EQ(celula(0, 0), "Ação");
    EXPECT_EQ(celula(0, 1), "1,5");
    EXPECT_EQ(celula(0, 2), "01/10/2030");
    EXPECT_EQ(celula(1, 1), "");
    EXPECT_EQ(celula(0, 3), "");

    grade->setCurrentIndex(modelo->index(1, 0));
    EXPECT_EQ(tabela_.RecNo(), 2);
    tabela_.First();
    EXPECT_EQ(grade->currentIndex().row(), 0);

    EXPECT_TRUE(modelo->setData(modelo->index(1, 1), "7,25"));
    EXPECT_EQ(tabela_.RecNo(), 2);
    EXPECT_EQ(tabela_.State(), TDataSetState::dsEdit);
    tabela_.Post();
    EXPECT_EQ(Gravado("valor", 2), "7.25");
    prompter_.EsperarErro("tblt: \"x\" não é um valor válido para o campo valor");
    EXPECT_FALSE(modelo->setData(modelo->index(1, 1), "x"));
    QApplication::processEvents();  // the refusal shows once the edit has ended

    TDataSource vazio{"dtsvazio", nullptr, true};
    modelo->DefinirFonte(vazio);
    EXPECT_EQ(modelo->rowCount(), 0);
    modelo->DefinirFonte(fonte_);
    EXPECT_EQ(modelo->rowCount(), 2);
}

// A registry number is stored as its digits whatever mask it was typed with, and shown with its mask once the row
// is shown again; a number the mask does not fit shows as stored.
TEST_F(ControlesDados, NumeroCadastroGuardaDigitosEMostraMascara) {
    auto* cep = Novo<QLineEdit>();
    LigarNumeroCadastro(cep, fonte_, "tipo", TNumeroCadastro::Cep);
    Digitar(cep, "01001-000");
    EXPECT_EQ(tabela_.FieldByName("tipo").AsString(), "01001000");
    tabela_.Post();
    EXPECT_EQ(Gravado("tipo", 1), "01001000");
    EXPECT_EQ(Texto(cep), "01001-000");
    tabela_.Next();
    EXPECT_EQ(Texto(cep), "outro");
    tabela_.Prior();
    EXPECT_EQ(Texto(cep), "01001-000");
}

}  // namespace
