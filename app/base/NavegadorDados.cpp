#include "app/base/NavegadorDados.h"

#include <exception>

#include <QHBoxLayout>
#include <QToolButton>

#include "app/base/Prompter.h"
#include "platform/db/DataSet.h"

namespace {

struct TBotaoNavegador {
    const char* Nome;
    const char* Texto;
    const char* Dica;
    void (*Acao)(TDataSet&);
};

constexpr TBotaoNavegador Botoes[] = {
    {"Primeiro", "|<", "Primeiro registro", [](TDataSet& D) { D.First(); }},
    {"Anterior", "<", "Registro anterior", [](TDataSet& D) { D.Prior(); }},
    {"Proximo", ">", "Próximo registro", [](TDataSet& D) { D.Next(); }},
    {"Ultimo", ">|", "Último registro", [](TDataSet& D) { D.Last(); }},
    {"Incluir", "+", "Incluir registro", [](TDataSet& D) { D.Append(); }},
    {"Excluir", "-", "Excluir registro",
     [](TDataSet& D) {
         if (!D.IsEmpty()) D.Delete();
     }},
    {"Gravar", "\u2713", "Gravar alterações",
     [](TDataSet& D) {
         if (D.State() == TDataSetState::dsEdit || D.State() == TDataSetState::dsInsert) D.Post();
     }},
    {"Cancelar", "\u2717", "Cancelar alterações", [](TDataSet& D) { D.Cancel(); }},
};

}  // namespace

TNavegadorDados::TNavegadorDados(const char* Nome, TDataSource& Fonte, QWidget* Pai) : QWidget(Pai) {
    setObjectName(Nome);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const TBotaoNavegador& b : Botoes) {
        auto* botao = new QToolButton(this);
        botao->setObjectName(QString(Nome) + b.Nome);
        botao->setText(QString::fromUtf8(b.Texto));
        botao->setToolTip(QString::fromUtf8(b.Dica));
        botao->setFocusPolicy(Qt::NoFocus);
        connect(botao, &QToolButton::clicked, this, [&Fonte, acao = b.Acao] {
            try {
                if (!Fonte.DataSet) return;
                if (!Fonte.DataSet->Active()) Fonte.DataSet->Open();
                acao(*Fonte.DataSet);
            } catch (const std::exception& e) {
                Prompter().Erro(e.what());
            }
        });
        layout->addWidget(botao);
    }
    layout->addStretch();
}
