/*
 * Builds a parentless window with a text line and a progress bar, and paints it by pumping the
 * event queue by hand, because the work between steps holds the thread.
 */
#include "app/base/JanelaPreparo.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

TJanelaPreparo::TJanelaPreparo(int Passos) : janela_(std::make_unique<QWidget>(nullptr, Qt::Dialog)) {
    janela_->setObjectName("JanelaPreparo");
    janela_->setWindowTitle("TALVI");
    auto* layout = new QVBoxLayout(janela_.get());
    layout->addWidget(new QLabel("Preparando o banco de dados...", janela_.get()));
    passo_ = new QLabel(janela_.get());
    passo_->setObjectName("passo");
    layout->addWidget(passo_);
    barra_ = new QProgressBar(janela_.get());
    barra_->setRange(0, Passos);
    barra_->setValue(0);
    layout->addWidget(barra_);
    janela_->setMinimumWidth(360);
    janela_->show();
    // Lets the window appear before the first step's work starts.
    QCoreApplication::processEvents();
}

// Defined here, where QWidget is a complete type, as the unique_ptr needs to delete it.
TJanelaPreparo::~TJanelaPreparo() = default;

void TJanelaPreparo::Passo(const std::string& Texto) {
    passo_->setText(QString::fromStdString(Texto));
    // A step counts as it begins, and calls beyond Passos leave the bar full: with 3 steps it goes
    // 1, 2, 3, 3.
    barra_->setValue(std::min(barra_->value() + 1, barra_->maximum()));
    // Clicks and keys stay queued, so no user action runs in the middle of the preparation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
