/*
 * Lists rows of CLIENTES in a search window, with a footer of three choices and three buttons.
 * Showing, choosing and the clean-up all replace the statement of one query through TrocarSql. The
 * cell message and the printed report read that same query, so both follow the last choice or
 * search.
 */
#include "app/registries/agenda.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/RotinasGerais.h"
#include "app/dados/module.h"
#include "app/registries/RelatorioClientes.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace {

const TDefinicaoBusca Agenda{"Tfrmagenda",
                             "Agenda",
                             "query1",
                             "DataSource2",
                             {"Codigo", "Nome", "Telefone", "Endereco", "NUM", "Bairro", "Cidade", "Estado", "Cep",
                              "FAX", "Referencias", "Obs", "Campo10", "@mail", "Cliente", "Fornecedor"},
                             {{"edtTelefone", "Por Telefone", "SELECT * FROM CLIENTES WHERE Telefone like ?", false},
                              {"edtNome", "Por Nome", "SELECT * FROM CLIENTES WHERE nome like ?", false}}};

constexpr const char* TodosClientes = "SELECT * FROM CLIENTES";

// The statements of "Selecione", in the order of its items.
constexpr const char* Selecoes[] = {"SELECT * FROM CLIENTES WHERE fornecedor =True order by Nome",
                                    "SELECT * FROM CLIENTES WHERE cliente =True order by Nome",
                                    "SELECT * FROM CLIENTES order by Nome"};

}  // namespace

Tfrmagenda::Tfrmagenda(Tfrmmodule& Modulo, QWidget* Dono) : TJanelaBusca(Modulo, Agenda, Dono) {
    selecione_ =
        new TRadioGroup(QString::fromUtf8("Selecione"), {"Somente Fornecedores", "Somente Clientes", "Todos"}, this);
    selecione_->setObjectName("RadioGroup1");
    // clicked also comes when the item already chosen is clicked again, which reruns its
    // statement.
    for (auto* item : selecione_->findChildren<QRadioButton*>())
        connect(item, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    Rodape()->addWidget(selecione_);
    const struct {
        const char* Nome;
        const char* Texto;
        void (Tfrmagenda::*Acao)();
    } botoes[] = {{"BitBtn1", "Atualizar Dados", &Tfrmagenda::BitBtn1Click},
                  {"BitBtn2", "Imprimir", &Tfrmagenda::BitBtn2Click},
                  {"BitBtn3", "Fechar", nullptr}};
    Rodape()->addStretch(1);
    for (const auto& b : botoes) {
        auto* botao = controles::Botao(b.Nome, b.Texto, this);
        // A null action stands for closing the window. The pointer is copied into the lambda
        // because the table is local to the constructor.
        connect(botao, &QPushButton::clicked, this, [this, acao = b.Acao] {
            if (acao)
                (this->*acao)();
            else
                close();
        });
        Rodape()->addWidget(botao);
    }
    LigarEnter();
}

void Tfrmagenda::showEvent(QShowEvent* Evento) {
    // Set before the base class handles the event, so a choice or search left from the last
    // showing is dropped.
    TrocarSql(TodosClientes);
    TJanelaBusca::showEvent(Evento);
}

void Tfrmagenda::RadioGroup1Click() {
    const int item = selecione_->ItemIndex();
    // The item number is the index into Selecoes: "Somente Clientes" is item 1 and takes the
    // cliente =True statement. A negative index means that no item is chosen.
    if (item >= 0) TrocarSql(Selecoes[item]);
}

void Tfrmagenda::CliqueCelula() {
    TQuery& q = Consulta();
    const auto campo = [&q](const char* Nome) { return q.FieldByName(Nome).AsString(); };
    Prompter().Mensagem("Cliente: " + campo("Nome") + " - Tel: " + campo("Telefone") + " -" + campo("Endereco") + " " +
                        campo("NUM") + ", " + campo("Bairro") + ", " + campo("Cidade"));
}

// The clean-up ends silently at its first failure.
void Tfrmagenda::BitBtn1Click() {
    // Lists the whole table first, so that the clean-up also reaches clients a search had left
    // out.
    TrocarSql(TodosClientes);
    TQuery& q = Consulta();
    Tentar([&q] {
        q.First();
        while (!q.Eof()) {
            // Delete makes the following row current, so Next runs only when nothing was deleted.
            // With two nameless rows in a row, moving on after the first deletion would skip the
            // second.
            if (q.FieldByName("Nome").AsString().empty())
                q.Delete();
            else
                q.Next();
        }
    });
    // Outside Tentar, so the list goes back to its first row even when the clean-up stopped
    // halfway.
    q.First();
}

void Tfrmagenda::BitBtn2Click() {
    TRelatorio relatorio;
    TTabelaMemoria linhas;
    MontarRelatorioClientes(relatorio, linhas, Consulta());
    relatorio.Visualizar();
}
