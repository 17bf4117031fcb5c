#include "app/base/JanelaNaFrente.h"

#include <QDialog>
#include <QWidget>

void MostrarNaFrente(QWidget* Janela) {
    Janela->show();
    Janela->raise();
    Janela->activateWindow();
}

// A window shown without modality while a modal one is up stays blocked by it; a modal dialog shown after it is
// above it and takes input.
void MostrarCadastroSobre(QWidget* Janela, QWidget* Seletor, const std::function<void()>& Relistar) {
    auto* dialogo = qobject_cast<QDialog*>(Janela);
    if (!dialogo) return MostrarNaFrente(Janela);
    if (dialogo->isVisible()) dialogo->hide();
    dialogo->exec();
    Relistar();
    Seletor->window()->raise();
    Seletor->window()->activateWindow();
}
