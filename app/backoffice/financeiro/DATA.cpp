/*
 * Builds the dialog that changes an open instalment's value and due date, and hands what was typed
 * to baixas::AlterarValorEData. Value and date are loose text, loaded at each showing and written
 * only by Concluir, while the other fields are bound to the instalment's record. The movement is
 * noted when the dialog is shown, and Concluir runs under that note.
 */
#include "app/backoffice/financeiro/DATA.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/backoffice/financeiro/BaixasDuplicatas.h"
#include "app/backoffice/financeiro/TextoParcela.h"
#include "app/base/ControlesDados.h"
#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"

TFRMDATA::TFRMDATA(Tfrmmodule& Modulo, QWidget* Dono) : QDialog(Dono), modulo_(Modulo), movimento_(Modulo, *this) {
    setObjectName("TFRMDATA");
    setWindowTitle("VALOR E DATA");
    // Shown without waiting from a window that is itself modal, it must take the input over that one.
    setWindowModality(Qt::ApplicationModal);
    TDataSource& abertas = modulo_.DataSource("dtsdupliCLI");
    auto* grade = new QGridLayout(this);
    // Linha is the label's row and the field goes on the row below, hence the steps of two. A null
    // Campo marks a field that is not bound to the record.
    const struct {
        QLineEdit** Edit;
        const char* Nome;
        const char* Rotulo;
        const char* Campo;
        int Linha, Coluna;
    } campos[] = {
        {&edtValor, "edtValor", "INFORME VALOR RECEBIDO", nullptr, 0, 0},
        {&edtData, "edtData", "ALTERAR DATA DE PAG.", nullptr, 0, 1},
        {&edtJuros, "edtJuros", "Juros", "Juros", 0, 2},
        {&edtAgencia, "edtAgencia", "Agencia", "Agencia", 2, 0},
        {&edtContaCorrente, "edtContaCorrente", "ContaCorrente", "ContaCorrente", 2, 1},
        {&edtNumCheque, "edtNumCheque", "NumCheque", "NumCheque", 2, 2},
        {&edtEmitente, "edtEmitente", "Emitente", "Emitente", 4, 0},
    };
    for (const auto& c : campos) {
        *c.Edit = controles::Edit(c.Nome, "", this);
        if (c.Campo) LigarEdit(*c.Edit, abertas, c.Campo);
        grade->addWidget(controles::Rotulo("", c.Rotulo, this), c.Linha, c.Coluna);
        // Emitente, on row 5, spans two columns and leaves the third for the button.
        grade->addWidget(*c.Edit, c.Linha + 1, c.Coluna, 1, c.Campo && c.Linha == 4 ? 2 : 1);
    }
    btnConcluir = controles::Botao("btnConcluir", "&CONCLUIR", this);
    // Without this, Enter in a field could press the button, as a QDialog does with auto-default
    // buttons, instead of moving on.
    btnConcluir->setAutoDefault(false);
    grade->addWidget(btnConcluir, 5, 2);
    connect(btnConcluir, &QPushButton::clicked, this, [this] { Concluir(); });
    auto* navegacao = new TNavegacaoEnter(this);
    navegacao->TrocarPontoPorVirgula(true);
    navegacao->Instalar(this);
    resize(528, 192);
}

void TFRMDATA::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // Noted anew at each showing, because the dialog is reused for different movements and
    // Concluir passes this number on.
    movimento_.Guardar();
    TDataSet& abertas = modulo_.DataSet("tblduplicli");
    edtValor->setText(TextoDaParcela(abertas, "Valor"));
    edtData->setText(TextoDaParcela(abertas, "DataVencimento"));
}

void TFRMDATA::Concluir() {
    movimento_.Executar([this] {
        if (baixas::AlterarValorEData(modulo_, edtValor->text().toStdString(), edtData->text().toStdString(),
                                      movimento_.Numero()))
            close();
    });
}
