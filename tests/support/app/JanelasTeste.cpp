/*
 * Gives window tests a Qt surrounding they can steer: one guarded application, a clock moved by
 * hand, dialogs that close themselves, private folders and simulated typing. Helpers that replace
 * something process-wide, such as the prompter, the scheduler, the environment variables or Qt's
 * message handler, do so in their constructors and let go of it in their destructors, so the
 * object's lifetime bounds the change. Typing goes through Qt events or the control's own editing
 * calls, so the control reacts as it does to a user.
 */
#include "app/JanelasTeste.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringDecoder>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "TestPaths.h"
#include "app/base/AplicacaoProtegida.h"
#include "app/base/Prompter.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace {

// Owns the application, guarded as the program's, and destroys it when the tests are over, before the process's
// static objects go: Qt's own statics would be gone by the time a static QApplication ran its destructor.
class TAmbienteAplicacao : public ::testing::Environment {
public:
    // Creates the application here and not in SetUp, so that it exists as soon as
    // GarantirAplicacaoJanelas returns.
    TAmbienteAplicacao() {
        // Static because QApplication keeps references to argc and argv for as long as it lives.
        static int argc = 1;
        static char nome[] = "talvi-testes";
        static char* argv[] = {nome, nullptr};
        // The embedded browser shares its drawing contexts, which must be asked for before the application exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        aplicacao_ = std::make_unique<TAplicacaoProtegida>(argc, argv);
    }
    void TearDown() override { aplicacao_.reset(); }

private:
    std::unique_ptr<TAplicacaoProtegida> aplicacao_;
};

}  // namespace

void GarantirAplicacaoJanelas() {
    // The format and the locale are set on every call, before the early return, so a later fixture
    // gets them back even if a test changed them.
    DefinirConfiguracaoFormato({});
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (QCoreApplication::instance()) return;
    // The last argument 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // GoogleTest takes ownership of the environment.
    ::testing::AddGlobalTestEnvironment(new TAmbienteAplicacao);
}

void NoDialogo(std::function<void(QWidget*)> Acao) {
    // The timer fires only once an event loop runs, so this must be called before the code that
    // opens the dialog and blocks in it. Acao is captured by copy because it runs after this
    // function has returned.
    QTimer::singleShot(0, [Acao] {
        QWidget* dialogo = QApplication::activeModalWidget();
        EXPECT_NE(dialogo, nullptr);
        if (dialogo) Acao(dialogo);
    });
}

TCaixasReais::TCaixasReais(TPrompter* Anterior) : anterior_(Anterior), timer_(std::make_unique<QTimer>()) {
    DefinirPrompter(nullptr);
    timer_->setInterval(10);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        QWidget* caixa = QApplication::activeModalWidget();
        if (caixa && AoMostrar) AoMostrar();
        // QMessageBox is itself a QDialog, so it is tried first; one without buttons falls to the
        // branch below, where its title is recorded and it is rejected.
        if (auto* mensagem = qobject_cast<QMessageBox*>(caixa); mensagem && !mensagem->buttons().isEmpty()) {
            Textos.push_back(mensagem->text().toStdString());
            mensagem->buttons().first()->click();
        } else if (auto* dialogo = qobject_cast<QDialog*>(caixa)) {
            Textos.push_back(dialogo->windowTitle().toStdString());
            dialogo->reject();
        }
    });
    timer_->start();
}

TCaixasReais::~TCaixasReais() { DefinirPrompter(anterior_); }

TAgendadorFalso::TAgendadorFalso() { DefinirAgendador(this); }
TAgendadorFalso::~TAgendadorFalso() { DefinirAgendador(nullptr); }

void TAgendadorFalso::Agendar(QObject* Contexto, int Milissegundos, std::function<void()> Tarefa) {
    // The delay counts from the fake time: 50 ms asked for at 100 falls due at 150.
    tarefas_.push_back({agora_ + Milissegundos, Contexto, std::move(Tarefa)});
}

void TAgendadorFalso::Avancar(int Milissegundos) {
    const int fim = agora_ + Milissegundos;
    // The earliest task is looked up again each turn, so tasks scheduled by a running task count
    // too. Advancing from 0 to 100, a task at 30 that asks for 50 more gets it at 80 in the same
    // call, while one due at 120 stays pending. Among equal moments min_element gives the first,
    // so they run in the order they were scheduled.
    for (;;) {
        auto proxima = std::min_element(tarefas_.begin(), tarefas_.end(),
                                        [](const TTarefa& a, const TTarefa& b) { return a.Momento < b.Momento; });
        if (proxima == tarefas_.end() || proxima->Momento > fim) break;
        // Taken out of the list before it runs, since the task may call Agendar, and growing the
        // vector would invalidate the iterator.
        TTarefa t = std::move(*proxima);
        tarefas_.erase(proxima);
        // The clock stands at the task's own moment while it runs, so that delays it asks for
        // count from there.
        agora_ = t.Momento;
        // The QPointer turns null when its object is destroyed, and the task is then dropped; a
        // task scheduled with a null context is dropped as well.
        if (t.Contexto) t.Tarefa();
    }
    agora_ = fim;
}

std::string PastaArtefatosJanelas() {
    std::filesystem::path pasta = std::filesystem::path(TALVI_BINARY_DIR) / "artefacts" / "app";
    std::filesystem::create_directories(pasta);
    return pasta.string();
}

std::string GravarImagem(QWidget* Widget, const std::string& Nome) {
    const std::string caminho = PastaArtefatosJanelas() + "/" + Nome + ".png";
    Widget->grab().save(QString::fromStdString(caminho));
    return caminho;
}

namespace {

// Keeps a variable that is not set apart from one set to an empty text, so that Restaurar can
// remove the first and write back the second.
std::optional<std::string> Ambiente(const char* Nome) {
    const char* v = std::getenv(Nome);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void Restaurar(const char* Nome, const std::optional<std::string>& Valor) {
    if (Valor)
        setenv(Nome, Valor->c_str(), 1);
    else
        unsetenv(Nome);
}

}  // namespace

// The initializers run in the order of the members' declaration: base_ comes before the folders
// built from it, and the old values are read before the body overwrites the variables.
TEstacaoTeste::TEstacaoTeste()
    : base_(PastaTemporariaTeste()),
      instalacao_(base_ + "/talvi"),
      programa_(base_ + "/programa"),
      talviDir_(Ambiente("TALVI_DIR")),
      programDir_(Ambiente("TALVI_PROGRAM_DIR")) {
    std::filesystem::create_directories(instalacao_);
    std::filesystem::create_directories(programa_);
    setenv("TALVI_DIR", instalacao_.c_str(), 1);
    setenv("TALVI_PROGRAM_DIR", programa_.c_str(), 1);
}

TEstacaoTeste::~TEstacaoTeste() {
    Restaurar("TALVI_DIR", talviDir_);
    Restaurar("TALVI_PROGRAM_DIR", programDir_);
}

void Digitar(QWidget* Controle, const std::string& Texto) {
    const QString texto = QString::fromStdString(Texto);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Controle)) {
        memo->selectAll();
        memo->insertPlainText(texto);  // line breaks included
        return;
    }
    // A list that is not editable has no line edit, so Controle becomes null and the assertion
    // below reports it.
    if (auto* lista = qobject_cast<QComboBox*>(Controle)) Controle = lista->lineEdit();
    ASSERT_NE(Controle, nullptr) << "no control to type into";
    if (auto* edit = qobject_cast<QLineEdit*>(Controle)) edit->selectAll();
    // A key without text would insert nothing and leave the old content, so the selection is
    // removed with Delete.
    if (texto.isEmpty()) {
        QKeyEvent apagar(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(Controle, &apagar);
        return;
    }
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto);
    QApplication::sendEvent(Controle, &tecla);
}

void DigitarOuColar(QLineEdit* Caixa, const std::string& Texto) {
    ASSERT_NE(Caixa, nullptr) << "no box to type into";
    Caixa->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Caixa, Qt::Key_A, Qt::ControlModifier);
    // The test goes byte by byte: each byte of a UTF-8 character such as "ç" lies outside the
    // range from space to "~", whether char is signed or not, so one such character sends the
    // whole text through the clipboard.
    const bool digitavel = std::all_of(Texto.begin(), Texto.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (Texto.empty()) {
        QTest::keyClick(Caixa, Qt::Key_Delete);
    } else if (digitavel) {
        QTest::keyClicks(Caixa, QString::fromStdString(Texto));
    } else {
        // A byte-order mark at the start stays the character a copy carries (QString::fromUtf8 would drop it).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QGuiApplication::clipboard()->setText(utf8(Texto));
        QTest::keyClick(Caixa, Qt::Key_V, Qt::ControlModifier);
    }
}

void DigitarNaCelula(QTableView* Grade, const QModelIndex& Celula, const std::string& Texto) {
    Grade->setCurrentIndex(Celula);
    Grade->edit(Celula);
    // For a cell being edited, indexWidget returns its open editor.
    QWidget* editor = Grade->indexWidget(Celula);
    ASSERT_NE(editor, nullptr) << "no editor on the cell";
    Digitar(editor, Texto);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
}

void DigitarSemConfirmar(QTableView* Grade, const QModelIndex& Celula, const std::string& Texto) {
    // Scrolled into view first, because the centre below is taken from the cell's visible
    // rectangle, in the coordinates of the viewport that receives the mouse events.
    Grade->scrollTo(Celula);
    const QPointF centro = QRectF(Grade->visualRect(Celula)).center();
    QWidget* area = Grade->viewport();
    const auto mouse = [&](QEvent::Type Tipo, Qt::MouseButtons Botoes) {
        QMouseEvent evento(Tipo, centro, area->mapToGlobal(centro), Qt::LeftButton, Botoes, Qt::NoModifier);
        QApplication::sendEvent(area, &evento);
    };
    Grade->setFocus(Qt::MouseFocusReason);
    // The order in which Qt delivers a double click: the second press arrives as
    // MouseButtonDblClick. A release carries no held button, since the button is already up.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    QWidget* editor = Grade->indexWidget(Celula);
    ASSERT_NE(editor, nullptr) << "no editor on the cell";
    Digitar(editor, Texto);
}

namespace {

// Kept outside the class because Qt takes a plain function as handler, which cannot carry an
// object. TAvisosQt objects therefore share one list and one previous handler and must not
// overlap: a second would clear the first one's warnings and save GuardarAvisoQt itself as the
// handler to restore.
std::vector<std::string> avisosQt;
QtMessageHandler anteriorAvisosQt = nullptr;

void GuardarAvisoQt(QtMsgType Tipo, const QMessageLogContext&, const QString& Texto) {
    // Messages of other kinds are neither kept nor passed to the previous handler.
    if (Tipo == QtWarningMsg) avisosQt.push_back(Texto.toStdString());
}

}  // namespace

TAvisosQt::TAvisosQt() {
    avisosQt.clear();
    anteriorAvisosQt = qInstallMessageHandler(&GuardarAvisoQt);
}

TAvisosQt::~TAvisosQt() { qInstallMessageHandler(anteriorAvisosQt); }

int TAvisosQt::Contar(const std::string& Trecho) {
    return static_cast<int>(std::count_if(avisosQt.begin(), avisosQt.end(),
                                          [&](const std::string& a) { return a.find(Trecho) != std::string::npos; }));
}

void SairDoControle(QWidget* Controle) {
    // Only the event is delivered: the control runs its focus-out handling, but the application's
    // focus widget does not change.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Controle, &saida);
}
