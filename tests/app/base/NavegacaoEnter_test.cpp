#include "app/base/NavegacaoEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"

namespace {

void Enter(Qt::Key Tecla = Qt::Key_Return) {
    QKeyEvent evento(QEvent::KeyPress, Tecla, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &evento);
}

void Mostrar(QWidget& Janela, QWidget* Foco) {
    Janela.show();
    Janela.activateWindow();
    QApplication::processEvents();
    Foco->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Foco);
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
    (new TNavegacaoEnter(&janela))->Instalar(&janela);
    ASSERT_NO_FATAL_FAILURE(Mostrar(janela, a));
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), b);
    Enter(Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), botao);
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(cliques, 0);
}

// Installed on a part of the window only: outside it a memo keeps Enter for a new line, and an edit, which
// leaves the key unhandled, still moves on.
TEST(NavegacaoEnter, ForaDaParteInstaladaSoOEnterNaoTratado) {
    GarantirAplicacaoJanelas();
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* parte = new QWidget(&janela);
    auto* colunaParte = new QVBoxLayout(parte);
    auto* a = new QLineEdit(parte);
    colunaParte->addWidget(a);
    auto* memo = new QPlainTextEdit(&janela);
    auto* c = new QLineEdit(&janela);
    for (QWidget* w : {parte, static_cast<QWidget*>(memo), static_cast<QWidget*>(c)}) layout->addWidget(w);
    (new TNavegacaoEnter(&janela))->Instalar(parte);
    ASSERT_NO_FATAL_FAILURE(Mostrar(janela, a));
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), memo);
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->blockCount(), 2);
    c->setFocus();
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), a);
}

// With the option on, a "." typed into a control it is installed on arrives as ","; off, or outside them, as ".".
TEST(NavegacaoEnter, PontoViraVirgulaSoComAOpcao) {
    GarantirAplicacaoJanelas();
    const struct {
        bool Trocar;
        bool Instalado;
        const char* Esperado;
    } casos[] = {{true, true, "1,5"}, {false, true, "1.5"}, {true, false, "1.5"}};
    for (const auto& c : casos) {
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* edit = new QLineEdit(&janela);
        layout->addWidget(edit);
        auto* navegacao = new TNavegacaoEnter(&janela);
        navegacao->TrocarPontoPorVirgula(c.Trocar);
        if (c.Instalado) navegacao->Instalar(edit);
        for (const char* tecla : {"1", ".", "5"}) {
            QKeyEvent evento(QEvent::KeyPress, tecla[0] == '.' ? Qt::Key_Period : Qt::Key_1, Qt::NoModifier, tecla);
            QApplication::sendEvent(edit, &evento);
        }
        EXPECT_EQ(edit->text().toStdString(), c.Esperado);
    }
}

}  // namespace
