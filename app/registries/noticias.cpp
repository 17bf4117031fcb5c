/*
 * Shows a fixed notice that the program was updated and waits for the user to acknowledge it. The
 * button's click stores the answer through GravarRegistro and then closes the window.
 */
#include "app/registries/noticias.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

#include "app/base/RegistroUsuario.h"
#include "platform/rtl/Excecoes.h"

// Without a frame the window has no title bar to close it by, so the button in the lower panel is
// its visible way out.
Tfrmnoticias::Tfrmnoticias(QWidget* Dono)
    : QWidget(Dono, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("Tfrmnoticias");
    setWindowTitle(QString::fromUtf8("Notícias"));
    setFixedSize(306, 205);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        "Noticias:\nSeu programa acaba de ser \nAtualizado com sucesso.\nClique em estou ciente para \nfechar.");

    auto* painel = new QWidget(this);
    painel->setObjectName("Panel1");
    painel->setFixedHeight(24);
    auto* botao = new QToolButton(painel);
    botao->setObjectName("SpeedButton1");
    botao->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    botao->setText("Estou Ciente");
    botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    botao->setAutoRaise(true);
    connect(botao, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(2, 0, 2, 0);
    linha->addWidget(botao);
    linha->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo1, 1);
    layout->addWidget(painel);
}

void Tfrmnoticias::SpeedButton1Click() {
    try {
        // The write comes before close(). An EInOutError is swallowed so that the notice still
        // closes when the answer cannot be stored.
        GravarRegistro(ChaveRegistroTalvi, "NOVAATU", "NAO");
    } catch (const EInOutError&) {
    }
    close();
}
