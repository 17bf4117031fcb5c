/*
 * Shows the open instalments of dtsdupliCLI in a grid, with two edits bound to the same source,
 * and settles the current one or hands it to another dialog. Grid and edits follow one current
 * row, which is what the buttons act on. Showing the window notes the movement in movimento_;
 * Baixar later passes that movement's number along, so the window must have been shown before it
 * settles anything.
 */
#include "app/backoffice/financeiro/BAIXA.h"

#include <QGridLayout>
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
#include "app/base/SessaoFiscal.h"
#include "app/dados/module.h"

TFRMBAIXA::TFRMBAIXA(Tfrmmodule& Modulo, QWidget* Dono) : QDialog(Dono), modulo_(Modulo), movimento_(Modulo, *this) {
    setObjectName("TFRMBAIXA");
    setWindowTitle("BAIXA DE DUPLICATAS");
    TDataSource& abertas = modulo_.DataSource("dtsdupliCLI");
    auto* layout = new QVBoxLayout(this);
    lblMovimento = controles::Rotulo("lblMovimento", "", this);
    movimento_.Legendar(lblMovimento);
    layout->addWidget(lblMovimento);
    grdAbertas = new QTableView(this);
    grdAbertas->setObjectName("grdAbertas");
    grdAbertas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAbertas->verticalHeader()->setDefaultSectionSize(22);
    // Nome has to stay fourth, because the stretch set below finds it by position 3. The payment
    // date lives in the field CentroCusto, hence the title given to it here.
    LigarGrade(grdAbertas,
               {{"Documento", ""},
                {"DataVencimento", ""},
                {"Valor", "", MascaraMoeda},
                {"Nome", ""},
                {"Quitado", ""},
                {"CentroCusto", "DataPag."}},
               abertas);
    // Every column as wide as its title and values (measured as the window shows); the name takes what is left.
    grdAbertas->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    layout->addWidget(grdAbertas, 1);

    auto* campos = new QGridLayout;
    edtTotal = controles::Edit("edtTotal", "", this);
    edtDataPagamento = controles::Edit("edtDataPagamento", "", this);
    // The value is for display: changing it is the task of the dialogs behind the first two
    // buttons.
    LigarSomenteLeitura(edtTotal, abertas, "Valor");
    edtTotal->setReadOnly(true);
    // Bound to the same field as the "DataPag." column, so the date shown here and the one in the
    // grid's current row are the same data.
    LigarEdit(edtDataPagamento, abertas, "CentroCusto");
    campos->addWidget(controles::Rotulo("lblTotal", "Total da Duplicata", this), 0, 0);
    campos->addWidget(edtTotal, 1, 0);
    campos->addWidget(controles::Rotulo("lblDataPagamento", "Data do Pagamento", this), 0, 1);
    campos->addWidget(edtDataPagamento, 1, 1);
    layout->addLayout(campos);

    auto* botoes = new QHBoxLayout;
    btnReparcelar = controles::Botao("btnReparcelar", "REPARCELAR CONTA", this);
    btnAlterar = controles::Botao("btnAlterar", "ALTERAR VALOR E DATA", this);
    btnBaixar = controles::Botao("btnBaixar", "&Baixar Duplicata", this);
    btnSair = controles::Botao("btnSair", "SAIR", this);
    for (QPushButton* b : {btnReparcelar, btnAlterar, btnBaixar, btnSair}) {
        // Keeps Enter from pressing a button, as QDialog would have it do, since TNavegacaoEnter
        // uses that key to move between fields.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    connect(btnReparcelar, &QPushButton::clicked, this, [this] { MostrarJanela("TFRMALTERAVALOR"); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { MostrarJanela("TFRMDATA"); });
    connect(btnBaixar, &QPushButton::clicked, this, [this] { Baixar(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    auto* navegacao = new TNavegacaoEnter(this);
    navegacao->TrocarPontoPorVirgula(true);
    navegacao->Instalar(this);
    resize(660, 337);
}

void TFRMBAIXA::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // Done at each showing, before any button can be used: the movement and its rows may have
    // changed since the last time, and the column widths depend on those rows.
    movimento_.Guardar();
    AjustarColunas(grdAbertas);
}

// The window closes when baixas::Baixar returns true; on false this code leaves it open on the
// same instalments.
void TFRMBAIXA::Baixar() {
    movimento_.Executar([this] {
        if (baixas::Baixar(modulo_, movimento_.Numero())) close();
    });
}

// Finds the window by its class name through the session, so this file needs no header of the
// dialogs it opens. An exception on the way goes to the error box.
void TFRMBAIXA::MostrarJanela(const char* Classe) {
    ExecutarMostrandoErro([&] {
        const TSessaoFiscal sessao = SessaoDaJanela(this);
        // Without a lookup function in the session, or without a window of that class, the button
        // does nothing.
        QWidget* janela = sessao.JanelaIniciada ? sessao.JanelaIniciada(Classe) : nullptr;
        if (!janela) return;
        // Tied before it is shown, so the link is in place from the moment the dialog can act: if
        // the movement has gone elsewhere, both windows close.
        if (auto* dialogo = qobject_cast<QDialog*>(janela)) movimento_.FecharCom(*dialogo);
        // show() returns at once, so nothing after it could rely on the dialog's outcome.
        janela->show();
    });
}
