// The correction letter window: its layout, showing it (the record's key and CT-e file, the status query),
// the preset buttons and "Limpar Texto.". The send is in correcaoEnvio.cpp, printing in correcaoImpressao.cpp.

#include "app/cte/correcao/correcao.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/ChaveDeUmRegistroCTe.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/ControlesDados.h"
#include "app/base/FabricaControles.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"

using controles::Botao;
using controles::Edit;
using controles::Rotulo;

namespace {

// Read-only unless told otherwise, because the reply pages only display text; the letter's own
// memo passes false.
QPlainTextEdit* MemoCorrecao(const char* Nome, QWidget* Pai, bool SomenteLeitura = true) {
    auto* memo = new QPlainTextEdit(Pai);
    memo->setObjectName(Nome);
    memo->setReadOnly(SomenteLeitura);
    return memo;
}

}  // namespace

Tfrmcorrecao::Tfrmcorrecao(const TSessaoFiscal& Sessao)
    : QWidget(&Sessao.Janela, Qt::Window), sessao_(Sessao), executor_(Sessao.Executor) {
    setObjectName("frmcorrecao");
    setWindowTitle("correcao");
    // Closing also destroys the window, but Qt defers that to the event loop, so a handler may
    // call close() and still return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come before the registrations below, which use the control pointers it fills in.
    Montar();
    for (QWidget* controle :
         {static_cast<QWidget*>(DBMemo1), static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(BitBtn6),
          static_cast<QWidget*>(BitBtn7), static_cast<QWidget*>(BitBtn4)})
        executor_.AdicionarBotao(controle);
    for (QPushButton* preset : Presets) executor_.AdicionarBotao(preset);
}

Tfrmcorrecao::~Tfrmcorrecao() = default;

void Tfrmcorrecao::Montar() {
    TDataSource& dtsnota = sessao_.Modulo.DataSource("dtsnota");
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    auto* texto = new QGroupBox("Texto da correção", this);
    auto* colunaTexto = new QVBoxLayout(texto);
    // Not bound to the dataset in spite of its name: FormShow copies the observation in, so
    // editing or clearing the memo leaves the record as it was.
    DBMemo1 = MemoCorrecao("DBMemo1", texto, false);
    colunaTexto->addWidget(DBMemo1);
    topo->addWidget(texto, 3);

    auto* lateral = new QVBoxLayout;
    auto* carta = new QGridLayout;
    carta->addWidget(Rotulo("Label1", "N° da carta", this), 0, 0);
    DBEdit1 = Edit("DBEdit1", "", this);
    DBEdit1->setMaximumWidth(80);
    // Unlike the memo, this box is bound to the record: it shows and edits OP2, the counter from
    // which the letter's sequence is read.
    LigarEdit(DBEdit1, dtsnota, "OP2");
    carta->addWidget(DBEdit1, 0, 1);
    carta->addWidget(Rotulo("Label2", "MySql", this), 0, 2);
    carta->setColumnStretch(3, 1);
    lateral->addLayout(carta);
    lateral->addWidget(MontarPresets(this));
    BitBtn6 = Botao("BitBtn6", "Enviar Carta de Correcao", this);
    BitBtn7 = Botao("BitBtn7", "Reimprimir carta enviada", this);
    BitBtn4 = Botao("BitBtn4", "Limpar Texto.", this);
    for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn4}) {
        b->setMinimumHeight(30);
        lateral->addWidget(b);
    }
    lateral->addStretch();
    topo->addLayout(lateral, 2);
    layout->addLayout(topo, 2);

    layout->addWidget(MontarRespostas(this), 3);

    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    resize(760, 560);
}

QWidget* Tfrmcorrecao::MontarPresets(QWidget* Pai) {
    auto* grupo = new QGroupBox("CORREÇOES PADRAO", Pai);
    grupo->setObjectName("GroupBox1");
    auto* grade = new QGridLayout(grupo);
    for (int i = 0; i < static_cast<int>(std::size(PresetsCarta)); ++i) {
        const TPresetCarta& preset = PresetsCarta[i];
        // Object names count from 1 while indexes count from 0, so the first button is
        // "btnPreset1". Presets needs room for every entry of PresetsCarta.
        Presets[i] = Botao((std::string("btnPreset") + std::to_string(i + 1)).c_str(), preset.Botao, grupo);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(Presets[i], &QPushButton::clicked, this, [this, i] { PresetClick(i); });
        // Two buttons to a row: index 5 lands in row 2, column 1.
        grade->addWidget(Presets[i], i / 2, i % 2);
    }
    return grupo;
}

QWidget* Tfrmcorrecao::MontarRespostas(QWidget* Pai) {
    PageControl1 = new QTabWidget(Pai);
    PageControl1->setObjectName("PageControl1");
    MemoResp = MemoCorrecao("MemoResp", PageControl1);
    WBResposta = MemoCorrecao("WBResposta", PageControl1);
    memoLog = MemoCorrecao("memoLog", PageControl1);
    trvwNFe = new QTreeWidget(PageControl1);
    trvwNFe->setObjectName("trvwNFe");
    trvwNFe->setHeaderHidden(true);
    memoRespWS = MemoCorrecao("memoRespWS", PageControl1);
    memoDados = MemoCorrecao("memoDados", PageControl1);
    const std::pair<QWidget*, const char*> paginas[] = {
        {MemoResp, "Respostas"}, {WBResposta, "XML Resposta"},        {memoLog, "Log"},
        {trvwNFe, "NFe"},        {memoRespWS, "Retorno Completo WS"}, {memoDados, "Dados"},
    };
    for (const auto& [pagina, titulo] : paginas) PageControl1->addTab(pagina, QString::fromUtf8(titulo));
    return PageControl1;
}

// Runs a handler and turns its exceptions into a message headed by Nome, so that they do not
// escape into Qt's event loop. EAbort is caught first because it ends the action silently.
// Exceptions raised inside a task come through the executor's callback instead and are shown by
// MostrarFalha.
void Tfrmcorrecao::Executar(const char* Nome, void (Tfrmcorrecao::*Handler)()) {
    try {
        (this->*Handler)();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        Prompter().Erro(std::string(Nome) + ": " + e.what());
    }
}

// Fetched from the data module on each call, so the window holds no dataset reference of its own.
TDataSet& Tfrmcorrecao::Nota() const { return sessao_.Modulo.DataSet("tblnota"); }

bool Tfrmcorrecao::Ocupado() const { return executor_.Ocupado(); }

void Tfrmcorrecao::AguardarTarefa() { executor_.AguardarTermino(); }

// A task still running works on the record and the component: the window stays until it ends.
void Tfrmcorrecao::closeEvent(QCloseEvent* Evento) {
    // Ignoring the event keeps the window open and, with it, the object that closing would delete.
    if (Ocupado()) {
        Evento->ignore();
        return;
    }
    QWidget::closeEvent(Evento);
}

void Tfrmcorrecao::Mostrar() {
    // Shown before FormShow, which may ask for the key or close the window again. If FormShow
    // throws, the message appears and the window stays open.
    show();
    Executar("correcao", &Tfrmcorrecao::FormShow);
}

// Prepares the letter for the current record in order: text, access key, authorized file, then the
// status query. A key that belongs to another record or is missing closes the window; a missing
// file raises an error, which Executar shows.
void Tfrmcorrecao::FormShow() {
    const TPastasEmpresa pastas = sessao_.Pastas();
    cte::TROZuCTe& componente = sessao_.CTe;
    componente.Configuracoes().Arquivos().SetPathSalvar(pastas.CTe + "/");
    // Emptied so that the component holds only the CT-e loaded below, and not one left from
    // earlier work in the same session.
    componente.Conhecimentos().Clear();

    TDataSet& nota = Nota();
    // The letter's text starts as the record's observation; it goes into the letter, never over the observation
    // that the authorized document carries.
    DBMemo1->setPlainText(QString::fromStdString(nota.FieldByName("OPCIONAL").AsString()));
    if (nota.FieldByName("Chave_acesso").AsString().empty()) {
        // A cancelled prompt counts as an empty key.
        const std::string chave = Prompter().PerguntarTexto("CHAVE DE ACESSO", "Chave da NF-e", "").value_or("");
        // The dataset has to be in edit state before the field is set; this method does not post
        // the row.
        nota.Edit();
        nota.FieldByName("Chave_acesso").SetAsString(chave);
        // The key typed stays in the record's box, and the letter goes for no other record's key.
        const std::string outro = ChaveDigitadaDeOutro(nota.Conexao(), nota.FieldByName("INDEX").Value(), chave, "");
        if (!outro.empty()) {
            Prompter().Mensagem("A carta de correção não foi enviada: " + outro + ". Corrija a chave do CT-e " +
                                nota.FieldByName("NotaFiscal").AsString() + ".");
            close();
            return;
        }
    }
    // Read again from the field, as the key may have just been typed above.
    const std::string chave = ChaveLida(nota.FieldByName("Chave_acesso").Value());
    if (chave.empty()) {
        Prompter().Mensagem("NECESSARIO INCLUIR A CHAVE DE ACESSO.");
        close();
        return;
    }
    // The authorization kept for the key first, wherever it was set aside.
    std::string arquivo = ArquivoCTeAutorizado(pastas.CTe, chave, sessao_.Ambiente());
    // Only when no kept authorization is found is the folder searched by file name, ignoring
    // letter case.
    if (arquivo.empty()) arquivo = ArquivoCTeDaChave(pastas.CTe, chave);
    if (arquivo.empty()) throw EInOutError("Arquivo do CT-e não encontrado: " + pastas.CTe + "/" + chave + "-CTE.xml");
    componente.Conhecimentos().LoadFromFile(arquivo, false, 1);
    // The task captures the session's component and not the window. The second function receives
    // the outcome, with a null pointer when the query succeeded.
    executor_.Iniciar([&componente](TContextoTarefa&) { ConsultarPelaChave(componente); },
                      [](std::exception_ptr Erro) {
                          if (Erro) MostrarFalha("Consulta do CT-e", Erro);
                      });
}

// Rethrowing is the way to reach the message inside an exception_ptr. Erro must not be null, which
// the caller tests first. It has to be static, because the callback that calls it captures
// nothing.
void Tfrmcorrecao::MostrarFalha(const char* Nome, std::exception_ptr Erro) {
    try {
        std::rethrow_exception(Erro);
    } catch (const std::exception& e) {
        Prompter().Erro(std::string(Nome) + ": " + e.what());
    }
}

// Group and field come from the preset and the value from the user; the sending then takes the
// same path as the button "Enviar Carta de Correcao".
void Tfrmcorrecao::PresetClick(int Indice) {
    const TPresetCarta& preset = PresetsCarta[Indice];
    VGRUPO = preset.Grupo;
    VCAmpo = preset.Campo;
    // The last value entered is offered as the default, whichever preset it was typed for.
    const std::optional<std::string> valor = Prompter().PerguntarTexto(preset.Titulo, preset.Rotulo, vconteudo);
    // Cancelling sends nothing and keeps the earlier value; an empty text that was confirmed is
    // not a cancellation and goes on.
    if (!valor) return;
    vconteudo = *valor;
    BitBtn6Click();
}

void Tfrmcorrecao::BitBtn4Click() { Executar("Limpar Texto.", &Tfrmcorrecao::LimparTexto); }

// Clears only the letter's text; the value remembered from the presets and the record's
// observation remain.
void Tfrmcorrecao::LimparTexto() { DBMemo1->clear(); }
