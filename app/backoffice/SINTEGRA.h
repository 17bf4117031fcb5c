#pragma once

#include <string>
#include <vector>

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TDataSet;
class TModeloDataSet;
class TRadioGroup;
class Tfrmcalculadora;
class Tfrmmodule;

// The SINTEGRA window "FRMSINTEGRA CTE v 1.6": the user picks a period and lists its rows of notassai through the
// data module's qnotassai, corrects and deletes rows and their invoice lines, writes the SINTEGRA file and the
// monthly CT-e report and opens the calculator. The grids and controls show the data module's sources: the company
// (DTSEMPRESA), the rows (dtsqnotassai), the lines (dtsqitensnotassai) and the SINTEGRA item list (DTSITENSSINTEGRA).
//
// A top-level window owned by the main window; it deletes itself when closed. The data module must outlive it.
// While one lives, qnotassai shows its rows in the order of the selection's ORDER BY: the module's own order of
// qnotassai is off, and comes back when the last of these windows goes; the selection itself stays. Dates are bound by
// their day and the company's name as a value. Enter moves the focus to the next control. The handlers show their
// failures in the error box; none escapes into the event loop.
class TFRMSINTEGRA : public QWidget {
public:
    TFRMSINTEGRA(Tfrmmodule& Modulo, QWidget* Dono);
    ~TFRMSINTEGRA() override;

    // "EXPORTAR": the company's SINTEGRA file of the period D1..D2 and the progress log of Memo1, in the
    // installation folder (SINTEGRAExportacao.cpp).
    void BitBtn2Click();
    // "OK": the period's rows, but those of the company's own name, by date of issue.
    void BitBtn1Click();
    // A choice in "Filtrar": the period's rows of that kind ("Saidas", "CT-e", "Entradas", "Todas", or all by
    // number for "Ordem crescente").
    void rd1Click();
    // "Gerar relatorio": "Relatorio CTE <month of Inicio> de 20<yy of Final>.txt" in the installation folder.
    void GerarRelatorio();
    // "Verificar notas Incorrets": every row of notassai without CNPJ or name is deleted, with a memo line each.
    void VerificarNotasIncorretas();
    // "Excluir apenas a NF": the current row of the selection, its lines kept.
    void ExcluirApenasNF();
    // "EXCLUIR NF ATUAL C/ ITENS": the current CT-e record of tblnota and its lines, in one transaction.
    void ExcluirNFComItens();
    // "EXCLUIR ITEM DA NF": the current line of tblitensnota.
    void ExcluirItemNF();
    // "Gravar dados": the edits of the current line and row stored, both read again.
    void GravarDados();
    // "Zerar Aliquotas": ICMS rate, value and base zeroed on the selection's rows and their lines, in one
    // transaction.
    void ZerarAliquotas();
    // "Limpar itens" and "Apagar Atual": every row, or the current row, of the SINTEGRA item list deleted.
    void LimparItens();
    void ApagarAtual();
    // "REGISTRO INEXISTENTE": why the validator may miss a type 50 record, in three messages.
    void RegistroInexistente();
    // "Fechar Arq Log": the file writers close their files themselves, so there is never one open here.
    void FecharArqLog();
    // "Calculadora": a new calculator, owned by this window's owner.
    Tfrmcalculadora* AbrirCalculadora();

    QLineEdit* DBEdit2;
    QTableView *DBGrid7, *DBGrid1, *DBGrid5, *DBGrid4;
    QDateEdit *D1, *D2;
    QPushButton *BitBtn1, *BitBtn2;
    TRadioGroup* rd1;
    QComboBox *ComboBox4, *ComboBox1, *ComboBox3;
    QPlainTextEdit* Memo1;
    QProgressBar* Gauge1;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    friend class TExportacaoSintegra;

    void Montar();
    QWidget* MontarPeriodo(QWidget* Pai);
    QWidget* MontarCabecalho(QWidget* Pai);
    QWidget* MontarGrades(QWidget* Pai);
    QWidget* MontarBotoes(QWidget* Pai);
    QPushButton* Botao(const char* Nome, const char* Texto, QWidget* Pai, void (TFRMSINTEGRA::*Acao)());
    // Runs a handler; a failure goes to the error box.
    void Executar(void (TFRMSINTEGRA::*Acao)());
    // qnotassai on the rows of the period D1..D2 that pass Condicao (an SQL condition with its values, or empty),
    // in the order of the column Ordem, opened at its first row.
    void SelecionarPeriodo(const std::string& Condicao, const std::vector<QVariant>& Valores, const char* Ordem);
    void ReligarGrades();
    void LinhaMemo(const std::string& Texto);

    TDataSet& Notas() const;
    TDataSet& DS(const char* Nome) const;

    Tfrmmodule& modulo_;
    TModeloDataSet *modeloNotas_, *modeloLinhas_, *modeloItens_;
};
