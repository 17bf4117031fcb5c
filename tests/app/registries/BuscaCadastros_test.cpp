/*
 * Types into the boxes of the client search and the IBGE city search, found by object name, and
 * reads what they list from the shared queries "qclientes" and "qibge". The later tests follow the
 * result into "tblclientes": closing the search moves its current row, the delete button removes a
 * client, and a click on a city edits the current one. The windows are made without a parent and
 * free themselves once closed, through a deferred delete that a test must flush before it can see
 * them gone.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "CadastrosFixture.h"
#include "app/registries/ibge.h"
#include "app/registries/registro.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value: a missing box is
// reported by name and null goes back to the caller.
QLineEdit* Caixa(QWidget* Janela, const char* Nome) {
    auto* edit = Janela->findChild<QLineEdit*>(Nome);
    EXPECT_NE(edit, nullptr) << Nome;
    return edit;
}

QPushButton* Botao(QWidget* Janela, const char* Nome) {
    auto* botao = Janela->findChild<QPushButton*>(Nome);
    EXPECT_NE(botao, nullptr) << Nome;
    return botao;
}

// A typed text and the names it lists; "Mostra" is what the box shows after typing.
struct TCasoBusca {
    const char* Caixa;
    const char* Digitado;
    const char* Mostra;
    // In no particular order, since the test sorts both sides before comparing.
    std::vector<std::string> Nomes;
};

using BuscaCadastros = CadastrosTeste;

TEST_F(BuscaCadastros, CaixasDoRegistroListamEnquantoDigita) {
    // The cases share one window, so each search replaces the one before. The city box must stay
    // last: the statement checked after the window closes is the one it leaves behind.
    const TCasoBusca casos[] = {
        {"edtUF", "sp", "SP", {"O'BRIEN TRANSPORTES", "ZULU FORNECEDORA"}},
        {"edtNome", "O'BRIEN", "O'BRIEN", {"O'BRIEN TRANSPORTES"}},
        {"edtTelefone", "", "", {"ANA", "O'BRIEN TRANSPORTES", "BETA INSUMOS"}},
        {"edtNome", "%ZUL_", "%ZUL_", {"ZULU FORNECEDORA"}},  // wildcards keep their meaning
        {"edtCnpj", "0001-2", "0001-2", {"BETA INSUMOS"}},
        {"edtCidade", "campi", "CAMPI", {"ZULU FORNECEDORA"}},
    };
    auto* janela = new Tfrmregistro(modulo_, nullptr);
    janela->show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caixa + std::string(" ") + c.Digitado);
        QLineEdit* caixa = Caixa(janela, c.Caixa);
        caixa->setText("x");  // a change even for the empty text
        Digitar(caixa, c.Digitado);
        EXPECT_EQ(caixa->text().toStdString(), c.Mostra);
        TQuery& q = modulo_.Query("qclientes");
        // The grid's row count is checked apart from the query's names, so a grid that did not
        // follow the new search fails here.
        EXPECT_EQ(janela->Grade()->model()->rowCount(), static_cast<int>(c.Nomes.size()));
        auto nomes = Coluna(q, "Nome");
        std::sort(nomes.begin(), nomes.end());
        auto esperados = c.Nomes;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(nomes, esperados);
    }
    janela->close();
    // The statement stays in the shared query.
    EXPECT_EQ(modulo_.Query("qclientes").SQL(), "SELECT * FROM CLIENTES WHERE cidade LIKE ?");
}

TEST_F(BuscaCadastros, CidadeDoIbgeFiltradaEmMaiusculas) {
    auto* janela = new Tfrmibge(modulo_, nullptr);
    janela->show();
    // The text is found inside the name, not only at its start: "horiz" becomes "HORIZ" and lists
    // "BELO HORIZONTE".
    Digitar(Caixa(janela, "edtCidade"), "horiz");
    EXPECT_EQ(Caixa(janela, "edtCidade")->text(), "HORIZ");
    EXPECT_EQ(Coluna(modulo_.Query("qibge"), "DESCCIDADE"), std::vector<std::string>{"BELO HORIZONTE"});
    janela->close();
}

// Enter moves to the next box, as Tab does.
TEST_F(BuscaCadastros, EnterPassaAoProximoControle) {
    Tfrmregistro* janela = new Tfrmregistro(modulo_, nullptr);
    janela->show();
    // Qt reports a focus widget only for the active window, so the window is activated and the
    // pending events are run before the focus is set.
    janela->activateWindow();
    QApplication::processEvents();
    Caixa(janela, "edtCnpj")->setFocus();
    // Without the focus in the first box, the check after Enter would prove nothing about the
    // move, so the test stops here.
    ASSERT_EQ(QApplication::focusWidget(), Caixa(janela, "edtCnpj"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Caixa(janela, "edtCnpj"), &enter);
    EXPECT_EQ(QApplication::focusWidget(), Caixa(janela, "edtNome"));
    janela->close();
}

// Closed by its button, or by the loss of activation, the search leaves the registry on the result row's client.
TEST_F(BuscaCadastros, FecharPosicionaOCadastroNoClienteDoResultado) {
    for (const bool desativada : {false, true}) {
        SCOPED_TRACE(desativada ? "desativada" : "botao");
        TDataSet& clientes = DataSet("tblclientes");
        clientes.Open();
        // Puts the registry back on its first row in each round, so that the second does not start
        // from the client the first one left current.
        clientes.First();
        QPointer<Tfrmregistro> janela = new Tfrmregistro(modulo_, nullptr);
        janela->show();
        Digitar(Caixa(janela, "edtNome"), "BETA");
        if (desativada) {
            // Sent by hand, so the round does not depend on another window really taking the
            // activation.
            QEvent desativacao(QEvent::WindowDeactivate);
            QApplication::sendEvent(janela, &desativacao);
        } else {
            Botao(janela, "BitBtn2")->click();
        }
        // No event loop runs in the test, so the deletion posted by the close is carried out here;
        // only then does the QPointer turn null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull());  // freed when closed
        EXPECT_EQ(clientes.FieldByName("Nome").AsString(), "BETA INSUMOS");
    }
}

TEST_F(BuscaCadastros, DuploCliqueFechaNoCliente) {
    TDataSet& clientes = DataSet("tblclientes");
    clientes.Open();
    auto* janela = new Tfrmregistro(modulo_, nullptr);
    janela->show();
    Digitar(Caixa(janela, "edtUF"), "SP");
    // "SP" lists two clients and their order is not assumed: the wanted one is located first.
    // RecNo counts from 1 and grid rows from 0, so record 2 is row 1.
    const int linha = modulo_.Query("qclientes").Locate("Nome", {QString("ZULU FORNECEDORA")})
                          ? modulo_.Query("qclientes").RecNo() - 1
                          : 0;
    DuploClique(janela->Grade(), linha);
    // The closed window can still be asked, because its deletion is only posted and nothing has
    // flushed it yet.
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(clientes.FieldByName("CNPJ").AsString(), "33.444.555/0001-81");
}

// Its own question does not close the window; No deletes nothing, Yes deletes the result row's client.
TEST_F(BuscaCadastros, DeletarClientePerguntaAntes) {
    auto* janela = new Tfrmregistro(modulo_, nullptr);
    janela->show();
    Digitar(Caixa(janela, "edtNome"), "ANA");
    GravarImagem(janela, "Tfrmregistro");
    // Each expected question carries its answer and must be queued before the click: first No,
    // then Yes.
    prompter_.EsperarConfirmacao("Confirma a Exclusao do Cliente 3 - ANA", false);
    janela->BitBtn1Click();
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes WHERE Nome = 'ANA'"), "1");
    prompter_.EsperarConfirmacao("Confirma a Exclusao do Cliente 3 - ANA", true);
    janela->BitBtn1Click();
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes WHERE Nome = 'ANA'"), "0");
    // Four clients less ANA, so the delete took no other row along.
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes"), "3");
    // Loss of activation closes this window, as tested above, so staying open through its own
    // questions needs a check.
    EXPECT_TRUE(janela->isVisible());
    janela->close();
}

// One click writes the city into the client being edited; nothing reaches the database before it is posted.
TEST_F(BuscaCadastros, IbgeEscreveCidadeNoCliente) {
    TDataSet& clientes = DataSet("tblclientes");
    clientes.Open();
    // The click writes into whichever client is current, so the test cannot go on unless this one
    // is found.
    ASSERT_TRUE(clientes.Locate("Nome", {QString("BETA INSUMOS")}));
    QPointer<Tfrmibge> janela = new Tfrmibge(modulo_, nullptr);
    janela->show();
    Digitar(Caixa(janela, "edtCidade"), "HORIZ");
    GravarImagem(janela, "Tfrmibge");
    Clicar(janela->Grade(), 0);
    // The click itself puts the dataset in edit and leaves it there; posting is up to the caller.
    EXPECT_EQ(clientes.State(), TDataSetState::dsEdit);
    // One city fills six fields: the code 3106200 goes to two of them, and its first two digits,
    // 31, the state's code, to two others.
    const std::pair<const char*, const char*> esperados[] = {{"UF_IBGE", "31"},
                                                             {"CDFISCAL", "31"},
                                                             {"Area", "3106200"},
                                                             {"COD_CIDADE_IBGE", "3106200"},
                                                             {"Cidade", "BELO HORIZONTE"},
                                                             {"Estado", "MG"}};
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(clientes.FieldByName(campo).AsString(), valor) << campo;
    const std::string noBanco = "SELECT Cidade FROM clientes WHERE Nome = 'BETA INSUMOS'";
    // Read straight from the database: the old city stays there while the dataset already shows
    // the new one, until Post.
    EXPECT_EQ(ValorNoBanco(noBanco), "RIO DE JANEIRO");
    clientes.Post();
    EXPECT_EQ(ValorNoBanco(noBanco), "BELO HORIZONTE");
    // The test never calls close: the click on the city closed the window, and this flush frees
    // it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}

}  // namespace
