/*
 * Builds the client window that the CT-e pickers derive from and runs its searches, deletion and
 * picking. It all works on one shared query: a typed search or a menu item replaces its statement
 * through Buscar, and the picking and copying use its current row. A click moves the query to the
 * clicked row and hands over to the derived class's Escolher. CidadeDoRemetente belongs after
 * CopiarParte, since it reads the city columns that CopiarParte writes.
 */
#include "app/backoffice/seletores/ClientesCte.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/BuscaDigitada.h"
#include "app/backoffice/comum/CadastroClientes.h"
#include "app/backoffice/comum/ControlesRetaguarda.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ComTitulo.h"
#include "app/base/ControlesDados.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"

namespace {

// A search box: what it is called, its caption and the client column it searches (the text anywhere in it).
struct TBuscaCliente {
    QLineEdit* TJanelaClientesCte::*Edit;
    const char* Nome;
    const char* Rotulo;
    const char* Coluna;
    bool Maiusculas;
    // True for a box built only for TBuscas::ComEstado; otherwise its member keeps the null it
    // starts with.
    bool SoComEstado;
};
constexpr TBuscaCliente BuscasClientes[] = {
    {&TJanelaClientesCte::Edit1, "Edit1", "CNPJ", "cnpj", false, false},
    {&TJanelaClientesCte::Edit3, "Edit3", "CLIENTE", "nome", true, false},
    {&TJanelaClientesCte::Edit5, "Edit5", "CODIGO", "codigo", false, false},
    {&TJanelaClientesCte::Edit2, "Edit2", "UF", "estado", false, true},
    {&TJanelaClientesCte::Edit4, "Edit4", "Insc Estadual", "inscestadual", false, true},
};

// The record's party columns and the client's columns they take.
constexpr std::pair<const char*, const char*> Parte[] = {
    {"Codest", "CDFISCAL"},   {"Codcidade", "Area"},    {"Municipio", "Cidade"},       {"Uf", "Estado"},
    {"RazaoSocial", "Nome"},  {"Fantasia", "FANTASIA"}, {"Cnpj/Cpf", "CNPJ"},          {"InscEstadual", "InscEstadual"},
    {"Endereco", "Endereco"}, {"Num", "NUM"},           {"Bairro/Distrito", "Bairro"}, {"Cep", "Cep"},
    {"Fone/Fax", "Telefone"},
};

}  // namespace

TJanelaClientesCte::TJanelaClientesCte(Tfrmmodule& Modulo, QWidget* Dono, std::vector<TColunaGrade> Colunas,
                                       TBuscas Tipo)
    : QWidget(Dono, Qt::Window), modulo_(Modulo) {
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    actFornecedores = menu->addAction("Fornecedores");
    actFornecedores->setObjectName("actFornecedores");
    actFornecedores->setShortcut(QKeySequence(Qt::Key_F1));
    actClientes = menu->addAction("Clientes");
    actClientes->setObjectName("actClientes");
    // The action joins the window's own actions too, so F1 does not depend on the menu bar alone.
    addAction(actFornecedores);
    layout->setMenuBar(menu);

    auto* buscas = new QHBoxLayout;
    for (const TBuscaCliente& b : BuscasClientes) {
        if (b.SoComEstado && Tipo != TBuscas::ComEstado) continue;
        QLineEdit* edit = controles::Edit(b.Nome, "", this);
        this->*b.Edit = edit;
        if (b.Maiusculas) DigitarMaiusculas(edit);
        // Only the column name, from the constant table, goes into the text; what is typed travels
        // as a parameter. Edit3 gives "select * from clientes where nome like ?".
        const std::string sql = std::string("select * from clientes where ") + b.Coluna + " like ?";
        // textEdited fires on typing and not on clear(), so emptying the boxes after a
        // registration starts no search. sql is captured by copy because it ends with this loop
        // pass.
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit, sql] { Buscar(sql, {ParametroBusca(TCasamento::Contem, edit->text().toStdString())}); });
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses. The name box gets three times the stretch of the others.
        buscas->addWidget(ComTitulo(b.Rotulo, edit, this), b.Coluna == std::string("nome") ? 3 : 1);
    }
    layout->addLayout(buscas);

    DBGrid1 = Grade("DBGrid1", this);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LigarGrade(DBGrid1, std::move(Colunas), modulo_.DataSource("DataSource2"));
    layout->addWidget(DBGrid1, 1);

    EditRazaoSocial = controles::Edit("EditRazaoSocial", "", this);
    LigarSomenteLeitura(EditRazaoSocial, modulo_.DataSource("DataSource2"), "Nome");
    layout->addWidget(ComTitulo("Nome", EditRazaoSocial, this));

    rodape_ = new QHBoxLayout;
    btnCadastrar = controles::Botao("btnCadastrar", "CADASTRAR CLIENTE/FORNECEDOR", this);
    btnExcluir = controles::Botao("btnExcluir", "EXCLUIR CLIENTES", this);
    rodape_->addWidget(btnCadastrar, 0, Qt::AlignBottom);
    rodape_->addWidget(btnExcluir, 0, Qt::AlignBottom);
    rodape_->addStretch();
    layout->addLayout(rodape_);

    connect(actFornecedores, &QAction::triggered, this, [this] { MostrarFornecedores(); });
    connect(actClientes, &QAction::triggered, this, [this] { MostrarClientes(); });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& Indice) { EscolherLinha(Indice.row()); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExcluirCliente(); });
    connect(btnCadastrar, &QPushButton::clicked, this, [this] {
        ExecutarMostrandoErro([this] {
            CadastrarClientes(this, modulo_);
            // Boxes left out at construction are null and are skipped.
            for (const TBuscaCliente& b : BuscasClientes)
                if (QLineEdit* busca = this->*b.Edit) busca->clear();
        });
    });
    auto* navegacao = new TNavegacaoEnter(this);
    navegacao->TrocarPontoPorVirgula(true);
    navegacao->Instalar(this);
}

void TJanelaClientesCte::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    ExecutarMostrandoErro([this] {
        // Reopening runs the statement again, so rows changed while the window was hidden show up.
        TQuery& q = modulo_.Query("query1");
        q.Close();
        q.Open();
    });
}

void TJanelaClientesCte::Buscar(const std::string& Sql, std::vector<QVariant> Valores) {
    ExecutarMostrandoErro([&] {
        TQuery& q = modulo_.Query("query1");
        q.Close();
        q.SetSQL(Sql, std::move(Valores));
        q.Open();
    });
}

void TJanelaClientesCte::MostrarFornecedores() { Buscar("select * from clientes where fornecedor=True"); }
void TJanelaClientesCte::MostrarClientes() { Buscar("select * from clientes where Cliente=True"); }

void TJanelaClientesCte::ExcluirCliente() {
    ExecutarMostrandoErro([this] {
        TDataSet& cli = Cliente();
        // A closed or empty list has no current client, so nothing happens.
        if (cli.Active() && !cli.IsEmpty())
            ExcluirRegistro(cli, {"O CLIENTE " + cli.FieldByName("Nome").AsString()}, {}, [&] { cli.Delete(); });
    });
}

void TJanelaClientesCte::EscolherLinha(std::optional<int> Linha) {
    ExecutarMostrandoErro([&] {
        TDataSet& cli = Cliente();
        if (!cli.Active() || cli.IsEmpty()) return;
        // Grid rows count from 0 and records from 1: row 0 is record 1. Without a row the current
        // client is the pick.
        if (Linha) cli.SetRecNo(*Linha + 1);
        // With no CT-e to fill, the pick just hides the window and Escolher is not called.
        if (!edicao_) return hide();
        Escolher();
    });
}

TDataSet& TJanelaClientesCte::Cliente() const { return modulo_.DataSet("query1"); }

// Walks the Parte table, reading each value from the current client. It neither opens an edit nor
// posts; both are left to the caller.
void TJanelaClientesCte::CopiarParte(TDataSet& Nota) const {
    for (const auto& [coluna, doCliente] : Parte) TextoCabivel(Nota, coluna, Campo(Cliente(), doCliente));
}

// Reads the city back from the record and not from the client, so the record must already hold the
// new party. Each value but Codest goes to both the sender's and the start city's variable.
void TJanelaClientesCte::CidadeDoRemetente(const TEdicaoCte& E) const {
    const auto campo = [&](const char* Coluna) { return Campo(E.Nota, Coluna); };
    E.codmunnormal = E.cMunIni1 = campo("Codcidade");
    E.cidadenormal = E.xmun1 = campo("Municipio");
    E.ufnormal = E.ufmun1 = campo("Uf");
    E.codestnormal = campo("Codest");
}
