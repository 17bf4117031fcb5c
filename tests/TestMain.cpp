/*
 * Initialises GoogleTest, then the fiscal system, before any test runs.
 */
#include <gtest/gtest.h>

#include "fiscal/startup/Inicializacao.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    InicializarSistemaFiscal();
    return RUN_ALL_TESTS();
}
