/*
 * Shows the dialogs with Qt and connects the fiscal components to them. Each dialog is built on
 * the stack, run modally with exec() and read after it closes, so a call blocks until the user
 * answers. LigarComponentesAJanela registers the hooks through which components reach the
 * prompter, the certificate choice, the print service and the main thread's queue;
 * DesligarComponentesDaJanela clears them.
 */
#include "app/base/PrompterQt.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/base/SelecionarCertificado.h"
#include "app/base/TextoQt.h"
#include "fiscal/dfe/ExibicaoMensagem.h"
#include "fiscal/dfe/FilaPrincipal.h"
#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"
#include "platform/report/printer/CaixaArquivo.h"
#include "platform/report/printer/ServicoImpressaoQt.h"
#include "platform/rtl/TextUtil.h"

namespace {

QString TituloAplicacao() {
    const QString nome = QGuiApplication::applicationDisplayName();
    return nome.isEmpty() ? QStringLiteral("TALVI") : nome;
}

// The button is added by hand, not as a standard one, so its text does not depend on Qt's
// translations. With no active window the box simply has no owner.
void MostrarCaixa(QMessageBox::Icon Icone, const std::string& Texto) {
    QMessageBox caixa(Icone, TituloAplicacao(), Q(Texto), QMessageBox::NoButton, QApplication::activeWindow());
    caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    caixa.exec();
}

}  // namespace

void TPrompterQt::Mensagem(const std::string& Texto) { MostrarCaixa(QMessageBox::Information, Texto); }

void TPrompterQt::Erro(const std::string& Texto) { MostrarCaixa(QMessageBox::Critical, Texto); }
void TPrompterQt::Bipe() { QApplication::beep(); }

bool TPrompterQt::Confirmar(const std::string& Texto) {
    QMessageBox caixa(QMessageBox::Question, TituloAplicacao(), Q(Texto), QMessageBox::NoButton,
                      QApplication::activeWindow());
    QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    // "Não" is the default, so pressing Enter at once declines.
    caixa.setDefaultButton(caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole));
    caixa.exec();
    // Closing the box without a click on "Sim" also gives false.
    return caixa.clickedButton() == sim;
}

// Botoes must not be empty, since back() is taken below. The index follows the order of Botoes,
// wherever the platform's style places the buttons: the second entry gives 1.
size_t TPrompterQt::Escolher(const std::string& Texto, const std::vector<std::string>& Botoes) {
    QMessageBox caixa(QMessageBox::Question, TituloAplicacao(), Q(Texto), QMessageBox::NoButton,
                      QApplication::activeWindow());
    std::vector<QPushButton*> botoes;
    for (const std::string& b : Botoes) botoes.push_back(caixa.addButton(Q(b), QMessageBox::ActionRole));
    // Qt cannot work out an escape button among several of the same action role, and without one
    // Escape and the window's close button do nothing.
    caixa.setEscapeButton(botoes.back());
    caixa.setDefaultButton(botoes.back());
    caixa.exec();
    const auto escolhido = std::find(botoes.begin(), botoes.end(), caixa.clickedButton());
    // If the clicked button is none of those added, the answer falls back to the last one, like a
    // closed box.
    return escolhido == botoes.end() ? botoes.size() - 1 : static_cast<size_t>(escolhido - botoes.begin());
}

std::optional<std::vector<size_t>> TPrompterQt::Marcar(const std::string& Texto,
                                                       const std::vector<std::string>& Opcoes) {
    QDialog caixa(QApplication::activeWindow());
    caixa.setWindowTitle(TituloAplicacao());
    // The layout and the widgets are children of caixa, which deletes them when it goes out of
    // scope; that is why nothing here frees them.
    auto* leiaute = new QVBoxLayout(&caixa);
    auto* rotulo = new QLabel(Q(Texto), &caixa);
    rotulo->setWordWrap(true);
    leiaute->addWidget(rotulo);
    std::vector<QCheckBox*> marcas;
    for (const std::string& o : Opcoes) {
        marcas.push_back(new QCheckBox(Q(o), &caixa));
        leiaute->addWidget(marcas.back());
    }
    auto* botoes = new QDialogButtonBox(&caixa);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // The button box only emits signals; without these two connections its buttons would not close
    // the dialog.
    QObject::connect(botoes, &QDialogButtonBox::accepted, &caixa, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &caixa, &QDialog::reject);
    leiaute->addWidget(botoes);
    // Closing the window counts as a rejection, the same as "Cancelar".
    if (caixa.exec() != QDialog::Accepted) return std::nullopt;
    // Ticking the first and third options gives {0, 2}. "OK" with nothing ticked gives an empty
    // list, which callers can tell apart from a cancel.
    std::vector<size_t> marcadas;
    for (size_t i = 0; i < marcas.size(); ++i)
        if (marcas[i]->isChecked()) marcadas.push_back(i);
    return marcadas;
}

namespace {

// Shared by the plain and the password box, which differ only in the echo mode and the initial
// text. "OK" on an empty field returns "", while a cancel returns nothing.
std::optional<std::string> CaixaDeTexto(const std::string& Titulo, const std::string& Rotulo,
                                        const std::string& Inicial, QLineEdit::EchoMode Eco) {
    QInputDialog caixa(QApplication::activeWindow());
    caixa.setWindowTitle(Q(Titulo));
    caixa.setLabelText(Q(Rotulo));
    caixa.setTextValue(Q(Inicial));
    caixa.setTextEchoMode(Eco);
    caixa.setOkButtonText(QStringLiteral("OK"));
    caixa.setCancelButtonText(QStringLiteral("Cancelar"));
    if (caixa.exec() != QDialog::Accepted) return std::nullopt;
    return caixa.textValue().toStdString();
}

}  // namespace

std::optional<std::string> TPrompterQt::PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                                       const std::string& Inicial) {
    return CaixaDeTexto(Titulo, Rotulo, Inicial, QLineEdit::Normal);
}

std::optional<std::string> TPrompterQt::PerguntarSenha(const std::string& Titulo, const std::string& Rotulo) {
    return CaixaDeTexto(Titulo, Rotulo, "", QLineEdit::Password);
}

std::optional<std::string> TPrompterQt::AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                                     const std::string& Filtro, const std::string& ExtensaoPadrao) {
    QFileDialog caixa(QApplication::activeWindow(), Q(Titulo), Q(Pasta), Q(FiltroQt(Filtro)));
    // Runs before the settings below, so they have the last word on file mode, suffix and button
    // texts.
    PrepararCaixaArquivo(caixa);
    caixa.setFileMode(QFileDialog::ExistingFile);
    caixa.setDefaultSuffix(Q(ExtensaoPadrao));
    caixa.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    caixa.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    // ExistingFile allows a single existing file, so the first entry is the whole selection.
    if (caixa.exec() != QDialog::Accepted || caixa.selectedFiles().isEmpty()) return std::nullopt;
    return caixa.selectedFiles().front().toStdString();
}

std::string FiltroQt(const std::string& Filtro) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (size_t barra; (barra = Filtro.find('|', inicio)) != std::string::npos; inicio = barra + 1)
        partes.push_back(Filtro.substr(inicio, barra - inicio));
    // The text after the last "|" has no bar to end it, so the loop leaves it out. An empty filter
    // yields one empty part here and an empty result.
    partes.push_back(Filtro.substr(inicio));
    std::string r;
    // A description left without a pattern at the end is dropped, as i + 1 must still be a valid
    // index.
    for (size_t i = 0; i + 1 < partes.size(); i += 2) {
        if (!r.empty()) r += ";;";
        // Qt separates the patterns inside the parentheses with blanks: "*.xml;*.pdf" becomes
        // "*.xml *.pdf".
        r += partes[i] + " (" + StringReplace(partes[i + 1], ";", " ") + ")";
    }
    return r;
}

// The message hook looks up Prompter() at each call, so a prompter replaced later is honoured. It
// captures the text by reference, which holds only because the worker waits for the dialog to
// close.
void LigarComponentesAJanela() {
    // A component working on a fiscal task's worker shows its message on the GUI thread, the worker waiting.
    DefinirExibidorMensagem(
        [](const std::string& Texto) { SincronizarPrincipal([&] { Prompter().Mensagem(Texto); }); });
    DefinirSeletorCertificado(EscolherCertificadoQt);
    RegistrarServicoImpressao(std::make_unique<TServicoImpressaoQt>());
    // Called on the queuing thread: a queued call on the application object runs the queue on the main thread.
    DefinirAvisoFilaPrincipal([] {
        // With no application object there is no event loop to wake, and the notice is dropped.
        // The queued connection makes the call return at once on the queuing thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { ProcessarFilaPrincipal(); }, Qt::QueuedConnection);
    });
}

// Undoes the four registrations one for one; a hook added to LigarComponentesAJanela needs its
// counterpart here.
void DesligarComponentesDaJanela() {
    DefinirExibidorMensagem({});
    DefinirSeletorCertificado({});
    RegistrarServicoImpressao(nullptr);
    DefinirAvisoFilaPrincipal({});
}
