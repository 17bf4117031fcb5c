/*
 * Shows certificates in two dialogs and gives back the serial number of the row chosen. Both are
 * built from the same grid and bottom row, but TfrmSelecionarCertificado is filled later by
 * Listar, while TdlgSeletorCertificado is filled in its constructor. Neither keeps the certificate
 * list: the answer is read from the text of the grid's current row, so the serial number's column
 * must agree between filling and reading. EscolherCertificadoQt runs the second dialog from start
 * to answer.
 */
#include "app/base/SelecionarCertificado.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/base/TextoQt.h"
#include "fiscal/dfe/ROZuDFeSSLCrypt.h"
#include "platform/rtl/DateTime.h"

namespace {

std::string Validade(const TDadosCertificado& C) { return FormatDateTime("dd/mm/yyyy", DateOf(C.DataVenc)); }

// "A1" for a key in a file, "A3" for one on a token or card.
std::string Tipo(const TDadosCertificado& C) { return C.Tipo == tpcA3 ? "A3" : C.Tipo == tpcA1 ? "A1" : ""; }

void DefinirCelula(QTableWidget* Grade, int Linha, int Coluna, const std::string& Texto) {
    // The grid takes ownership of the item and deletes the one it replaces.
    Grade->setItem(Linha, Coluna, new QTableWidgetItem(Q(Texto)));
}

// The headers set the number of columns, and the grid starts without rows, which the caller adds.
// Cells cannot be edited and one whole row is selected at a time, so the serial number read back
// is the one listed.
QTableWidget* NovaGrade(const char* Nome, const QStringList& Cabecalhos, QWidget* Pai) {
    auto* grade = new QTableWidget(0, static_cast<int>(Cabecalhos.size()), Pai);
    grade->setObjectName(Nome);
    grade->setHorizontalHeaderLabels(Cabecalhos);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grade->verticalHeader()->setVisible(false);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grade;
}

// The bottom row of both dialogs: "Cancelar" rejects, "OK" accepts.
void MontarRodape(QDialog* Dialogo, QVBoxLayout* Layout, QPushButton*& Cancelar, QPushButton*& OK) {
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    // The buttons are handed back through the reference parameters, so the dialog's own members
    // point to them; Dialogo is their parent and deletes them.
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), Dialogo);
    Cancelar->setObjectName("btnCancelar");
    OK = new QPushButton(QStringLiteral("OK"), Dialogo);
    OK->setObjectName("btnOK");
    // Enter accepts the dialog with the current row.
    OK->setDefault(true);
    QObject::connect(Cancelar, &QPushButton::clicked, Dialogo, &QDialog::reject);
    QObject::connect(OK, &QPushButton::clicked, Dialogo, &QDialog::accept);
    rodape->addWidget(Cancelar);
    rodape->addWidget(OK);
    Layout->addLayout(rodape);
}

}  // namespace

TfrmSelecionarCertificado::TfrmSelecionarCertificado(QWidget* Dono) : QDialog(Dono) {
    setObjectName("frmSelecionarCertificado");
    setWindowTitle("Selecionar Certificado");
    auto* layout = new QVBoxLayout(this);
    // The six blank headers only fix the number of columns; Listar writes the titles.
    StringGrid1 = NovaGrade("StringGrid1", {"", "", "", "", "", ""}, this);
    StringGrid1->setRowCount(1);
    layout->addWidget(StringGrid1);
    MontarRodape(this, layout, btnCancelar, btnOK);
    resize(880, 320);
}

void TfrmSelecionarCertificado::Listar(const TListaCertificados& Certificados) {
    static constexpr int Larguras[] = {220, 250, 120, 80, 150, 40};
    StringGrid1->clearContents();
    // Rows left by an earlier call go here, so Listar may be called again with another list.
    StringGrid1->setRowCount(1);
    StringGrid1->setHorizontalHeaderLabels({"Num.Série", "Razão Social", "CNPJ", "Validade", "Certificadora", "Tipo"});
    bool primeiro = true;
    for (int i = 0; i < Certificados.Count(); ++i) {
        const TDadosCertificado& certificado = Certificados.Objects(i);
        // Skipped certificates make grid rows and list positions differ, so a row number must not
        // be used as an index into Certificados.
        if (certificado.CNPJ.empty()) continue;
        // With three certificates, the second without a CNPJ, the first fills row 0 and the third
        // adds row 1.
        if (!primeiro) StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
        primeiro = false;
        const int linha = StringGrid1->rowCount() - 1;
        // The values follow the order of the headers above, and the serial number must stay first
        // because NumeroSerieAtual reads column 0.
        const std::string valores[] = {certificado.NumeroSerie, certificado.RazaoSocial,   certificado.CNPJ,
                                       Validade(certificado),   certificado.Certificadora, Tipo(certificado)};
        for (int c = 0; c < 6; ++c) DefinirCelula(StringGrid1, linha, c, valores[c]);
    }
    // A long serial number or name widens its column rather than being cut.
    for (int c = 0; c < 6; ++c) {
        StringGrid1->resizeColumnToContents(c);
        // The listed width is a minimum: in the first column, contents needing 300 give 300 and
        // contents needing 100 give 220.
        StringGrid1->setColumnWidth(c, std::max(Larguras[c], StringGrid1->columnWidth(c)));
    }
    // The window grows to show all columns plus 40 pixels for the borders, and is not narrowed
    // when they need less.
    resize(std::max(width(), StringGrid1->horizontalHeader()->length() + 40), height());
    // When no certificate has a CNPJ, the current row is the empty one, which holds no items, and
    // NumeroSerieAtual returns an empty text.
    StringGrid1->setCurrentCell(0, 0);
}

std::string TfrmSelecionarCertificado::NumeroSerieAtual() const {
    const int linha = StringGrid1->currentRow();
    const QTableWidgetItem* item = linha >= 0 ? StringGrid1->item(linha, 0) : nullptr;
    return item ? item->text().toStdString() : "";
}

TdlgSeletorCertificado::TdlgSeletorCertificado(const TListaCertificados& Certificados, QWidget* Dono) : QDialog(Dono) {
    setObjectName("dlgSeletorCertificado");
    setWindowTitle("Selecione um Certificado");
    auto* layout = new QVBoxLayout(this);
    lblInstrucao = new QLabel(QStringLiteral("Selecione o Certificado que deseja utilizar:"), this);
    layout->addWidget(lblInstrucao);
    gradeCertificados = NovaGrade("gradeCertificados",
                                  {"Emitido para", "CNPJ", "Validade", "Certificadora", "Num.Série", "Tipo"}, this);
    gradeCertificados->setRowCount(Certificados.Count());
    for (int i = 0; i < Certificados.Count(); ++i) {
        const TDadosCertificado& c = Certificados.Objects(i);
        // A certificate without a company name shows its subject name instead, so the first column
        // still tells whose it is. The serial number must stay fifth, where NumeroSerieEscolhido
        // looks for it.
        const std::string valores[] = {c.RazaoSocial.empty() ? c.SubjectName() : c.RazaoSocial,
                                       c.CNPJ,
                                       Validade(c),
                                       c.Certificadora,
                                       c.NumeroSerie,
                                       Tipo(c)};
        for (int coluna = 0; coluna < 6; ++coluna) DefinirCelula(gradeCertificados, i, coluna, valores[coluna]);
    }
    gradeCertificados->resizeColumnsToContents();
    // With the first row current, OK pressed at once chooses it. An empty list leaves no current
    // row, and the answer is then empty even if OK is pressed.
    if (Certificados.Count() > 0) gradeCertificados->setCurrentCell(0, 0);
    layout->addWidget(gradeCertificados);
    MontarRodape(this, layout, btnCancelar, btnOK);
    // A double click on a row makes it current and accepts, the same as selecting it and pressing
    // OK.
    connect(gradeCertificados, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(std::max(760, gradeCertificados->horizontalHeader()->length() + 40), 300);
}

std::string TdlgSeletorCertificado::NumeroSerieEscolhido() const {
    const int linha = gradeCertificados->currentRow();
    const QTableWidgetItem* item = linha >= 0 ? gradeCertificados->item(linha, 4) : nullptr;
    return item ? item->text().toStdString() : "";
}

std::string EscolherCertificadoQt(const TListaCertificados& Certificados) {
    TdlgSeletorCertificado dialogo(Certificados, QApplication::activeWindow());
    // The dialog is closed but still exists after exec, so its grid can still be read. Cancelling
    // gives an empty text although a row is current.
    return dialogo.exec() == QDialog::Accepted ? dialogo.NumeroSerieEscolhido() : "";
}
