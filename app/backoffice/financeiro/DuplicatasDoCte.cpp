/*
 * Lets the clerk fill the four instalment slots of a CT-e (boleto number, due date, value) and
 * makes its finance from them. The fields are bound to the record in tblnota, so the shortcuts
 * write to the record and the screen follows; an observer on that dataset keeps the sums current.
 * Nothing typed reaches the finance until GerarFinanceiro, run by the button or by closing the
 * window, calls Gravar. Gravar stores the record and its instalments in one transaction, and on
 * failure brings the window back in line with what was kept.
 */
#include "app/backoffice/financeiro/DuplicatasDoCte.h"

#include <string>
#include <vector>

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/base/ArquivosEstacao.h"
#include "app/base/Arredondamento.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ControlesDados.h"
#include "app/base/DuplicatasCTe.h"
#include "app/base/FabricaControles.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/ParcelasCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RenumeracaoCTe.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"

namespace {

// Numbers for slots 1 to 4, read at k - 1; four entries are also the most instalments
// EscolherParcelas can fill.
constexpr const char* Boletos[] = {"001", "002", "003", "004"};

// Field name of a slot, counted from 1: Slot("VENC", 2) is "VENC2".
std::string Slot(const char* Campo, int K) { return Campo + std::to_string(K); }

}  // namespace

Tfrmdupli::Tfrmdupli(Tfrmmodule& Modulo, QWidget* Dono) : QWidget(Dono, Qt::Window), modulo_(Modulo) {
    setObjectName("Tfrmdupli");
    setWindowTitle("DUPLICATAS");
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(controles::Rotulo("lblForma", "Forma de Pag Pre Definida", this));
    cbForma = controles::Lista("cbForma", this);
    for (const char* opcao : OpcoesPrazo) cbForma->addItem(opcao);
    cbForma->setPlaceholderText(QString::fromUtf8("Selecione uma Opção"));
    // No option is chosen at first, so the placeholder shows and nothing suggests that the slots
    // came from a preset.
    cbForma->setCurrentIndex(-1);
    cbForma->setMinimumWidth(150);
    topo->addWidget(cbForma);
    btnLimpar = controles::Botao("btnLimpar", "Limpar tudo", this);
    btnGerar = controles::Botao("btnGerar", "Gerar Financeiro", this);
    topo->addWidget(btnLimpar);
    topo->addWidget(btnGerar);
    topo->addStretch();
    layout->addLayout(topo);
    auto* somas = new QHBoxLayout;
    edtTotalCTe = controles::Edit("edtTotalCTe", "", this);
    edtSomaDuplicatas = controles::Edit("edtSomaDuplicatas", "", this);
    somas->addWidget(controles::Rotulo("lblTotalCTe", "Total do CT-e", this));
    somas->addWidget(edtTotalCTe);
    somas->addWidget(controles::Rotulo("lblSomaDuplicatas", "Soma das duplicatas", this));
    somas->addWidget(edtSomaDuplicatas);
    for (QLineEdit* e : {edtTotalCTe, edtSomaDuplicatas}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(90);
    }
    somas->addStretch();
    layout->addLayout(somas);
    auto* meio = new QHBoxLayout;
    meio->addWidget(MontarFaturas());
    meio->addWidget(MontarCalculadora(), 1);
    layout->addLayout(meio);
    layout->addWidget(controles::Rotulo("lblDica", "De 02 cliques mo campo numero boleto p/ gerar numeros ", this));

    // activated fires only on the clerk's own choice, even of the option already shown, so picking
    // it again refills the slots.
    connect(cbForma, &QComboBox::activated, this, [this] { EscolherParcelas(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { LimparTudo(); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { GerarFinanceiro(true); });
    connect(btnCalc, &QPushButton::clicked, this, [this] { Calcular(); });
    for (int k = 1; k <= 4; ++k)
        connect(btnVenc[k - 1], &QPushButton::clicked, this, [this, k] { CopiarVencimento(k); });
    for (int k = 1; k <= 3; ++k) edtBoleto[k - 1]->installEventFilter(this);
    // Enter moves on from the twelve instalment fields.
    auto* navegacao = new TNavegacaoEnter(this);
    // Qt calls the filter installed last first, so on the boleto fields the Enter navigation sees
    // an event before this window's double-click filter.
    for (QLineEdit* const* linha : {edtBoleto, edtVenc, edtValor})
        for (int k = 0; k < 4; ++k) linha[k]->installEventFilter(navegacao);
    // The sums follow the record's changes, whoever makes them; the notice that comes just before
    // a store is skipped. The returned number is kept for the destructor.
    observador_ = Nota().Observar([this](TMudancaDataSet Mudanca, int) {
        if (Mudanca != TMudancaDataSet::AntesGravar) MostrarSomas();
    });
    // The observer speaks only of later changes, so the record already open is shown by this first
    // call.
    MostrarSomas();
    resize(549, 310);
}

// The callback holds this window's pointer, and the dataset belongs to the module, so the
// observation has to end with the window.
Tfrmdupli::~Tfrmdupli() { Nota().DeixarDeObservar(observador_); }

// The sum is of the slots a store writes (DuplicatasCTe), shown once a slot holds a value or a boleto number.
void Tfrmdupli::MostrarSomas() {
    TDataSet& nota = Nota();
    // With no record open, both sums are left blank.
    const bool comNota = nota.Active() && !nota.IsEmpty();
    const TDuplicatasCTe duplicatas = comNota ? DuplicatasCTe(SlotsDoRegistro(nota)) : TDuplicatasCTe();
    edtTotalCTe->setText(
        comNota ? QString::fromStdString(FormatarDecimalBR("", nota.FieldByName("ValorTotalNOTA").AsFloat()))
                : QString());
    edtSomaDuplicatas->setText(duplicatas.ComValor || duplicatas.Prazo.Parcelas > 0
                                   ? QString::fromStdString(Reais(duplicatas.Soma))
                                   : QString());
}

// Slots count from 1 and the widget arrays from 0, hence k - 1 throughout. Each row of fields is
// bound to its slot's BOLETO, VENC and VALOR columns, so typing goes to the record with no code of
// this window in between.
QWidget* Tfrmdupli::MontarFaturas() {
    TDataSource& nota = modulo_.DataSource("dtsnota");
    auto* grupo = new QGroupBox("FATURAS", this);
    auto* grade = new QGridLayout(grupo);
    grade->addWidget(controles::Rotulo("lblBoleto", "Boleto", grupo), 0, 0);
    grade->addWidget(controles::Rotulo("lblVenc", "Venc", grupo), 0, 1);
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        edtBoleto[k - 1] = controles::Edit(("edtBoleto" + n).c_str(), "", grupo);
        edtVenc[k - 1] = controles::Edit(("edtVenc" + n).c_str(), "", grupo);
        edtValor[k - 1] = controles::Edit(("edtValor" + n).c_str(), "", grupo);
        LigarEdit(edtBoleto[k - 1], nota, Slot("BOLETO", k));
        LigarEdit(edtVenc[k - 1], nota, Slot("VENC", k));
        LigarEdit(edtValor[k - 1], nota, Slot("VALOR", k));
        // The record's messages name the slots as the clerk sees them.
        nota.DataSet->DefinirRotulo(Slot("BOLETO", k), "Boleto " + n);
        nota.DataSet->DefinirRotulo(Slot("VENC", k), "Venc " + n);
        nota.DataSet->DefinirRotulo(Slot("VALOR", k), "VL" + n);
        edtBoleto[k - 1]->setFixedWidth(45);
        edtVenc[k - 1]->setFixedWidth(85);
        edtValor[k - 1]->setFixedWidth(70);
        grade->addWidget(edtBoleto[k - 1], k, 0);
        grade->addWidget(edtVenc[k - 1], k, 1);
        grade->addWidget(controles::Rotulo(("lblVL" + n).c_str(), ("VL" + n).c_str(), grupo), k, 2);
        grade->addWidget(edtValor[k - 1], k, 3);
    }
    return grupo;
}

// The calculator's two fields are not bound to the record: a date worked out here reaches a slot
// only through one of the four Venc buttons.
QWidget* Tfrmdupli::MontarCalculadora() {
    auto* grupo = new QGroupBox("Calcular Datas", this);
    auto* grade = new QGridLayout(grupo);
    edtDias = controles::Edit("edtDias", "", grupo);
    btnCalc = controles::Botao("btnCalc", "Calc", grupo);
    edtResultado = controles::Edit("edtResultado", "", grupo);
    grade->addWidget(controles::Rotulo("lblDias", "Dias", grupo), 0, 0);
    grade->addWidget(edtDias, 0, 1);
    grade->addWidget(btnCalc, 0, 2);
    grade->addWidget(controles::Rotulo("lblResultado", "Resultado", grupo), 1, 0);
    grade->addWidget(edtResultado, 1, 1, 1, 2);
    grade->addWidget(controles::Rotulo("lblAdicionar", "Adicionar aos campos de vencimento", grupo), 2, 0, 1, 3);
    auto* botoes = new QGridLayout;
    for (int k = 1; k <= 4; ++k) {
        const std::string nome = Slot("Venc", k);
        btnVenc[k - 1] = controles::Botao(("btn" + nome).c_str(), nome.c_str(), grupo);
        // Two buttons to a row: Venc3 gives row 1, column 0.
        botoes->addWidget(btnVenc[k - 1], (k - 1) / 2, (k - 1) % 2);
    }
    grade->addLayout(botoes, 3, 0, 1, 3);
    return grupo;
}

TDataSet& Tfrmdupli::Nota() const { return modulo_.DataSet("tblnota"); }

// Puts the record in edit only when it is not there yet, so that typing already pending is kept
// and the shortcuts add to it.
TDataSet& Tfrmdupli::EditarNota() const {
    TDataSet& nota = Nota();
    if (!nota.Editando()) nota.Edit();
    return nota;
}

// Splits the CT-e's total over the chosen number of instalments. For two, slots 1 and 2 get 001
// and 002, due 30 and 60 days from today, with the two values Parcelas returns, and slots 3 and 4
// are cleared. The slots stay pending in the record until it is stored.
void Tfrmdupli::EscolherParcelas() {
    ExecutarMostrandoErro([this] {
        const int n = PrazoDaOpcao(cbForma->currentText().toStdString()).Parcelas;
        if (n > 0) {
            // The total split is that of the stored lines: a line still being typed in the grid is stored first, and
            // the record takes the total its store derived.
            TDataSet& itens = modulo_.DataSet("tblitensnota");
            if (itens.Active()) {
                itens.EntregarPendentes();
                itens.CheckBrowseMode();
            }
        }
        TDataSet& nota = EditarNota();
        // An option without instalments puts the record in edit but leaves the slots as they are.
        if (n == 0) return;
        const std::vector<double> valores = Parcelas(nota.FieldByName("ValorTotalNOTA").AsFloat(), n);
        for (int k = 1; k <= 4; ++k) {
            if (k <= n) {
                Texto(nota, Slot("BOLETO", k).c_str(), Boletos[k - 1]);
                // TDateTime counts in days, so 30.0 * k is a plain number of days, not calendar
                // months.
                nota.FieldByName(Slot("VENC", k)).SetAsDateTime(Date() + 30.0 * k);
                Valor(nota, Slot("VALOR", k).c_str(), valores[k - 1]);
            } else {
                // Slots beyond the choice are emptied, or going from four instalments to two would
                // leave the old third and fourth in the sum.
                for (const char* campo : {"BOLETO", "VENC", "VALOR"}) nota.FieldByName(Slot(campo, k)).Clear();
            }
        }
    });
}

// Empties the twelve fields in the record's edit only. The stored record and the finance stay as
// they were until GerarFinanceiro runs.
void Tfrmdupli::LimparTudo() {
    ExecutarMostrandoErro([this] {
        TDataSet& nota = EditarNota();
        for (int k = 1; k <= 4; ++k)
            for (const char* campo : {"BOLETO", "VENC", "VALOR"}) nota.FieldByName(Slot(campo, k)).Clear();
    });
}

// Slots 2 and 3 get only their number. Slot 1 is treated as a single payment: it also gets a due
// date 30 days from today and the CT-e's whole total, replacing what it held.
void Tfrmdupli::PreencherBoleto(int K) {
    ExecutarMostrandoErro([&] {
        TDataSet& nota = EditarNota();
        Texto(nota, Slot("BOLETO", K).c_str(), Boletos[K - 1]);
        if (K != 1) return;
        nota.FieldByName("VENC1").SetAsDateTime(Date() + 30.0);
        Valor(nota, "VALOR1", nota.FieldByName("ValorTotalNOTA").AsFloat());
    });
}

// Adds whole days to today: 45 gives the date 45 days ahead. The result is written in the system's
// short format, which CopiarVencimento reads back as text, so the clerk may also correct it by
// hand in between.
void Tfrmdupli::Calcular() {
    ExecutarMostrandoErro([this] {
        const int32_t dias = TextoParaInteiro(edtDias->text().trimmed().toStdString());
        edtResultado->setText(QString::fromStdString(DataCurtaSistema(Date() + dias)));
    });
}

void Tfrmdupli::CopiarVencimento(int K) {
    ExecutarMostrandoErro([&] {
        // Read before the record is put in edit, so a text that is no date leaves the record
        // untouched.
        const TDateTime data = DataDigitada(edtResultado->text().toStdString());
        EditarNota().FieldByName(Slot("VENC", K)).SetAsDateTime(data);
    });
}

// Avisar tells the button (true) from the closing (false). The button always writes and may make
// again a movement the finance desk deleted; the closing writes only when the record has changes
// and leaves such a movement deleted. Both end by comparing the instalments before and after.
void Tfrmdupli::GerarFinanceiro(bool Avisar) {
    ExecutarMostrandoErro([this, Avisar] {
        // The station's setting rules both paths: with any value other than "NF" neither the
        // button nor the closing writes or says anything.
        if (TIniEstacao(TArquivoEstacao::Tipo).Ler(chave::FINANCEIRO) != "NF") return;
        TDataSet& nota = Nota();
        if (!nota.Active() || nota.IsEmpty()) return;
        // Called twice, so it reads the record's INDEX at each call instead of keeping a copy.
        const auto conferir = [&] {
            return ConferirParcelasCTe(modulo_, nota.FieldByName("INDEX").Value(), SessaoDaJanela(this).Ambiente());
        };
        // Has to be taken before Gravar, which changes the very instalments it looks at.
        const TConferenciaParcelasCTe antes = conferir();
        // The closing writes what was typed; the button writes the finance again in any case.
        nota.EntregarPendentes();
        // A movement the finance desk deleted is made again by the button alone.
        const TGeracao geracao = Avisar || nota.Alterado()
                                     ? Gravar(Avisar ? TExcluidoPeloFinanceiro::Refazer : TExcluidoPeloFinanceiro::Fica)
                                     : TGeracao();
        // Empty phrases are dropped and the rest joined by a space into one message, so the clerk
        // gets a single box or none. A refusal is told only to someone who pressed the button.
        std::vector<std::string> frases{geracao.Renumerado, geracao.Descartadas};
        if (Avisar) frases.push_back(geracao.Recusa);
        frases.push_back(AvisoParcelasCTe(antes, conferir(), false));
        std::string texto;
        for (const std::string& f : frases)
            if (!f.empty()) texto += (texto.empty() ? "" : " ") + f;
        if (!texto.empty()) Prompter().Mensagem(texto);
    });
}

// Stores the record and makes its finance as one unit. The questions come before the transaction,
// the reread and the notice after it. It returns the phrases for the caller to show and throws
// when nothing was stored.
Tfrmdupli::TGeracao Tfrmdupli::Gravar(TExcluidoPeloFinanceiro Excluido) {
    TDataSet& nota = Nota();
    if (!nota.Editando()) nota.Edit();
    // A number typed over the record's is stored with the slots, asked first as GRAVAR asks it.
    const std::optional<TRenumeracaoCTe> renumeracao = RenumeracaoDigitada(nota);
    // Asked before the transaction opens, so that no write waits on the clerk's answer. The object
    // stays in scope through the store, and its answers are read again for the final notice.
    const TRenumeracaoConfirmada confirmada(
        renumeracao ? PerguntarRenumeracaoCTe(nota, *renumeracao, SessaoDaJanela(this).Pastas().CTe)
                    : TRespostasRenumeracaoCTe());
    // This value, and the memory taken below, are what the failure path puts back, so both must be
    // read before the transaction touches the record.
    const QVariant movimento = nota.FieldByName("movimento").Value();
    const TSessaoFiscal sessao = SessaoDaJanela(this);
    TDataSet::TMemoria memoria = nota.GuardarMemoria();
    TGeracao geracao;
    try {
        // The order matters: the drop of duplicates and the check come before the first Post, and
        // the instalments come after it, because they are made from the stored slots.
        EmTransacao(modulo_.zconection_talvi, [&] {
            // Decided from what the server holds, and made from the record as stored: what is typed in it (the
            // slots) is stored first, and its store writes the finance from them.
            geracao.Descartadas = DescartarDuplicatasDoEnviadoCTe(nota);
            ConferirGravacaoCTe(modulo_, nota, nota, sessao.Ambiente(), sessao.Estacao ? sessao.Estacao() : "");
            if (nota.Alterado()) nota.Post();
            // Post takes the record out of edit, and GravarParcelasCTe may write to it, so it is
            // put in edit again. That is why the end needs a second Post, or a Cancel when nothing
            // was written.
            if (!nota.Editando()) nota.Edit();
            geracao.Recusa = GravarParcelasCTe(modulo_, nota, sessao.Ambiente(), Excluido);
            // The movement made is the record's: stored with it, so that the window holds what the server does.
            if (nota.Alterado())
                nota.Post();
            else
                nota.Cancel();
        });
    } catch (const std::exception& Falha) {
        // A write the record's state refused: the window shows the record as the server holds it. Any other failure
        // rolled the record's store back: the window goes back to what it showed, the typing pending, read again
        // before its next write.
        if (RecusaDeCTeAutorizado(Falha) || dynamic_cast<const EGravacaoRecusada*>(&Falha))
            Tentar([&] {
                // The refused edit is dropped first; only then does the reread show the server's
                // record alone.
                nota.Cancel();
                nota.Refresh();
            });
        else
            Tentar([&] {
                nota.VoltarSemReler(std::move(memoria));
                // A movement number set inside the transaction was rolled back with it, so the
                // field returns to the one read before.
                if (nota.Editando()) nota.FieldByName("movimento").SetValue(movimento);
            });
        // Thrown on after the window is put right, so GerarFinanceiro skips its second check and
        // its message.
        throw;
    }
    // Done only once the transaction has ended well, so the finance datasets show instalments that
    // were really kept.
    RelerFinanceiro(DataSetsFinanceiro(modulo_));
    if (renumeracao) geracao.Renumerado = AvisoNumeroLiberadoCTe(nota, *renumeracao, confirmada.Respostas().Linhas);
    return geracao;
}

// The finance is made first, while the window is still open and its pending typing can be
// delivered to the record; the base class handles the close afterwards.
void Tfrmdupli::closeEvent(QCloseEvent* Evento) {
    GerarFinanceiro(false);
    QWidget::closeEvent(Evento);
}

bool Tfrmdupli::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::MouseButtonDblClick)
        for (int k = 1; k <= 3; ++k)
            if (Objeto == edtBoleto[k - 1]) {
                // Returning true below ends the event here, so the field does not also select the
                // word under the mouse.
                PreencherBoleto(k);
                return true;
            }
    return QWidget::eventFilter(Objeto, Evento);
}

// The window shows whatever record the shared dataset stands on, so the edition passed in is not
// used. With no window it does nothing. show() alone would leave a window already open behind the
// others, hence the raise and the activation.
void TJanelaDuplicatasRetaguarda::Mostrar(const TEdicaoCte&) {
    if (!janela_) return;
    janela_->show();
    janela_->raise();
    janela_->activateWindow();
}
