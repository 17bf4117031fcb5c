#include "app/base/JanelaPreparo.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"

namespace {

QWidget* Janela() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "JanelaPreparo" && w->isVisible()) return w;
    return nullptr;
}

// The window shows at once, says what it prepares in Portuguese, advances one step at a time and goes away.
TEST(JanelaPreparo, MostraCadaPassoESome) {
    GarantirAplicacaoJanelas();
    {
        TJanelaPreparo preparo(3);
        QWidget* janela = Janela();
        ASSERT_NE(janela, nullptr);
        const auto rotulos = janela->findChildren<QLabel*>();
        ASSERT_FALSE(rotulos.empty());
        EXPECT_EQ(rotulos[0]->text().toStdString(), "Preparando o banco de dados...");
        auto* barra = janela->findChild<QProgressBar*>();
        ASSERT_NE(barra, nullptr);
        preparo.Passo("Conectando ao servidor");
        EXPECT_EQ(janela->findChild<QLabel*>("passo")->text().toStdString(), "Conectando ao servidor");
        EXPECT_EQ(barra->value(), 1);
        preparo.Passo("Abrindo os registros de CT-e");
        preparo.Passo("Pronto");
        preparo.Passo("Pronto");  // never beyond the last step
        EXPECT_EQ(barra->value(), 3);
        GravarImagem(janela, "janela-preparo");
    }
    EXPECT_EQ(Janela(), nullptr);
}

}  // namespace
