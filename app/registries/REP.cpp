/*
 * Lists the contacts in a search window that can also edit them. The Navegador table pairs each
 * button with a TDataSet method, which the click handler calls on Consulta(). Double-clicking
 * copies the contact's name into the client dataset and closes the window.
 */
#include "app/registries/REP.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTableView>

#include "app/base/EdicoesPendentes.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"

namespace {

const TDefinicaoBusca ContatosRepresentante{
    "TFRMREP", "CONTATO", "qcadvendedor", "dtscadvendedor", {"Numero", "Nome", "Tel"}, {}};

// The record navigator's buttons.
struct TBotaoNavegador {
    const char* Nome;
    const char* Texto;
    void (TDataSet::*Acao)();
};
constexpr TBotaoNavegador Navegador[] = {
    {"btnAnterior", "Anterior", &TDataSet::Prior}, {"btnProximo", "Próximo", &TDataSet::Next},
    {"btnIncluir", "Incluir", &TDataSet::Append},  {"btnExcluir", "Excluir", &TDataSet::Delete},
    {"btnGravar", "Gravar", &TDataSet::Post},      {"btnAtualizar", "Atualizar", &TDataSet::Refresh},
};

}  // namespace

TFRMREP::TFRMREP(Tfrmmodule& Modulo, QWidget* Dono) : TJanelaBusca(Modulo, ContatosRepresentante, Dono) {
    for (const TBotaoNavegador& b : Navegador) {
        auto* botao = controles::Botao(b.Nome, b.Texto, this);
        connect(botao, &QPushButton::clicked, this, [this, acao = b.Acao] {
            // An exception must not leave a slot called by Qt's event loop, so a failed post or
            // delete ends as a message here.
            try {
                (Consulta().*acao)();
            } catch (const std::exception& e) {
                Prompter().Erro(e.what());
            }
        });
        Rodape()->addWidget(botao);
    }
    // Double click is left out of the edit triggers because it chooses the contact (DuploClique).
    Grade()->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    resize(560, 400);
    LigarEnter();
    RegistrarEdicoes(*this, windowTitle().toStdString(), {&Consulta()}, GravarDataSets({&Consulta()}));
}

void TFRMREP::showEvent(QShowEvent* Evento) {
    TrocarSql("SELECT * FROM cadvendedor");
    TJanelaBusca::showEvent(Evento);
}

void TFRMREP::DuploClique() {
    // The pair names the client's field first, then the contact's field it is filled from.
    CopiarCampos(Modulo().DataSet("tblclientes"), Consulta(), {{"REPRESENTANTE", "Nome"}});
    close();
}
