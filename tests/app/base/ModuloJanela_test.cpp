#include "app/base/ModuloJanela.h"

#include <stdexcept>

#include <QWidget>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/dados/module.h"

namespace {

// A window finds the module of the nearest owner that has one, through any number of owners.
TEST(ModuloJanela, DoDonoMaisProximo) {
    GarantirAplicacaoJanelas();
    Tfrmmodule modulo, outro;
    QWidget principal;
    auto* janela = new QWidget(&principal, Qt::Window);
    auto* controle = new QWidget(janela);
    EXPECT_THROW(ModuloDaJanela(controle), std::runtime_error);
    LigarModuloJanela(principal, modulo);
    EXPECT_EQ(&ModuloDaJanela(controle), &modulo);
    EXPECT_EQ(&ModuloDaJanela(&principal), &modulo);
    LigarModuloJanela(*janela, outro);
    EXPECT_EQ(&ModuloDaJanela(controle), &outro);
    EXPECT_THROW(ModuloDaJanela(nullptr), std::runtime_error);
}

}  // namespace
