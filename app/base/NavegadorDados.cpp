/*
 * Lays out the requested buttons and ties each click to one dataset operation. A constant table
 * gives each TBotaoNavegador value its name, caption, hint and function, and the constructor
 * indexes it by the enum's value. A click runs that function inside nested wrappers: the error
 * display outermost, then Envolver when set, then the reading again for a deleted record. The
 * dataset is looked up through the data source at click time, so one assigned after construction
 * is followed.
 */
#include "app/base/NavegadorDados.h"

#include <iterator>

#include <QHBoxLayout>
#include <QToolButton>

#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "platform/db/DataSet.h"

namespace {

struct TAcaoNavegador {
    const char* Nome;
    const char* Texto;
    const char* Dica;
    void (*Acao)(TDataSet&);
};

// In the order of TBotaoNavegador.
constexpr TAcaoNavegador Acoes[] = {
    {"Primeiro", "|<", "Primeiro registro", [](TDataSet& D) { D.First(); }},
    {"Anterior", "<", "Registro anterior", [](TDataSet& D) { D.Prior(); }},
    {"Proximo", ">", "Próximo registro", [](TDataSet& D) { D.Next(); }},
    {"Ultimo", ">|", "Último registro", [](TDataSet& D) { D.Last(); }},
    {"Incluir", "+", "Incluir registro", [](TDataSet& D) { D.Insert(); }},
    {"Excluir", "-", "Excluir registro",
     [](TDataSet& D) {
         // With no row there is nothing to delete, so the click ends quietly; "Editar" is guarded
         // the same way.
         if (!D.IsEmpty()) D.Delete();
     }},
    {"Editar", "\u270e", "Editar registro",
     [](TDataSet& D) {
         if (!D.IsEmpty()) D.Edit();
     }},
    {"Gravar", "\u2713", "Gravar alterações", [](TDataSet& D) { D.CheckBrowseMode(); }},
    {"Cancelar", "\u2717", "Cancelar alterações", [](TDataSet& D) { D.Cancel(); }},
    {"Atualizar", "\u21bb", "Ler os registros de novo", [](TDataSet& D) { D.Refresh(); }},
    {"Aplicar", "Aplicar", "Gravar na tabela as alterações guardadas", [](TDataSet& D) { D.ApplyUpdates(); }},
    {"Desfazer", "Desfazer", "Descartar as alterações guardadas", [](TDataSet& D) { D.CancelUpdates(); }},
};
// The enum's value is the index into Acoes: Desfazer is 11, so 12 entries are required. Only the
// count is checked here; the order has to be kept by hand when a button is added or moved.
static_assert(std::size(Acoes) == static_cast<size_t>(TBotaoNavegador::Desfazer) + 1);

}  // namespace

TNavegadorDados::TNavegadorDados(const char* Nome, TDataSource& Fonte, QWidget* Pai,
                                 const std::vector<TBotaoNavegador>& Botoes)
    : QWidget(Pai) {
    setObjectName(Nome);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (TBotaoNavegador botao : Botoes) {
        const TAcaoNavegador& b = Acoes[static_cast<int>(botao)];
        auto* acionador = new QToolButton(this);
        acionador->setObjectName(QString(Nome) + b.Nome);
        acionador->setText(QString::fromUtf8(b.Texto));
        acionador->setToolTip(QString::fromUtf8(b.Dica));
        acionador->setFocusPolicy(Qt::NoFocus);
        // Fonte is held by reference, while botao and acao are copied because the loop variables
        // are gone by the time of the click.
        connect(acionador, &QToolButton::clicked, this, [this, &Fonte, botao, acao = b.Acao] {
            ExecutarMostrandoErro([&] {
                if (!Fonte.DataSet) return;
                TDataSet& dados = *Fonte.DataSet;
                const auto trabalho = [&] {
                    LerDeNovoSeExcluido({&dados}, [&] {
                        // A dataset still closed is opened by the first click, whichever button it
                        // is.
                        if (!dados.Active()) dados.Open();
                        acao(dados);
                        // Called inside the same wrappers as the insert, so a failure while
                        // filling the new row is shown like one of the insert itself.
                        if (botao == TBotaoNavegador::Incluir && AoIncluir) AoIncluir(dados);
                    });
                };
                // Tested at each click, so it may be set after construction. It has to run the
                // work before it returns, since trabalho refers to locals of this click.
                if (Envolver)
                    Envolver(trabalho);
                else
                    trabalho();
            });
        });
        layout->addWidget(acionador);
    }
    layout->addStretch();
}
