/*
 * Catches what escapes an event handler, so that one failed event does not end the program. notify
 * wraps Qt's delivery and sorts the exception by type; ordinary failures go to
 * RelatarFalhaDeJanela, which writes the log first and then shows the message, so a failing
 * message box still leaves a record.
 */
#include "app/base/AplicacaoProtegida.h"

#include <exception>

#include <QWidget>

#include "app/base/DigitadoGuardado.h"
#include "app/base/Prompter.h"
#include "platform/db/LinhaExcluida.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"

namespace {

constexpr const char* FalhaDesconhecida = "Falha inesperada: a operação foi interrompida.";
constexpr size_t TamanhoMaximoFalhas = 1u << 20;

// The class name of the window the object belongs to; the object's own when it is no widget.
std::string NomeDaJanela(const QObject* Destino) {
    // Climbs from the object to the nearest widget, since a timer or other helper is no widget but
    // often has one as its parent.
    for (const QObject* o = Destino; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<const QWidget*>(o)->window()->objectName().toStdString();
    return Destino ? Destino->objectName().toStdString() : std::string();
}

// A log that cannot be written must not hide the failure being reported.
void Registrar(const QObject* Destino, const std::string& Texto) {
    try {
        const TDateTime agora = Now();
        AcrescentarAoRegistro(ArquivoFalhasJanelas(),
                              DataCurtaSistema(agora) + " " +
                                  FormatarDataSistema(ConfiguracaoFormato().HoraLonga, agora) + " " +
                                  NomeDaJanela(Destino) + ": " + Texto,
                              TamanhoMaximoFalhas);
    } catch (const std::exception&) {
    }
}

}  // namespace

TAplicacaoProtegida::TAplicacaoProtegida(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacaoProtegida::notify(QObject* Destino, QEvent* Evento) {
    // The first matching handler wins, so the two special types must stay ahead of std::exception.
    try {
        return QApplication::notify(Destino, Evento);
    } catch (const EAbort&) {
    } catch (const ELinhaExcluida& e) {
        OferecerDigitado(e);
    } catch (const std::exception& e) {
        RelatarFalhaDeJanela(Destino, e.what());
    } catch (...) {
        RelatarFalhaDeJanela(Destino, FalhaDesconhecida);
    }
    // Reached only after a failure: the event is reported as handled.
    return true;
}

std::string ArquivoFalhasJanelas() { return PastaInstalacao() + "/falhas.log"; }

void RelatarFalhaDeJanela(const QObject* Destino, const std::string& Texto) {
    Registrar(Destino, Texto);
    // This runs inside notify's own handlers, so an exception from the message box would leave the
    // guard itself.
    try {
        Prompter().Erro(Texto);
    } catch (...) {
    }
}
