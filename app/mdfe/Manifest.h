#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "app/base/SessaoFiscal.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class TContextoTarefa;
class TDataSet;
class TExecutorFiscal;
class TListaArquivos;
class TModeloDataSet;
class TQuery;
class TRadioGroup;
struct TDataSource;
struct TLeituraResumos;
struct TMesaManifestacao;
namespace nfe {
class TROZuNFe;
}

// The recipient-manifestation window "TFRMMANIFEST": captures from the national NF-e distribution, by last NSU,
// the summaries of the NF-e addressed to the company, keeps the last NSU in empresa.Ultacesso, reloads the saved
// summaries into the table `manifestacao` (TBLMANIFEST) and filters and marks its rows.
//
// A modeless dialog owned by the main window, maximized, deleted when closed. It owns its NF-e component and its
// own fiscal task runner on its gauge: the distribution queries and the reading of the summary files run on the
// runner's worker, with the window's fiscal buttons disabled; every dataset and widget stays on the GUI thread, and
// the window stays responsive, so that unticking "Baixar ate Acabar" ends a running capture before its next query.
// While a task runs the window does not close. Handlers show their failures in the error box.
//
// Creating the window opens and sends nothing; showing it reads the company row and the summary list.
class TFRMMANIFEST : public QDialog {
public:
    TFRMMANIFEST(const TSessaoFiscal& Sessao, QWidget* Dono);
    ~TFRMMANIFEST() override;

    // The buttons' handlers.
    void FormShow();
    void CapturarNotas();       // "Capturar Notas Destinadas"
    void VerificarNotas();      // "verificar Notas no Sefaz"
    void ConsultaLivre();       // button "BitBtn15": the distribution query with prompts
    void RecarregarArquivos();  // "Recarregar Arquivos"
    void SairUltimoNsu();       // the focus leaves "Ultimo NSU VERIFICADO"
    void Exibir();              // "Exibir": the row filter
    void MarcarNotas();         // "Marcar Notas": every shown row marked or unmarked
    void CliqueGrade();         // a click on the grid: the row's key into Edit6
    void DuploCliqueGrade();    // a double click: the row's mark toggled
    void LimparTudo();          // "Limpar tudo"
    void CriarTabela();         // "criar tabela"

    // Writes the text to the reply file ("temp.xml" beside the program, UTF-8 with its declaration) and shows the
    // file in Navegador.
    void ExibirXML(const std::string& Texto, QPlainTextEdit* Navegador);

    // The component configured from the main window's settings: certificate (file, password and serial number),
    // trusted authorities, back-ends, schemas (SchemasNFe), and the emission form and environment of the window's
    // radio groups.
    void AplicarConfiguracao();
    // What the operations on the rows need of the company: its folder under the program's DOCS (ends in "/"), its
    // CNPJ digits and the IBGE code of its state.
    std::string PastaEmpresa() const;
    std::string CNPJ() const;
    int Codest() const;
    // The grid shows that data source (DTSMANIFEST, the table, or dtsqmanifest, the sorted listings).
    void MostrarNaGrade(TDataSource& Fonte);
    // Connects one of the buttons of the operations on the rows (btnProcessarAtual ... btnPorChave) to its
    // operation, run as the window's own handlers run: its failure is shown in the error box.
    void LigarOperacao(QPushButton* Botao, std::function<void()> Operacao);

    const TSessaoFiscal& Sessao() const { return sessao_; }
    nfe::TROZuNFe& ROZuNFe1() const;
    TExecutorFiscal& ExecutorFiscal() const { return *executor_; }
    TDataSet& TBLMANIFEST() const;
    TQuery& qmanifest() const;
    TDataSource& DTSMANIFEST() const;
    TDataSource& dtsqmanifest() const;

    // The component's save folder as it stood when the window was shown; the reload puts it back.
    std::string path;
    // The NSU the capture starts from.
    std::string ultNSU;

    QTabWidget* PageControl1;
    // Tab "Notas".
    QTableView* DBGrid1;
    TModeloDataSet* ModeloGrade;
    QLineEdit *Edit2, *Edit4;  // "Ultimo NSU VERIFICADO", "MaxNSU P/ consulta"
    QCheckBox* CheckBox2;      // "Baixar ate Acabar"
    TRadioGroup *rgFormaEmissao, *rgTipoAmb, *RadioGroup1, *RadioGroup2;
    QPushButton *btnCapturar, *btnVerificar, *btnRecarregar, *BitBtn15, *btnLimpar, *btnCriarTabela, *btnFechar;
    QProgressBar* ProgressBar1;
    QLabel *LB1, *Label10;
    // The operations on the rows (Manifest_operacoes.cpp).
    QComboBox* ComboBox1;  // "Selecione a Operação"
    QDateEdit *D1, *D2;    // "Inicial", "Final"
    QLineEdit *Edit5, *Edit6;
    QPushButton *btnProcessarAtual, *btnDownloadChave, *btnImprimirTodos, *btnImprimirPorNome, *btnPorNome, *btnPorData,
        *btnPorValor, *btnPorChave;
    // Tabs "Respostas", "XML Resposta", "Log", "Retorno", "Arquivos".
    QPlainTextEdit *MemoResp, *WBResposta, *memoLog, *memoRespWS;
    TListaArquivos *FileListBox1, *FILELISTULTNSU;

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;
    void reject() override;

private:
    void Montar();
    QWidget* MontarNotas(QWidget* Pai);
    QWidget* MontarOperacoes(QWidget* Pai);
    QWidget* MontarBotoes(QWidget* Pai);
    QWidget* MontarRespostas(QWidget* Pai);
    // The operations on the rows (ManifestOperacoes.h, ManifestRelatorio.h) on their buttons.
    void LigarOperacoes();
    TMesaManifestacao Mesa();
    QPushButton* Botao(const char* Nome, const char* Texto, void (TFRMMANIFEST::*Acao)(), QWidget* Pai);
    bool PodeFechar();

    TDataSet& Empresa() const;
    // Edit2's text into the company row's Ultacesso, when there is one.
    void GravarUltacesso();
    void Logar(const std::string& Linha);
    void Progresso(int Valor, bool ComTexto = false);
    // The last reply's NSUs into Edit2 and Edit4 (without their zeros) and Edit2 into Ultacesso.
    void MostrarNsus(const std::string& Ult, const std::string& Max);
    // Starts Trabalho on the runner; its failure is shown. Refused with a message while a task runs.
    void Iniciar(std::function<void(TContextoTarefa&)> Trabalho);
    // One pass after another of the capture, on the worker.
    void Capturar(TContextoTarefa& Contexto, int Codest, const std::string& Cnpj);
    // The reload's two halves: the files on the worker, then the table on the GUI thread.
    void Recarregar(TContextoTarefa& Contexto);
    void PrepararRecarga();
    void ReconstruirTabela(const TLeituraResumos& Leitura);
    void ListarArquivos();

    TSessaoFiscal sessao_;
    bool mostrada_ = false;
    std::string pastaEmpresa_;
    struct TComponentes;
    std::unique_ptr<TComponentes> componentes_;
    // Declared after the component, so that it goes first, waiting for its worker.
    std::unique_ptr<TExecutorFiscal> executor_;
};
