#pragma once

#include <exception>
#include <optional>
#include <string>

#include <QVariant>
#include <QWidget>

#include "app/base/SessaoFiscal.h"
#include "app/cte/correcao/CartaCorrecao.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TDataSet;
class TExecutorFiscal;

// The correction letter window "correcao": sends a correction letter (CC-e) for the current CT-e record of the
// session's data module through its CT-e component, prints it, and reprints a letter stored before.
//
// A top-level window owned by the session's window, which must outlive it; it deletes itself when closed. The memo
// DBMemo1 holds the letter's text, begun as the record's OPCIONAL when the window shows (the record keeps its own:
// the authorized document carries it), and the box DBEdit1 shows the record's OP2 through dtsnota. The status query on
// showing and the send run on the session's fiscal task runner: while a task runs, the buttons and boxes of every
// letter window are disabled with the main window's fiscal and record buttons (so that neither the record nor the
// component changes under it) and the window does not close. Handlers show their failures in the error box; none
// escapes into the event loop.
//
// The counter OP2 follows the letters the authority registered: after an accepted or duplicate reply it is raised at
// once on the server, under the record's lock, from the count the server holds (never lowered), and what the clerk
// typed into the record is posted; any other outcome puts back the value the window had before the send. The
// record's state is read again under its lock after the clerk's last answer, just before the send
// (ExigirCTeAutorizadoAoEnviar): a record cancelled meanwhile gets nothing sent. A letter registered whose
// count the database did not store (kept in the letter folder past the stored counter, or told to the clerk in this
// window) is counted at the next send from what was kept, and the clerk, told its number and protocol, chooses
// whether another letter goes.
class Tfrmcorrecao : public QWidget {
public:
    explicit Tfrmcorrecao(const TSessaoFiscal& Sessao);
    ~Tfrmcorrecao() override;

    // Shows the window and runs the showing steps: the component's save folder and list set up, the key asked
    // for when the record has none (no key: a message, and the window closes), the record's CT-e file loaded and
    // queried at the authority in the background.
    void Mostrar();

    // "Enviar Carta de Correcao": the send with the current group, field and value.
    void BitBtn6Click();
    // "Reimprimir carta enviada": prints a stored event file again and writes its PDF.
    void BitBtn7Click();
    // "Limpar Texto.": empties the memo.
    void BitBtn4Click();
    // The preset buttons, in the order of PresetsCarta(): group and field set, the value asked for, then the send.
    void PresetClick(int Indice);

    // Whether the query or a send is running; for callers that must wait, the main queue pumped until it ends.
    bool Ocupado() const;
    void AguardarTarefa();

    // The window's text fields: group, field and new value of the next letter, kept while the window is open.
    std::string VGRUPO, VCAmpo, vconteudo;

    QPlainTextEdit* DBMemo1;
    QLineEdit* DBEdit1;
    QPushButton *BitBtn6, *BitBtn7, *BitBtn4;
    QPushButton* Presets[4];
    QTabWidget* PageControl1;
    QPlainTextEdit *MemoResp, *memoRespWS;
    QPlainTextEdit* WBResposta;  // "XML Resposta": not filled by this window
    QPlainTextEdit* memoLog;
    QTreeWidget* trvwNFe;
    QPlainTextEdit* memoDados;

protected:
    void closeEvent(QCloseEvent* Evento) override;

private:
    void Montar();
    QWidget* MontarPresets(QWidget* Pai);
    QWidget* MontarRespostas(QWidget* Pai);
    void Executar(const char* Nome, void (Tfrmcorrecao::*Handler)());
    // The error box for a task's failure, named after the operation.
    static void MostrarFalha(const char* Nome, std::exception_ptr Erro);
    void FormShow();
    void LimparTexto();
    void EnviarCarta();
    // Asks the four values; false when a box was cancelled.
    bool PerguntarCorrecao(std::string& Item);
    // The worker's end of the send, on the GUI thread: the reply shown, then the letter accepted or withdrawn.
    void ConcluirEnvio(std::exception_ptr Erro);
    void AceitarCarta();
    void RetirarSequencia();
    // A letter registered and not yet followed by the clerk: counted on the server when it is not, then the clerk
    // asked whether another goes. False when the clerk declines; true, with nothing asked, when there is none.
    bool SeguirCartaRegistrada(const std::string& Chave, const std::string& PastaCartas);
    // Prints the queued letter and writes its PDF into the company's letter folder; with CopiaNumero a copy of
    // that PDF named after the record's CT-e number goes beside it.
    void ImprimirCarta(bool CopiaNumero);
    void Reimprimir();
    TDataSet& Nota() const;

    const TSessaoFiscal sessao_;
    TExecutorFiscal& executor_;
    // OP2 as it was before the running send raised it.
    QVariant op2Anterior_;
    // A letter the authority registered in this window whose count the database did not confirm.
    struct TCartaRegistrada {
        int Sequencia = 0;
        std::string Protocolo;
    };
    std::optional<TCartaRegistrada> cartaNaoGravada_;
};

// The preset buttons: caption, group, field, and the title and prompt of the value's input box.
struct TPresetCarta {
    const char* Botao;
    const char* Grupo;
    const char* Campo;
    const char* Titulo;
    const char* Rotulo;
};
inline constexpr TPresetCarta PresetsCarta[] = {
    {"Texto Livre", "Obscont", "xCampo", "Info Adicional:", "Informacao"},
    {"Motorista", "moto", "xNome", "Motorista:", "Nome"},
    {"QTE Volumes", "infUnidTransp", "qtdRat", "Quantidade correta:", "Volumes"},
    {"CPF Motorista", "moto", "CPF", "Motorista:", "Nome"},
};
