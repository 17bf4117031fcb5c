/*
 * Collects the amount received and the next due date, and passes them as typed text to
 * baixas::Reparcelar together with the value the instalment had when read. Each showing takes
 * these from the current row of tblduplicli and notes the movement through movimento_, which also
 * runs the operation. The dialog must therefore be shown before Concluir is called.
 */
#include "app/backoffice/financeiro/ALTERAVALOR.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/backoffice/financeiro/BaixasDuplicatas.h"
#include "app/backoffice/financeiro/TextoParcela.h"
#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"

TFRMALTERAVALOR::TFRMALTERAVALOR(Tfrmmodule& Modulo, QWidget* Dono)
    : QDialog(Dono), modulo_(Modulo), movimento_(Modulo, *this) {
    setObjectName("TFRMALTERAVALOR");
    setWindowTitle("ALTERACAO DE VALORES");
    // Shown without waiting from a window that is itself modal, it must take the input over that one.
    setWindowModality(Qt::ApplicationModal);
    auto* grade = new QGridLayout(this);
    edtRecebido = controles::Edit("edtRecebido", "", this);
    edtProximaParcela = controles::Edit("edtProximaParcela", "", this);
    edtValorAnterior = controles::Edit("edtValorAnterior", "", this);
    edtValorAnterior->hide();
    btnConcluir = controles::Botao("btnConcluir", "&CONCLUIR", this);
    // In a QDialog, Enter would otherwise press this button, while here Enter has to move to the
    // next field.
    btnConcluir->setAutoDefault(false);
    grade->addWidget(controles::Rotulo("lblRecebido", "INFORME VALOR RECEBIDO", this), 0, 0);
    grade->addWidget(edtRecebido, 1, 0);
    grade->addWidget(controles::Rotulo("lblProximaParcela", "DATA DA PROXIMA PARCELA", this), 0, 1);
    grade->addWidget(edtProximaParcela, 1, 1);
    grade->addWidget(btnConcluir, 1, 2);
    grade->setRowStretch(2, 1);
    connect(btnConcluir, &QPushButton::clicked, this, [this] { Concluir(); });
    auto* navegacao = new TNavegacaoEnter(this);
    navegacao->TrocarPontoPorVirgula(true);
    navegacao->Instalar(this);
    resize(515, 143);
}

void TFRMALTERAVALOR::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // The dialog is resident, so this is done anew at each showing: the movement may differ from
    // the last one.
    movimento_.Guardar();
    TDataSet& abertas = modulo_.DataSet("tblduplicli");
    const QString valor = TextoDaParcela(abertas, "Valor");
    // Both edits start with the same text. The hidden one keeps the value before the change,
    // whatever is typed into the visible one.
    edtValorAnterior->setText(valor);
    edtRecebido->setText(valor);
    edtProximaParcela->setText(TextoDaParcela(abertas, "DataVencimento"));
}

void TFRMALTERAVALOR::Concluir() {
    // The dialog closes just when Reparcelar returns true. After a refusal or a failure handled by
    // movimento_ it can still be visible, and the hidden edit is then refreshed below.
    movimento_.Executar([this] {
        if (baixas::Reparcelar(modulo_, edtRecebido->text().toStdString(), edtValorAnterior->text().toStdString(),
                               edtProximaParcela->text().toStdString(), movimento_.Numero()))
            close();
    });
    // Refused or failed, the instalments were read again: the value the rest is taken from is the one now shown.
    if (isVisible()) edtValorAnterior->setText(TextoDaParcela(modulo_.DataSet("tblduplicli"), "Valor"));
}
