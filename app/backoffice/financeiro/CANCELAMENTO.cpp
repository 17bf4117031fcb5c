/*
 * Builds the modal window that undoes a settlement and ties it to the shared data module. The grid
 * and the value box read one data source, so both follow the same cursor. Each showing records the
 * movement the window stands for, and the button passes that recorded number to
 * baixas::CancelarBaixa, which does the writing, so a showing has to come before the action.
 */
#include "app/backoffice/financeiro/CANCELAMENTO.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/financeiro/BaixasDuplicatas.h"
#include "app/base/ControlesDados.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"

TFRMCANCELAMENTO::TFRMCANCELAMENTO(Tfrmmodule& Modulo, QWidget* Dono)
    : QDialog(Dono), modulo_(Modulo), movimento_(Modulo, *this) {
    setObjectName("TFRMCANCELAMENTO");
    setWindowTitle("CANCELAMENTO DE DUPLICATAS");
    TDataSource& quitadas = modulo_.DataSource("DTSQUITADOS");
    auto* layout = new QVBoxLayout(this);
    lblMovimento = controles::Rotulo("lblMovimento", "", this);
    movimento_.Legendar(lblMovimento);
    layout->addWidget(lblMovimento);
    grdQuitadas = new QTableView(this);
    grdQuitadas->setObjectName("grdQuitadas");
    grdQuitadas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdQuitadas->verticalHeader()->setDefaultSectionSize(22);
    // Every column as wide as its title and values; the name takes what is left.
    grdQuitadas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LigarGrade(grdQuitadas,
               {{"Documento", ""}, {"DataVencimento", ""}, {"Valor", "", MascaraMoeda}, {"Nome", ""}, {"Quitado", ""}},
               quitadas);
    // Section 3 is Nome, counting from zero in the list above, so moving a column means changing
    // this index. It comes after LigarGrade because a single section can be set only once the
    // header has its columns.
    grdQuitadas->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    layout->addWidget(grdQuitadas, 1);
    auto* linha = new QHBoxLayout;
    edtTotal = controles::Edit("edtTotal", "", this);
    LigarSomenteLeitura(edtTotal, quitadas, "Valor");
    edtTotal->setReadOnly(true);
    btnCancelar = controles::Botao("btnCancelar", "&Cancelar Baixa", this);
    // A QDialog presses an auto-default button on Enter; with this off, Enter in the value box
    // does not reopen an instalment.
    btnCancelar->setAutoDefault(false);
    linha->addWidget(controles::Rotulo("lblTotal", "Total da Duplicata", this));
    linha->addWidget(edtTotal);
    linha->addStretch();
    linha->addWidget(btnCancelar);
    layout->addLayout(linha);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { CancelarBaixa(); });
    auto* navegacao = new TNavegacaoEnter(this);
    navegacao->TrocarPontoPorVirgula(true);
    navegacao->Instalar(this);
    resize(537, 222);
}

void TFRMCANCELAMENTO::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    movimento_.Guardar();
}

void TFRMCANCELAMENTO::CancelarBaixa() {
    movimento_.Executar([this] {
        // A false result means nothing was written and the user has already had the message, so
        // the window stays open.
        if (baixas::CancelarBaixa(modulo_, movimento_.Numero())) close();
    });
}
