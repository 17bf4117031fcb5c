#pragma once

#include <string>

#include <QApplication>

// The program's application object, the event loop's last guard: a failure that a window's handler lets escape
// (a click, a key, a timer, a queued call, in the main loop or in a dialog's own) ends that handler only. It is
// written to the failures log and shown in the error box in its own words, and the program goes on with every
// window as it was. A step the user called off (EAbort) ends without a message. A save refused because its record was
// deleted at another station is not logged: its sentence is shown with the choice of what was typed (OferecerDigitado).
class TAplicacaoProtegida : public QApplication {
public:
    TAplicacaoProtegida(int& argc, char** argv);
    bool notify(QObject* Destino, QEvent* Evento) override;
};

// The failures log: "falhas.log" in the installation folder, readable by its owner only, one line a failure: the
// short date, the long time, the window (its class name) and the failure's text, its line breaks written as "\r"
// and "\n". Past 1 MB the oldest lines go (AcrescentarAoRegistro).
std::string ArquivoFalhasJanelas();

// What the guard does with a failure that escaped a handler of Destino's window: logged, then shown.
void RelatarFalhaDeJanela(const QObject* Destino, const std::string& Texto);
