/*
 * Sets up the contact picker on the common search window and ties it to the CT-e editor. Showing
 * it lists all contacts, a search narrows them, and a click writes the chosen one into tblnota and
 * closes the window. A button leads to the contacts window, and the role class lets the editor
 * open the picker.
 */
#include "app/registries/LOCREPPED.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/base/FabricaControles.h"
#include "app/base/JanelaNaFrente.h"
#include "app/base/JanelasVizinhas.h"
#include "app/dados/module.h"

namespace {

const TDefinicaoBusca ContatosPedido{"TFRMLOCREPPED",
                                     "Contatos",
                                     "qcadvendedor",
                                     "dtscadvendedor",
                                     {"Numero", "Nome", "Tel"},
                                     {{"edtNumero", "NUMERO", "select * from cadvendedor where numero like ?", false},
                                      {"edtNome", "NOME", "select * from cadvendedor where nome like ?", false}}};

}  // namespace

TFRMLOCREPPED::TFRMLOCREPPED(Tfrmmodule& Modulo, QWidget* Dono) : TJanelaBusca(Modulo, ContatosPedido, Dono) {
    auto* novo = controles::Botao("BitBtn1", "Cadastrar  novo Contato", this);
    connect(novo, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Rodape()->addWidget(novo);
    Rodape()->addStretch(1);
    resize(560, 400);
    LigarEnter();
}

void TFRMLOCREPPED::showEvent(QShowEvent* Evento) {
    // The query keeps the last search's statement, so each showing puts the full list back first.
    TrocarSql("SELECT * FROM cadvendedor");
    TJanelaBusca::showEvent(Evento);
}

void TFRMLOCREPPED::CliqueCelula() {
    CopiarCampos(Modulo().DataSet("tblnota"), Consulta(), {{"nomecliente", "Nome"}, {"Campo3", "Tel"}});
    close();
}

// The contacts window made at start beside this one, under the same owner; else a new one.
void TFRMLOCREPPED::BitBtn1Click() {
    QWidget* dono = parentWidget();
    QWidget* contatos = dono ? dono->findChild<QWidget*>("TFRMREP", Qt::FindDirectChildrenOnly) : nullptr;
    if (!contatos) {
        contatos = CriarJanela("TFRMREP", "CONTATO", this);
        contatos->setWindowFlag(Qt::Window);
    }
    MostrarCadastroSobre(contatos, this, [this] {
        // Clearing a filled box runs its own search, and an already empty box runs none; the
        // statement below settles the list in either case.
        for (QLineEdit* busca : findChildren<QLineEdit*>()) busca->clear();
        TrocarSql("SELECT * FROM cadvendedor");
    });
}

void TSeletorContatoCadastro::Mostrar(const TEdicaoCte&) {
    // The QPointer turns null once the window is destroyed, and the request then does nothing.
    if (janela_) janela_->show();
}
