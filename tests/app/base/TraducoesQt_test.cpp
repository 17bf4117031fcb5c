#include "app/base/TraducoesQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"

namespace {

// The standard buttons and Qt's own dialogs speak Portuguese once the translations are in.
TEST(TraducoesQt, BotoesEDialogosDoQtEmPortugues) {
    GarantirAplicacaoJanelas();
    ASSERT_TRUE(InstalarTraducoesQt(*qApp));
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text(), "Salvar");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Procurar em:");
}

}  // namespace
