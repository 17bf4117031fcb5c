/*
 * Turns a date period and a typed year and month into a copy request, runs it in the background
 * and shows what came of it. The dates choose the documents, while the year and month boxes choose
 * the destination folder; the two are independent until Confirmar copies the start date into the
 * boxes. Both capture buttons go through Capturar, which checks the boxes, reads the database on
 * the calling thread, and leaves the file work to CopiarArquivosFimDeMes. That split keeps the
 * datasets and controls out of the background work.
 */
#include "app/backoffice/fimdemes/Frm_SPEDPisCofins.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/backoffice/fimdemes/ArquivosFimDeMes.h"
#include "app/base/FabricaControles.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/SegundoPlano.h"
#include "app/base/SeletorData.h"
#include "app/base/TextoQt.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"

namespace {

// The failures the closing line names one by one; the others are counted only.
constexpr size_t FalhasMostradas = 10;

}  // namespace

TFrmSPEDPisCofins::TFrmSPEDPisCofins(Tfrmmodule& Modulo, QWidget* Dono) : QWidget(Dono, Qt::Window), modulo_(Modulo) {
    setObjectName("TFrmSPEDPisCofins");
    setWindowTitle("Relatorios");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    abas->setObjectName("PageControl1");
    abas->addTab(MontarAba(abas), "RELATORIO FIM DE MES");
    layout->addWidget(abas);
    resize(1024, 700);
}

QWidget* TFrmSPEDPisCofins::MontarAba(QWidget* Pai) {
    auto* aba = new QWidget(Pai);
    aba->setObjectName("TabSheet1");
    auto* grade = new QGridLayout(aba);
    dini = SeletorData("dini", aba);
    dfim = SeletorData("dfim", aba);
    ComboBox20 = new QComboBox(aba);
    ComboBox20->setObjectName("ComboBox20");
    ComboBox20->setEditable(true);
    for (int ano = 2020; ano <= 2025; ++ano) ComboBox20->addItem(QString::number(ano));
    // The list stops at 2025, but the box is editable, so another year can be typed or set by
    // Confirmar. Capturar reads the text and not the selected index, which this call leaves alone.
    ComboBox20->setEditText("2021");
    ComboBox10 = new QComboBox(aba);
    ComboBox10->setObjectName("ComboBox10");
    ComboBox10->setEditable(true);
    ComboBox10->setMinimumContentsLength(16);
    for (const std::string& mes : MesesFimDeMes()) ComboBox10->addItem(Q(mes));
    // This prompt is no month's name, so ConferirPastaMes refuses the capture until a month is
    // chosen, typed or filled in by Confirmar.
    ComboBox10->setEditText("ESCOLHA  O MES");
    const struct {
        const char* Rotulo;
        const char* Texto;
        QWidget* Controle;
    } campos[] = {{"Label1", "Inicio", dini},
                  {"Label2", "Final", dfim},
                  {"Label3", "Ano", ComboBox20},
                  {"Label4", "Mes", ComboBox10}};
    // Runs on through both loops: the four fields take columns 0 to 3 and the three buttons 4 to
    // 6, leaving 7. The rows below therefore span 8 columns, and the empty column 7 takes the
    // spare width. A field or button added to the arrays moves all this along by itself.
    int coluna = 0;
    for (const auto& [rotulo, texto, controle] : campos) {
        grade->addWidget(controles::Rotulo(rotulo, texto, aba), 0, coluna);
        grade->addWidget(controle, 1, coluna++);
    }
    const struct {
        const char* Nome;
        const char* Texto;
        void (TFrmSPEDPisCofins::*Acao)();
    } botoes[] = {
        {"BitBtn1", "Confirma", &TFrmSPEDPisCofins::Confirmar},
        {"BitBtn5", "CAPTURAR CTES", &TFrmSPEDPisCofins::CapturarCtes},
        {"BitBtn2", "CAPTURAR PDFS", &TFrmSPEDPisCofins::CapturarPdfs},
    };
    for (const auto& [nome, texto, acao] : botoes) {
        QPushButton* botao = controles::Botao(nome, texto, aba);
        // The member pointer is captured by value because botoes is gone when a click arrives. The
        // wrapper turns an exception from the action into the error box, so it does not escape
        // into Qt's event loop.
        connect(botao, &QPushButton::clicked, this,
                [this, acao] { ExecutarMostrandoErro([this, acao] { (this->*acao)(); }); });
        grade->addWidget(botao, 1, coluna++);
    }
    grade->addWidget(controles::Rotulo("Label5", "NOTAS FISCAIS LOCALIZADAS PARA ENVIO", aba), 2, 0, 1, coluna + 1);
    ListBox1 = new QListWidget(aba);
    ListBox1->setObjectName("ListBox1");
    grade->addWidget(ListBox1, 3, 0, 1, coluna + 1);
    lblResultado = controles::Rotulo("lblResultado", "", aba);
    lblResultado->setWordWrap(true);
    lblResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grade->addWidget(lblResultado, 4, 0, 1, coluna + 1);
    grade->setRowStretch(3, 1);
    grade->setColumnStretch(coluna, 1);
    return aba;
}

// Maximized; the period from the first of this month to 30 days after it.
void TFrmSPEDPisCofins::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Going on would overwrite the dates the user has set.
    if (Evento->spontaneous()) return;
    setWindowState(windowState() | Qt::WindowMaximized);
    const QDate hoje = Hoje();
    dini->setDate(QDate(hoje.year(), hoje.month(), 1));
    dfim->setDate(dini->date().addDays(30));
}

// Takes just the start date: 10 April 2024 gives item 3 of the month list, "ABRIL", and the year
// 2024, whatever dfim holds.
void TFrmSPEDPisCofins::Confirmar() {
    const QDate inicio = dini->date();
    ComboBox10->setEditText(Q(MesesFimDeMes()[inicio.month() - 1]));
    ComboBox20->setEditText(QString::number(inicio.year()));
}

void TFrmSPEDPisCofins::CapturarCtes() { Capturar(TCapturaFimDeMes::Xml); }
void TFrmSPEDPisCofins::CapturarPdfs() { Capturar(TCapturaFimDeMes::Pdf); }

// The statement must have two placeholders, compared with >= and < in that order, and select the
// number first and the key second. A period of 1 to 31 January binds 1 January and 1 February.
std::vector<TDocumentoFimDeMes> TFrmSPEDPisCofins::Documentos(const std::string& Sql) {
    // The end date is a whole day: a manifest of 23:59 on it is in the period.
    std::vector<TDocumentoFimDeMes> documentos;
    for (const auto& linha : modulo_.zconection_talvi.Consultar(Sql, {dini->date(), dfim->date().addDays(1)}))
        documentos.push_back({linha[0].toString().toStdString(), linha[1].toString().toStdString()});
    return documentos;
}

void TFrmSPEDPisCofins::Capturar(TCapturaFimDeMes Captura) {
    TPedidoFimDeMes pedido;
    pedido.Ano = ComboBox20->currentText().trimmed().toStdString();
    pedido.Mes = ComboBox10->currentText().trimmed().toStdString();
    pedido.Captura = Captura;
    // CopiarArquivosFimDeMes makes the same check and throws. Making it here first gives a plain
    // message before any query is run, and leaves the previous results on screen.
    if (const std::string erro = ConferirPastaMes(pedido.Ano, pedido.Mes); !erro.empty()) {
        Prompter().Mensagem(erro);
        return;
    }
    TDataSet& empresa = modulo_.DataSet("tblempresa");
    if (!empresa.Active()) empresa.Open();
    pedido.Empresa = PastasEmpresa(BancoDaEmpresa(empresa)).Empresa;
    // A null key is read as an empty text, which the XML capture passes over; the PDF capture goes
    // by the number and does not need the key.
    pedido.Ctes = Documentos(
        "SELECT `NotaFiscal`, COALESCE(`Chave_acesso`, '')"
        " FROM `notassai` WHERE `DataEmissao` >= ? AND `DataEmissao` < ? ORDER BY `INDEX`");
    pedido.Manifestos = Documentos(
        "SELECT `nummdfe`, `chave_acesso` FROM `mdfe` WHERE `datahoraemissao` >= ? AND `datahoraemissao` < ? "
        "ORDER BY `id`");
    // Cleared after both queries, so a query that throws leaves the earlier list and result in
    // place.
    ListBox1->clear();
    lblResultado->clear();
    TResultadoFimDeMes resultado;
    // The work holds references to pedido and resultado, and the lines below read resultado, so
    // this call must not return before the work has ended.
    ExecutarEmSegundoPlano(
        this, "Arquivos de fim de mês",
        [&pedido, &resultado](const TPassoSegundoPlano& Passo) { resultado = CopiarArquivosFimDeMes(pedido, Passo); },
        nullptr);
    for (const std::string& arquivo : resultado.Listados) ListBox1->addItem(Q(arquivo));
    std::string texto = TextoResultadoFimDeMes(resultado);
    // With 12 failures the closing line still counts 12, and the first 10 follow it, one to a
    // line.
    for (size_t i = 0; i < resultado.Falhas.size() && i < FalhasMostradas; ++i) texto += "\n" + resultado.Falhas[i];
    lblResultado->setText(Q(texto));
    // Failures to create folders are ignored during the copy, so the folder may be absent here. It
    // is opened even when no file was copied.
    if (QDir(Q(resultado.PastaMes)).exists())
        AbrirEndereco(QUrl::fromLocalFile(Q(resultado.PastaMes)).toString().toStdString());
}
