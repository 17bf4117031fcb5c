#pragma once

#include <string>

#include <QDialog>
#include <QPointer>

#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"

class QLineEdit;
class QPushButton;
class QTableView;

// The carrier window "frmregtransp": the registered carriers (qtransp), read again on showing (what the carriers
// window holds typed in them kept: TDataSet::AbrirOuReler) and filtered by name,
// CNPJ or state registration. A click on a carrier applies it by the mode motorista, which the caller sets before
// showing: empty, into the main window's current CT-e record, left in editing for the editor; "MDFE", into the
// current manifest's vehicle row, stored, and the mode becomes " " so that further clicks do nothing until a caller
// sets it again. The vehicle row first takes what the clerk typed into it; the carrier then gives the driver, and the
// plate, state and RNTRC only where the row has none. The plate goes as PlacaVeiculo.h normalises it; a carrier whose
// vehicle the documents cannot take is refused (ConferirVeiculoCopiado). Either closes the window. Made at start-up,
// owned by the main window, hidden when closed.
class Tfrmregtransp : public QDialog {
public:
    Tfrmregtransp(const TSessaoFiscal& Sessao, QWidget* Dono);

    void Escolher();   // a click on the grid
    void Cadastrar();  // "CADASTRAR TRANSPORTADORAS"

    std::string motorista;

    QLineEdit *edtNome, *edtCnpj, *edtInscEstadual;
    QTableView* DBGrid1;
    QPushButton* btnCadastrar;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Filtrar(const char* Sql, const QLineEdit* Caixa);
    void NoCte();
    void NoVeiculo();

    TSessaoFiscal sessao_;
};

// The CT-e editor's carrier role on that window: shown without blocking, the mode as the editor gives it.
class TSeletorTransportadorMdfe : public TSeletorTransportador {
public:
    explicit TSeletorTransportadorMdfe(Tfrmregtransp& Janela);
    void Mostrar(const TEdicaoCte& Edicao, const std::string& Motorista) override;

private:
    QPointer<Tfrmregtransp> janela_;
};
