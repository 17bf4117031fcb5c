/*
 * Stacks a caption label above a given control in a borderless container, whose layout takes the
 * control over from its former parent.
 */
#include "app/base/ComTitulo.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* ComTitulo(const char* Titulo, QWidget* Controle, QWidget* Pai) {
    auto* caixa = new QWidget(Pai);
    auto* layout = new QVBoxLayout(caixa);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(new QLabel(QString::fromUtf8(Titulo), caixa));
    layout->addWidget(Controle);
    return caixa;
}
