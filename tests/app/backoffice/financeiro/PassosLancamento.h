#pragma once

#include <functional>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/LANCA1.h"

// The clerk's steps in the finance entry window, with the mouse and the keyboard; the window shown and active.

// A click into "Forma de Pagamento", the text typed over what it holds, and a click on "Nº do Documento".
inline void TrocarForma(Tfrmlanca1& Janela, const std::string& Texto) {
    QLineEdit* caixa = Janela.cbFormaPag->lineEdit();
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_TRUE(caixa->hasFocus());
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    if (Texto.empty())
        QTest::keyClick(caixa, Qt::Key_Delete);
    else
        QTest::keyClicks(caixa, QString::fromStdString(Texto));
    QTest::mouseClick(Janela.edtDocumento, Qt::LeftButton);
    ASSERT_TRUE(Janela.edtDocumento->hasFocus());
}

// A click into "DataVencimento", the date typed over what it holds (none: nothing typed), and the focus taken away
// by Tab or by a click on the open instalments' grid.
inline void PassarPeloVencimento(Tfrmlanca1& Janela, const std::string& Data, bool ComTab) {
    QTest::mouseClick(Janela.edtVencimento, Qt::LeftButton);
    ASSERT_TRUE(Janela.edtVencimento->hasFocus());
    if (!Data.empty()) {
        QTest::keyClick(Janela.edtVencimento, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Janela.edtVencimento, QString::fromStdString(Data));
    }
    if (ComTab) {
        QTest::keyClick(Janela.edtVencimento, Qt::Key_Tab);
    } else {
        QTableView* grade = Janela.grdAbertas;
        const QModelIndex celula = grade->model()->index(0, 1);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                          celula.isValid() ? grade->visualRect(celula).center() : QPoint(10, 10));
    }
    EXPECT_FALSE(Janela.edtVencimento->hasFocus());
}

// In the settlement window "&Baixar Duplicatas" opened (Dialogo), a click on the first open instalment, then Passos.
inline void NaPrimeiraAberta(QWidget* Dialogo, const std::function<void(TFRMBAIXA&)>& Passos) {
    auto* baixa = dynamic_cast<TFRMBAIXA*>(Dialogo);
    ASSERT_NE(baixa, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(baixa));
    QTableView* grade = baixa->grdAbertas;
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grade->visualRect(grade->model()->index(0, 0)).center());
    Passos(*baixa);
}

// "&Baixar Duplicatas", a click on the first open instalment in the settlement window and its "&Baixar Duplicata",
// then the entry window in front again.
inline void BaixarAPrimeira(Tfrmlanca1& Janela) {
    bool baixou = false;
    NoDialogo([&](QWidget* Dialogo) {
        NaPrimeiraAberta(Dialogo, [&](TFRMBAIXA& Baixa) {
            QTest::mouseClick(Baixa.btnBaixar, Qt::LeftButton);
            baixou = !Baixa.isVisible();
            if (!baixou) Baixa.reject();
        });
    });
    QTest::mouseClick(Janela.btnBaixar, Qt::LeftButton);
    EXPECT_TRUE(baixou);
    // back to the front once the settlement window closes
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Janela; }));
}
