#include <functional>
#include <string>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "CadastrosFixture.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/EmpresaConectada.h"
#include "app/registries/EMPRESAS.h"
#include "app/registries/JanelasCadastros.h"
#include "app/registries/TRANSPORTADORAS.h"
#include "app/registries/clientes.h"

namespace {

// Two stations on one server: this fixture's data module is station 2, started before any client, carrier, company
// or city was stored, and a second data module is station 1, which stores them meanwhile through its own datasets.
class CadastrosOutraEstacao : public CadastrosTeste {
protected:
    CadastrosOutraEstacao() : seletores_(SeletoresProvisorios()) {
        for (const char* tabela : {"clientes", "transp", "ibge"})
            Banco().Executar(std::string("DELETE FROM ") + tabela);
        RegistrarJanelasCadastros();
        LigarSessaoJanela(principal_,
                          [this] { return TSessaoFiscal{principal_, modulo_, cte_, executor_, seletores_, ""}; });
        Conectar(estacao1_);
    }
    ~CadastrosOutraEstacao() override {
        for (const char* c :
             {"TFRMclientes", "Tfrmregistro", "Tfrmibge", "Tfrmagenda", "Tfrmregistrotransp", "TFRMREP",
              "TFRMLOCREPPED", "Tfrmconstransibge", "TFRMCONSSINt", "TFRMTRANSPORTADORAS", "TFRMEMPRESAS"})
            RegistrarJanela(c, {});
    }

    // Station 1 stores through its data module.
    void GravarCliente(int Codigo, const std::string& Nome) {
        TDataSet& c = estacao1_.DataSet("tblclientes");
        if (!c.Active()) c.Open();
        c.Append();
        c.FieldByName("CNPJ").SetAsString("11.222.333/000" + std::to_string(Codigo) + "-81");
        c.FieldByName("Codigo1").SetAsInteger(Codigo);
        c.FieldByName("Nome").SetAsString(Nome);
        c.Post();
    }
    void GravarTransportadora(int Codigo, const std::string& Nome) {
        TDataSet& t = estacao1_.DataSet("qtransp");
        if (!t.Active()) t.Open();
        t.Append();
        t.FieldByName("CNPJ").SetAsString("55.666.777/000" + std::to_string(Codigo) + "-81");
        t.FieldByName("CodEmp").SetAsInteger(Codigo);
        t.FieldByName("Nome").SetAsString(Nome);
        t.Post();
        t.ApplyUpdates();
    }
    void GravarEmpresa(int Codigo, const std::string& Nome) {
        TDataSet& e = estacao1_.DataSet(DataSetCadastroEmpresas);
        if (!e.Active()) e.Open();
        e.Append();
        e.FieldByName("Codigo").SetAsInteger(Codigo);
        e.FieldByName("CNPJ").SetAsString("12.345.678/000" + std::to_string(Codigo) + "-95");
        e.FieldByName("Nome").SetAsString(Nome);
        e.FieldByName("Permitir").SetAsString("Permitir");
        e.FieldByName("Contabilidade").SetAsString("0");
        e.Post();
    }
    void GravarCidade(int Codigo, const std::string& Nome) {
        estacao1_.zconection_talvi.Executar(
            "INSERT INTO ibge (Codest, CODCIDADE, Estado, DESCCIDADE) VALUES ('31', ?, 'MG', ?)",
            {QString::number(3100000 + Codigo), QString::fromStdString(Nome)});
    }

    QWidget* Mostrar(QWidget* Janela) {
        Janela->setWindowFlag(Qt::Window);
        Janela->show();
        QApplication::processEvents();
        return Janela;
    }
    static void ClicarEm(QWidget* Janela, const char* Botao) {
        auto* b = Janela->findChild<QPushButton*>(Botao);
        ASSERT_NE(b, nullptr) << Botao;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static std::string Nome(QWidget* Janela) { return Janela->findChild<QLineEdit*>("edtNome")->text().toStdString(); }
    // The names a search window's grid lists in the column of that title.
    static std::vector<std::string> Listados(QTableView* Grade, const char* Titulo) {
        QAbstractItemModel* modelo = Grade->model();
        int coluna = 0;
        while (coluna < modelo->columnCount() && modelo->headerData(coluna, Qt::Horizontal).toString() != Titulo)
            ++coluna;
        std::vector<std::string> nomes;
        for (int l = 0; l < modelo->rowCount(); ++l)
            nomes.push_back(modelo->index(l, coluna).data().toString().toStdString());
        return nomes;
    }

    Tfrmmodule estacao1_;
    TEstacaoTeste estacao_;
    QWidget principal_;
    TSeletoresCte seletores_;
    TExecutorFiscal executor_;
};

// A registry window of station 2 and how station 1 stores into its table.
struct TJanelaCadastro {
    const char* Nome;
    const char* DataSet;
    std::function<QWidget*()> Abrir;
    std::function<void(int Codigo, const std::string& Nome)> Gravar;
    bool Alterar;  // the window has "&Alterar"
};

// The window shows what station 1 stored: at "Atualizar", with "&Proximo" going through it, when it is opened again,
// and "&Alterar" edits it. Before, the rows read when the window first opened stayed: an empty window through
// "Atualizar", "&Proximo" and reopening, "&Alterar" refused.
TEST_F(CadastrosOutraEstacao, JanelaMostraOQueOutraEstacaoGravou) {
    QPointer<TFRMclientes> clientes = new TFRMclientes(modulo_, cte_, estacao_.Base() + "/talvi.ini", &principal_);
    const auto sessao = [this] { return SessaoDaJanela(&principal_); };
    const TJanelaCadastro janelas[] = {
        {"clientes", "tblclientes", [&] { return clientes.data(); },
         [this](int C, const std::string& N) { GravarCliente(C, N); }, true},
        {"transportadoras", "qtransp", [&] { return new TFRMTRANSPORTADORAS(sessao(), &principal_); },
         [this](int C, const std::string& N) { GravarTransportadora(C, N); }, false},
        {"empresas", DataSetCadastroEmpresas, [&] { return new TFRMEMPRESAS(sessao(), &principal_); },
         [this](int C, const std::string& N) { GravarEmpresa(C, N); }, true},
    };
    for (const TJanelaCadastro& j : janelas) {
        SCOPED_TRACE(j.Nome);
        QPointer<QWidget> janela = Mostrar(j.Abrir());
        TDataSet& ds = DataSet(j.DataSet);
        ASSERT_TRUE(ds.Active());
        EXPECT_TRUE(ds.IsEmpty());

        j.Gravar(1, "PRIMEIRO");
        j.Gravar(2, "SEGUNDO");
        ClicarEm(janela, "btnAtualizar");
        EXPECT_EQ(ds.RecordCount(), 2);
        EXPECT_EQ(Nome(janela), "PRIMEIRO");
        ClicarEm(janela, "btnProximo");
        EXPECT_EQ(Nome(janela), "SEGUNDO");

        janela->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        j.Gravar(3, "TERCEIRO");
        if (!janela) janela = j.Abrir();  // freed when closed: its opener makes another
        Mostrar(janela);
        EXPECT_EQ(ds.RecordCount(), 3);
        ClicarEm(janela, "btnProximo");
        ClicarEm(janela, "btnProximo");
        EXPECT_EQ(Nome(janela), "TERCEIRO");
        if (j.Alterar) {
            ClicarEm(janela, "btnAlterar");
            EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
            ds.Cancel();
        }
        janela->close();
        delete janela.data();
    }
}

// The client picked in the search by a double click is the one the registry shows, and "&Alterar" edits it, though
// station 2 read the clients before station 1 stored it. Before, the registry stayed empty and refused "&Alterar"
// ("Não há registro para alterar").
TEST_F(CadastrosOutraEstacao, ClienteLocalizadoEhMostrado) {
    auto* janela = new TFRMclientes(modulo_, cte_, estacao_.Base() + "/talvi.ini", &principal_);
    Mostrar(janela);
    GravarCliente(1, "PRIMEIRO");
    GravarCliente(2, "SEGUNDO");
    NoDialogo([this](QWidget* Busca) {
        Digitar(Busca->findChild<QLineEdit*>("edtNome"), "SEG");
        auto* grade = Busca->findChild<QTableView*>("DBGrid1");
        EXPECT_EQ(Listados(grade, "Nome"), std::vector<std::string>{"SEGUNDO"});
        const QPoint linha = grade->visualRect(grade->model()->index(0, 0)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, linha);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, linha);
        EXPECT_FALSE(Busca->isVisible());
        Busca->close();  // a failure above leaves no modal loop behind
    });
    ClicarEm(janela, "btnLocalizar");
    EXPECT_EQ(Nome(janela), "SEGUNDO");
    ClicarEm(janela, "btnAlterar");
    EXPECT_EQ(DataSet("tblclientes").State(), TDataSetState::dsEdit);
    DataSet("tblclientes").Cancel();
    delete janela;
}

// A search or pick window opened again lists what station 1 stored since its last opening. Before, its query kept
// the rows of that opening.
TEST_F(CadastrosOutraEstacao, BuscaAbertaDeNovoListaOQueOutraEstacaoGravou) {
    const struct {
        const char* Classe;
        const char* Coluna;
        std::function<void(int Codigo, const std::string& Nome)> Gravar;
    } buscas[] = {
        {"Tfrmregistro", "Nome", [this](int C, const std::string& N) { GravarCliente(C, N); }},
        {"Tfrmregistrotransp", "Nome", [this](int C, const std::string& N) { GravarTransportadora(C, N); }},
        {"Tfrmconstransibge", "DESCCIDADE", [this](int C, const std::string& N) { GravarCidade(C, N); }},
    };
    for (const auto& b : buscas) {
        SCOPED_TRACE(b.Classe);
        QPointer<QWidget> janela = Mostrar(CriarJanela(b.Classe, "", &principal_));
        auto* grade = janela->findChild<QTableView*>("DBGrid1");
        EXPECT_TRUE(Listados(grade, b.Coluna).empty());
        janela->hide();
        b.Gravar(1, "PRIMEIRO");
        Mostrar(janela);
        EXPECT_EQ(Listados(grade, b.Coluna), std::vector<std::string>{"PRIMEIRO"});
        delete janela.data();
    }
}

// What station 2 typed stays as typed when its window is opened again after station 1 stored a client, and
// "Atualizar" of the carriers asks about the typing before reading them again: "Não atualizar" keeps it.
TEST_F(CadastrosOutraEstacao, DigitadoFicaAoAbrirEAtualizar) {
    GravarCliente(1, "PRIMEIRO");
    auto* clientes = new TFRMclientes(modulo_, cte_, estacao_.Base() + "/talvi.ini", &principal_);
    Mostrar(clientes);
    ClicarEm(clientes, "btnAlterar");
    Digitar(clientes->findChild<QLineEdit*>("edtFantasia"), "LOJA");
    clientes->close();
    GravarCliente(2, "SEGUNDO");
    Mostrar(clientes);
    EXPECT_EQ(DataSet("tblclientes").State(), TDataSetState::dsEdit);
    EXPECT_EQ(DataSet("tblclientes").FieldByName("FANTASIA").AsString(), "LOJA");
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes WHERE FANTASIA = 'LOJA'"), "0");
    DataSet("tblclientes").Cancel();
    delete clientes;

    GravarTransportadora(1, "PRIMEIRA");
    auto* transportadoras = new TFRMTRANSPORTADORAS(SessaoDaJanela(&principal_), &principal_);
    Mostrar(transportadoras);
    Digitar(transportadoras->findChild<QLineEdit*>("edtTelefone"), "4130303030");
    GravarTransportadora(2, "SEGUNDA");
    const auto perguntar = [this](size_t Resposta) {
        prompter_.EsperarEscolha(
            "Há valores digitados e não gravados em:\n\n- TRANSPORTADORAS\n\nO que deseja fazer antes de "
            "atualizar a janela \"TRANSPORTADORAS\"?",
            {"Gravar e atualizar", "Descartar e atualizar", "Não atualizar"}, Resposta);
    };
    perguntar(2);  // "Não atualizar"
    ClicarEm(transportadoras, "btnAtualizar");
    TDataSet& transp = DataSet("qtransp");
    EXPECT_EQ(transp.FieldByName("Telefone").AsString(), "4130303030");
    EXPECT_EQ(transp.RecordCount(), 1);
    perguntar(0);  // "Gravar e atualizar"
    ClicarEm(transportadoras, "btnAtualizar");
    EXPECT_EQ(transp.RecordCount(), 2);
    EXPECT_EQ(ValorNoBanco("SELECT Telefone FROM transp WHERE Nome = 'PRIMEIRA'"), "4130303030");
    delete transportadoras;
}

}  // namespace
