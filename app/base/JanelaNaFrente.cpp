#include "app/base/JanelaNaFrente.h"

#include <QWidget>

void MostrarNaFrente(QWidget* Janela) {
    Janela->show();
    Janela->raise();
    Janela->activateWindow();
}
