#include "platform/report/Medidas.h"

#include <gtest/gtest.h>

#include "print/FerramentasPdf.h"

TEST(Medidas, CortarTextoKeepsTheWholeCharactersThatFit) {
    GarantirAplicacaoQt();
    TFonte fonte;
    fonte.Nome = "Courier New";
    fonte.Altura = 10;
    const double caractere = LarguraTexto(fonte, "0");
    const struct {
        const char* Texto;
        double Caracteres;  // the width, in characters of the fixed-pitch font
        const char* Esperado;
    } casos[] = {
        {"Ação-Ação", 9, "Ação-Ação"},
        {"Ação-Ação", 20, "Ação-Ação"},
        {"Ação-Ação", 3.5, "Açã"},
        {"Ação-Ação", 2, "Aç"},
        {"Ação", 0.5, ""},
        {"", 3, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Texto) + " " + std::to_string(c.Caracteres));
        EXPECT_EQ(CortarTexto(fonte, c.Texto, c.Caracteres * caractere), c.Esperado);
    }
}
