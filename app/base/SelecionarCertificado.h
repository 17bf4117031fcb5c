#pragma once

#include <string>

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TListaCertificados;

// The certificate list window "Selecionar Certificado": a grid of the store's company certificates above a
// bottom panel with "Cancelar" and "OK" (OK closes it accepted). The main window fills it and shows it modally;
// it keeps no state of its own beyond the grid. Owned by its Qt parent.
class TfrmSelecionarCertificado : public QDialog {
public:
    explicit TfrmSelecionarCertificado(QWidget* Dono = nullptr);

    QTableWidget* StringGrid1;
    QPushButton *btnCancelar, *btnOK;

    // The grid emptied to its one empty row, the column widths 220, 250, 120, 80, 150 and 40 and the headers
    // "Num.Série", "Razão Social", "CNPJ", "Validade", "Certificadora", "Tipo"; then one row per certificate
    // with a CNPJ, in list order: serial number, name, CNPJ, expiry as DD/MM/YYYY, issuer and kind ("A1" or
    // "A3"). The first such certificate fills the empty row. The first row is made current.
    void Listar(const TListaCertificados& Certificados);
    // The text in column 0 of the current row; empty when there is none.
    std::string NumeroSerieAtual() const;
};

// The store's certificate choice as the signing facade asks for it (DefinirSeletorCertificado): the dialog
// "Selecione um Certificado" with "Selecione o Certificado que deseja utilizar:" above every certificate of the
// store and of the tokens (issued to, CNPJ, expiry, issuer, serial number, kind); the serial number of the one
// chosen, empty when cancelled or when the store is empty.
class TdlgSeletorCertificado : public QDialog {
public:
    TdlgSeletorCertificado(const TListaCertificados& Certificados, QWidget* Dono = nullptr);

    QLabel* lblInstrucao;
    QTableWidget* gradeCertificados;
    QPushButton *btnCancelar, *btnOK;

    std::string NumeroSerieEscolhido() const;
};

// Shows TdlgSeletorCertificado over the active window and returns its answer. Needs the QApplication.
std::string EscolherCertificadoQt(const TListaCertificados& Certificados);
