#pragma once

#include <string>

#include <QPointer>
#include <QWidget>

#include "app/base/FinanceiroCTe.h"
#include "app/base/SeletoresCte.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TDataSet;
class Tfrmmodule;

// The instalment window "DUPLICATAS" of the CT-e record current in tblnota: the user fills up to four instalments
// (BOLETOk, VENCk, VALORk, bound through dtsnota) and turns them into the record's finance movement. Choosing a
// count in "Forma de Pag Pre Definida" stores a line still being typed in the CT-e's grid first (as leaving it does),
// then splits the total of the stored lines (the record's ValorTotalNOTA as that store derived it) into n values to
// the cent, due today + 30 x k days, and clears the slots above n: the count only fills slots, and is read nowhere
// else. "Total do CT-e" and "Soma das duplicatas" show the record's total and what the slots a store writes add up to
// (DuplicatasCTe.h); "Limpar tudo" clears all twelve fields; a double click on the
// first boleto fills slot 1 with the whole total, on the second and third only the boleto number. A small calculator
// gives today + "Dias" as a date that "Venc1" ... "Venc4" store into the slot. Every filler puts the record in edit
// mode; none posts it: the main window saves the record.
//
// Made at start-up and resident: closing hides it, and a close with something typed stores it and generates the
// finance entries as "Gerar Financeiro" does, a movement the finance desk deleted left deleted. With finance on, the
// button and the closing then tell the clerk once what the receivable says (ParcelasCTe.h): slots typed and not
// written, slots that do not add up to the CT-e's total, and the instalments the finance desk holds where it took them
// over. Handlers show their failures in the error box.
class Tfrmdupli : public QWidget {
public:
    Tfrmdupli(Tfrmmodule& Modulo, QWidget* Dono);
    ~Tfrmdupli() override;

    // The count chosen: the slots filled as the class comment says; any other text only puts the record in edit
    // mode.
    void EscolherParcelas();
    void LimparTudo();
    // A double click on boleto k (1 to 3).
    void PreencherBoleto(int K);
    // "Calc": "Resultado" = today + the whole number in "Dias", in the short date format.
    void Calcular();
    // "Venc1" ... "Venc4": the date of "Resultado" into VENCk.
    void CopiarVencimento(int K);
    // With Tipo.ini FINANCEIRO "NF", in one transaction: stores what was typed in the record (on one the server holds
    // authorized or being sent, slots that do not add up to its total go back, DescartarDuplicatasDoEnviadoCTe, and
    // the clerk is told), and writes the record's movement and open instalments from the slots (GravarParcelasCTe),
    // the movement's number stored in the record's movimento; the closing (not Avisar) only when something is typed.
    // The entries are written through datasets of their own: what the finance desk holds typed stays as typed, and its
    // views show what was stored where nothing is typed. A movement the finance desk deleted is made again by the
    // button alone (TExcluidoPeloFinanceiro). A failure rolls back, leaves the record as the window showed it before,
    // the typing pending, and is shown. A record the server holds as cancelled or denied gets nothing; Avisar (the
    // button, not the closing) tells why. Then what the slots and the desk's instalments say.
    void GerarFinanceiro(bool Avisar);

    QComboBox* cbForma;
    QLineEdit* edtBoleto[4];
    QLineEdit* edtVenc[4];
    QLineEdit* edtValor[4];
    QLineEdit *edtDias, *edtResultado, *edtTotalCTe, *edtSomaDuplicatas;
    QPushButton *btnLimpar, *btnGerar, *btnCalc, *btnVenc[4];

protected:
    void closeEvent(QCloseEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QWidget* MontarFaturas();
    QWidget* MontarCalculadora();
    TDataSet& Nota() const;
    TDataSet& EditarNota() const;
    // GerarFinanceiro's transaction, a movement the finance desk deleted as Excluido says: what it did not store of
    // the slots (DescartarDuplicatasDoEnviadoCTe) and what the generation refused to write, for the clerk.
    struct TGeracao {
        std::string Descartadas, Recusa;
        std::string Renumerado;  // the old number left unused by a change of "Numero CTE" stored with the slots
    };
    TGeracao Gravar(TExcluidoPeloFinanceiro Excluido);
    void MostrarSomas();

    Tfrmmodule& modulo_;
    int observador_ = 0;
};

// The window as the CT-e editor's instalments role: shows it, not modally.
class TJanelaDuplicatasRetaguarda : public TJanelaDuplicatas {
public:
    explicit TJanelaDuplicatasRetaguarda(Tfrmdupli* Janela) : janela_(Janela) {}
    void Mostrar(const TEdicaoCte& Edicao) override;

private:
    QPointer<Tfrmdupli> janela_;
};
