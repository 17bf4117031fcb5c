#pragma once

#include <functional>
#include <memory>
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
namespace cte {
class TROZuCTe;
struct TCTe;
}  // namespace cte
namespace nfe {
class TNFe;
}

// The SINTEGRA window "FRMSINTEGRA CTE v 1.6": the user picks a period and lists its rows of notassai through the
// data module's qnotassai, corrects and deletes rows and their invoice lines, writes the SINTEGRA file and the
// monthly CT-e report and opens the calculator. The grids and controls show the data module's sources: the company
// (DTSEMPRESA), the rows (dtsqnotassai), the lines (dtsqitensnotassai) and the SINTEGRA item list (DTSITENSSINTEGRA).
//
// A top-level window owned by the main window; it deletes itself when closed. The data module must outlive it.
// While one lives, qnotassai shows its rows in the order of the selection's ORDER BY: the module's own order of
// qnotassai is off, and comes back when the last of these windows goes; the selection itself stays. Dates are bound by
// their day and the company's name as a value. Enter moves the focus to the next control. The handlers show their
// failures in the error box; none escapes into the event loop. What was typed into the grids and not stored (an open
// cell editor's text too) is asked about before the window closes, at a company change and at the program's end
// (EdicoesPendentes.h).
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

    // The XML imports, each of one file chosen by the user and stored in one transaction: a failure rolls every
    // table back, reads the datasets again and shows the error. tblnota is left on the new row, in editing.
    // "CT-eletronico": a CT-e bought from another carrier, as an entry row (Entrada "C") with its carrier in transp
    // (SINTEGRAImportacaoCTe.cpp).
    void BitBtn42Click();
    // "Carregar xml saidas" and "Carregar XML de NF Ent": an NF-e the company issued, or one it received, with its
    // lines, its party and, for a received one, its products (SINTEGRAImportacaoNFe.cpp and
    // SINTEGRAImportacaoEntrada.cpp). The file's first NF-e is read into the main window's NF-e list.
    void BitBtn45Click();
    void BitBtn26Click();
    // The window's CT-e component, which reads the CT-e files and makes the import's pauses.
    cte::TROZuCTe& ROZuCTe1() const { return *cte_; }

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
    // Asks about the typing first; "Não fechar" keeps the window open.
    void closeEvent(QCloseEvent* Evento) override;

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
    // The tax regime of the issuers of imported documents ("SN" for Simples Nacional), asked once and kept in
    // capitals while the window lives.
    std::string Regime();
    // The regime of a CT-e's issuer: its type in auxemp, else Regime() once its rows are listed in query2 and the
    // CT-e component has paused.
    std::string RegimeDoEmitente(const std::string& Emitente);
    // query2 on the rows of that name, then the CT-e component's pause of three seconds.
    void ListarEmitente(const std::string& Nome);
    void RegistrarTransportador(const cte::TCTe& CTe);
    // The first NF-e of the file chosen with that dialog filter, read into the main window's NF-e list
    // (LerNFeImportada); null when cancelled.
    const nfe::TNFe* CarregarNFe(const std::string& Filtro);
    // Runs an import's writing in one transaction of the company connection; on failure the datasets drop their
    // changes and read their tables again before the error passes on.
    void EmTransacaoImportacao(const std::function<void()>& Passos);

    TDataSet& Notas() const;
    TDataSet& DS(const char* Nome) const;
    // The datasets its grids type into: the rows, their lines and the item list.
    std::vector<TDataSet*> DataSetsEditados() const;

    Tfrmmodule& modulo_;
    TModeloDataSet *modeloNotas_, *modeloLinhas_, *modeloItens_;
    std::unique_ptr<cte::TROZuCTe> cte_;
    std::string regime_;
};
