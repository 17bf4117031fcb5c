#include "app/base/NavegacaoEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"

namespace {

void Enter(Qt::Key Tecla = Qt::Key_Return) {
    QKeyEvent evento(QEvent::KeyPress, Tecla, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &evento);
}

// Enter moves the focus as Tab does, skipping hidden and disabled controls, wrapping at the end; on a button it
// moves too, without clicking.
TEST(NavegacaoEnter, AvancaOFocoSemAcionarBotoes) {
    GarantirAplicacaoJanelas();
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* a = new QLineEdit(&janela);
    auto* oculto = new QLineEdit(&janela);
    auto* desligado = new QLineEdit(&janela);
    auto* b = new QLineEdit(&janela);
    auto* botao = new QPushButton("Sair", &janela);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(oculto), static_cast<QWidget*>(desligado),
                       static_cast<QWidget*>(b), static_cast<QWidget*>(botao)})
        layout->addWidget(w);
    oculto->setVisible(false);
    desligado->setEnabled(false);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
    InstalarNavegacaoEnter(&janela);
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
    a->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), a);
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), b);
    Enter(Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), botao);
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(cliques, 0);
}

}  // namespace
