#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "app/base/Agendador.h"

class QLineEdit;
class QModelIndex;
class QTableView;
class QTimer;
class QWidget;
class TPrompter;

// Support of the window tests: the QApplication under the offscreen platform with the Brazilian settings pinned
// (Qt's locale pt_BR, dd/MM/yyyy, decimal comma), a fake timer service, and grabbing widgets to PNG files.

void GarantirAplicacaoJanelas();
// The same as a member, for fixtures whose later members make widgets.
struct TAplicacaoJanelas {
    TAplicacaoJanelas() { GarantirAplicacaoJanelas(); }
};

// Timers on a fake clock: tasks run when the test advances the time past their moment, in moment order.
// Installs itself with DefinirAgendador while it lives.
class TAgendadorFalso : public TAgendador {
public:
    TAgendadorFalso();
    ~TAgendadorFalso() override;
    void Agendar(QObject* Contexto, int Milissegundos, std::function<void()> Tarefa) override;
    void Avancar(int Milissegundos);
    int Agora() const { return agora_; }
    size_t Pendentes() const { return tarefas_.size(); }

private:
    struct TTarefa {
        int Momento;
        QPointer<QObject> Contexto;
        std::function<void()> Tarefa;
    };
    std::vector<TTarefa> tarefas_;
    int agora_ = 0;
};

// Runs Acao on the modal dialog that the next event loop shows (a failure of the test when there is none).
void NoDialogo(std::function<void(QWidget*)> Acao);
// The program's own Qt dialogs shown for real while it lives: each modal box is closed by a timer of the event loop
// it runs, as soon as it shows (a message box by its first button, as a click on "OK"), and its text recorded. The
// prompter set before (Anterior, the Qt dialogs when null) comes back after.
class TCaixasReais {
public:
    explicit TCaixasReais(TPrompter* Anterior = nullptr);
    ~TCaixasReais();
    TCaixasReais(const TCaixasReais&) = delete;
    TCaixasReais& operator=(const TCaixasReais&) = delete;

    std::vector<std::string> Textos;
    // Runs as each box shows, before it is closed.
    std::function<void()> AoMostrar;

private:
    TPrompter* anterior_;
    std::unique_ptr<QTimer> timer_;
};

// Replaces what an edit, an editable list or a memo holds as typing does (select all, then the text as one key;
// into a memo, as inserted text), so that the control's own "edited" signals fire; it need not have the focus.
void Digitar(QWidget* Controle, const std::string& Texto);
// Texto over what the line edit holds, as a clerk brings a copied text: select all (Ctrl+A), then typed key by key when
// a keyboard types it (printable ASCII), else put on the clipboard and pasted (Ctrl+V), as a no-break space, a line
// break or a zero-width space copied from a web page or a PDF come. The box takes the focus, as a click gives it.
void DigitarOuColar(QLineEdit* Caixa, const std::string& Texto);
// Text typed into the editor of a grid's cell, then Enter, as a clerk confirms a cell.
void DigitarNaCelula(QTableView* Grade, const QModelIndex& Celula, const std::string& Texto);
// A click on the cell (which gives the grid the focus, as the window system does) and a double click open its editor,
// the text is typed into it over what it held, and the editor is left open, as a clerk who types and goes on without
// Enter. The grid must be shown in the active window.
void DigitarSemConfirmar(QTableView* Grade, const QModelIndex& Celula, const std::string& Texto);
// The focus leaves the control for another control of the window.
void SairDoControle(QWidget* Controle);

// The warnings Qt writes while it lives, kept instead of written.
class TAvisosQt {
public:
    TAvisosQt();
    ~TAvisosQt();
    TAvisosQt(const TAvisosQt&) = delete;
    TAvisosQt& operator=(const TAvisosQt&) = delete;
    // The warnings that hold Trecho.
    static int Contar(const std::string& Trecho);
};

// build/artefacts/app/, created.
std::string PastaArtefatosJanelas();
// Renders the widget into <PastaArtefatosJanelas>/<Nome>.png and returns the path.
std::string GravarImagem(QWidget* Widget, const std::string& Nome);

// The installation folder (TALVI_DIR) and the program's folder (TALVI_PROGRAM_DIR) pointed at fresh, empty
// folders of the running test while it lives; the previous values come back after.
class TEstacaoTeste {
public:
    TEstacaoTeste();
    ~TEstacaoTeste();
    TEstacaoTeste(const TEstacaoTeste&) = delete;
    TEstacaoTeste& operator=(const TEstacaoTeste&) = delete;

    const std::string& Instalacao() const { return instalacao_; }
    const std::string& Programa() const { return programa_; }
    const std::string& Base() const { return base_; }  // the test's folder, holding both

private:
    std::string base_, instalacao_, programa_;
    std::optional<std::string> talviDir_, programDir_;
};
