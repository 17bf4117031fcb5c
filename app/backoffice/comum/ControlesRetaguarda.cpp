/*
 * Builds grids and titled frames with the look the back-office windows share, each owned by the
 * parent passed in.
 */
#include "app/backoffice/comum/ControlesRetaguarda.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

QTableView* Grade(const char* Nome, QWidget* Pai) {
    auto* grade = new QTableView(Pai);
    grade->setObjectName(Nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->setDefaultSectionSize(22);
    return grade;
}

QGroupBox* Grupo(const char* Titulo, QWidget* Conteudo, QWidget* Pai) {
    auto* grupo = new QGroupBox(QString::fromUtf8(Titulo), Pai);
    auto* layout = new QVBoxLayout(grupo);
    layout->setContentsMargins(4, 4, 4, 4);
    // From here on the frame owns Conteudo and deletes it along with itself.
    Conteudo->setParent(grupo);
    layout->addWidget(Conteudo);
    return grupo;
}
