#include "app/base/JanelaNaFrente.h"

#include <QDialog>
#include <QTableView>
#include <QWidget>

#include "app/base/GradeDados.h"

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
    // The picker's grids may have been measured on a blank row the registry began in a dataset they share.
    for (QTableView* grade : Seletor->window()->findChildren<QTableView*>()) AjustarColunas(grade);
    Seletor->window()->raise();
    Seletor->window()->activateWindow();
}
