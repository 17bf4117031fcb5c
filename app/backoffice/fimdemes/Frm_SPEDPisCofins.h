#pragma once

#include <string>
#include <vector>

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class Tfrmmodule;
enum class TCapturaFimDeMes;
struct TDocumentoFimDeMes;

// The month-end window "Relatorios": for the period of dini and dfim (whole days, both included) it copies the
// XML or the PDF files of the company's CT-e and MDF-e into <company>/<year>/<month> (ArquivosFimDeMes.h), lists
// the files found in ListBox1, says in lblResultado how many were copied and how many copies failed, and opens
// the month folder in the desktop's file manager (AbrirEndereco). The period's documents are read on the main
// thread; the copy runs in the background behind a modal progress window.
//
// A top-level window owned by Dono; it deletes itself when closed and maximizes itself when shown. The data
// module must outlive it. The handlers show their failures in the error box.
class TFrmSPEDPisCofins : public QWidget {
public:
    TFrmSPEDPisCofins(Tfrmmodule& Modulo, QWidget* Dono);

    void Confirmar();     // "Confirma": the year and the month of dini into the boxes
    void CapturarCtes();  // "CAPTURAR CTES"
    void CapturarPdfs();  // "CAPTURAR PDFS"

    QDateEdit *dini, *dfim;
    QComboBox* ComboBox20;  // year
    QComboBox* ComboBox10;  // month
    QListWidget* ListBox1;
    QLabel* lblResultado;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    QWidget* MontarAba(QWidget* Pai);
    void Capturar(TCapturaFimDeMes Captura);
    // Number and key of the rows of the period, from a statement with the period's two bounds.
    std::vector<TDocumentoFimDeMes> Documentos(const std::string& Sql);

    Tfrmmodule& modulo_;
};
