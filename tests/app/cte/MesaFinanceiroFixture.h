#pragma once

#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/backoffice/financeiro/LANCA1.h"
#include "app/cte/nota.h"

// Inline, kept out of the fixtures' library: only the tests that link the finance desk's window use it.

// "CONTROLE FINANCEIRO" opened from the main window Janela, as the clerk clicks it, on the movement Movimento of its
// record (the test fails when it opens on another), and "&Excluir" clicked; then the window is closed and Janela made
// the active window again.
inline void ExcluirMovimentoNaMesa(Tfrmnota& Janela, const std::string& Movimento) {
    auto* financeiro = Janela.findChild<QPushButton*>("btnFinanceiro");
    ASSERT_NE(financeiro, nullptr);
    financeiro->click();
    Tfrmlanca1* lanca = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = dynamic_cast<Tfrmlanca1*>(w); l && l->isVisible()) lanca = l;
    ASSERT_NE(lanca, nullptr);
    lanca->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == lanca; }));
    QTest::mouseClick(lanca->btnAtualizar, Qt::LeftButton);
    ASSERT_EQ(lanca->edtMovimento->text().toStdString(), Movimento);
    QTest::mouseClick(lanca->btnExcluir, Qt::LeftButton);
    lanca->close();
    Janela.activateWindow();
}
