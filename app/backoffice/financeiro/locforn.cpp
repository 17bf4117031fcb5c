/*
 * Lets the user pick a client and copies its data into the financial movement. Every listing goes
 * through Buscar, which replaces the statement of the shared query1, and Copiar then reads
 * whatever row is current there, so no selection is kept in the dialog itself. The menu, the grid
 * and the search boxes are wired to these methods in the constructor. Copiar writes into the
 * current row of tbllancamento without posting it and closes the dialog as accepted.
 */
#include "app/backoffice/financeiro/locforn.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/CadastroClientes.h"
#include "app/base/CamposDataSet.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* Todos = "SELECT * FROM clientes";

// What a pick copies from the client into the movement; the full copy also takes the rows marked Completo.
struct TCopia {
    const char* Movimento;
    const char* Cliente;
    bool SoCompleta;
};
// The target names do not always describe what is stored: CODRED receives the client's Codigo and
// Cfop its Telefone. Readers of the movement must follow these pairs. The short copy takes the
// first five rows and skips the phone.
constexpr TCopia Copias[] = {
    {"Nome", "Nome", false},        {"Cnpj", "CNPJ", false},
    {"CodFornCC", "CCusto", false}, {"DescFornCC", "DescCCusto", false},
    {"CODRED", "Codigo", false},    {"Cfop", "Telefone", true},
};

}  // namespace

TfrmlocFORN::TfrmlocFORN(Tfrmmodule& Modulo, QWidget* Dono) : QDialog(Dono), modulo_(Modulo) {
    setObjectName("TfrmlocFORN");
    setWindowTitle("Fornecedores");
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    actIncluir = menu->addAction("INCLUIR");
    actIncluir->setObjectName("actIncluir");
    actIncluir->setShortcut(QKeySequence(Qt::Key_Insert));
    actClientes = menu->addAction("CLIENTES");
    actClientes->setObjectName("actClientes");
    addAction(actIncluir);
    layout->setMenuBar(menu);

    grdClientes = new QTableView(this);
    grdClientes->setObjectName("grdClientes");
    grdClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdClientes->verticalHeader()->setDefaultSectionSize(22);
    LigarGrade(grdClientes, {{"Codigo", ""}, {"Nome", ""}, {"Cliente", ""}, {"Fornecedor", ""}, {"CNPJ", ""}},
               modulo_.DataSource("DataSource2"));
    layout->addWidget(grdClientes, 1);

    auto* linha = new QHBoxLayout;
    edtCnpj = controles::Edit("edtCnpj", "", this);
    edtNome = controles::Edit("edtNome", "", this);
    btnCadastrar = controles::Botao("btnCadastrar", "Cadastrar Clientes", this);
    btnFechar = controles::Botao("btnFechar", "Fechar", this);
    linha->addWidget(controles::Rotulo("", "Por CNPJ", this));
    linha->addWidget(edtCnpj);
    linha->addWidget(controles::Rotulo("", "Por NOME", this));
    linha->addWidget(edtNome);
    linha->addWidget(btnCadastrar);
    linha->addWidget(btnFechar);
    layout->addLayout(linha);

    // Only typing emits textEdited; setText and clear do not. The two boxes are not combined: the
    // last one typed in replaces the whole statement.
    connect(edtCnpj, &QLineEdit::textEdited, this, [this](const QString& Texto) {
        Buscar(std::string(Todos) + " WHERE CNPJ LIKE ?", {ParametroContem(Texto.toStdString())});
    });
    connect(edtNome, &QLineEdit::textEdited, this, [this] {
        const QString maiusculas = QString::fromStdString(UpperCase(edtNome->text().toStdString()));
        if (maiusculas != edtNome->text()) {
            // setText sends the cursor to the end, so its place is put back. Typing "a" between
            // the letters of "MR" leaves the cursor at 2, not at 3 after the R.
            const int cursor = edtNome->cursorPosition();
            edtNome->setText(maiusculas);
            edtNome->setCursorPosition(cursor);
        }
        Buscar(std::string(Todos) + " WHERE Nome LIKE ?", {ParametroContem(maiusculas.toStdString())});
    });
    connect(actIncluir, &QAction::triggered, this, [this] { CopiarResumido(); });
    connect(actClientes, &QAction::triggered, this, [this] { SomenteClientes(); });
    connect(grdClientes, &QTableView::clicked, this, [this] { CopiarCompleto(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnCadastrar, &QPushButton::clicked, this, [this] {
        ExecutarMostrandoErro([this] {
            // If the registration throws, the boxes keep their text. Clearing them runs no search,
            // so the list stays as CadastrarClientes left it.
            CadastrarClientes(this, modulo_);
            for (QLineEdit* busca : {edtCnpj, edtNome}) busca->clear();
        });
    });
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(563, 340);
}

// The dialog is kept between uses, so each showing drops the filter left by the previous one.
void TfrmlocFORN::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    Buscar(Todos);
}

void TfrmlocFORN::Buscar(const std::string& Sql, std::vector<QVariant> Valores) {
    ExecutarMostrandoErro([&] {
        TQuery& q = modulo_.Query("query1");
        q.Close();
        q.SetSQL(Sql, std::move(Valores));
        q.Open();
    });
}

// Replaces any search in force. A client whose Cliente or Ativo is null is left out, since null
// never equals 1.
void TfrmlocFORN::SomenteClientes() { Buscar(std::string(Todos) + " WHERE Cliente = 1 AND Ativo = 1"); }

// Without an open, non-empty client list or a movement row it returns early and the dialog stays
// open. With Completo, an Endereco "RUA A" and a NUM "12" are joined as "RUA A ,12".
void TfrmlocFORN::Copiar(bool Completo) {
    ExecutarMostrandoErro([&] {
        TDataSet& cli = modulo_.DataSet("query1");
        TDataSet& mov = modulo_.DataSet("tbllancamento");
        if (!cli.Active() || cli.IsEmpty()) return;
        mov.Open();
        if (mov.IsEmpty()) return;
        mov.Edit();
        for (const TCopia& c : Copias)
            if (Completo || !c.SoCompleta) Texto(mov, c.Movimento, Campo(cli, c.Cliente));
        // The address is a note of the movement, shown in no box: kept as its column holds it.
        if (Completo) TextoCabivel(mov, "OPCIONAL", Campo(cli, "Endereco") + " ," + Campo(cli, "NUM"));
        // Reached only when every field was written; an exception before it leaves the dialog
        // open.
        accept();
    });
}

void TfrmlocFORN::CopiarCompleto() { Copiar(true); }
void TfrmlocFORN::CopiarResumido() { Copiar(false); }
