/*
 * Checks text measuring and the cutting and wrapping built on it. Expected widths are multiples of
 * a width measured in the same test, so no font's absolute metrics are written down. Both tests
 * need the Qt application before the first measurement.
 */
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
        // The limits are in characters, not bytes: at width 2 the result Aç is three bytes of
        // UTF-8, and at 3.5 the half character is dropped, leaving Açã. An exact fit, such as 9
        // for nine characters, is kept whole.
        EXPECT_EQ(CortarTexto(fonte, c.Texto, c.Caracteres * caractere), c.Esperado);
    }
}

TEST(Medidas, WidthsKeptBetweenCallsFollowEachFontAndStyle) {
    GarantirAplicacaoQt();
    TFonte regular;
    regular.Nome = "Arial";
    regular.Altura = 12;
    TFonte negrito = regular, maior = regular, outraFamilia = regular;
    negrito.Negrito = true;
    maior.Altura = 24;
    outraFamilia.Nome = "Courier New";
    const std::string texto = "DOCUMENTOS ORIGINÁRIOS";
    const double largura = LarguraTexto(regular, texto);
    EXPECT_EQ(LarguraTexto(regular, texto), largura);
    EXPECT_GT(LarguraTexto(negrito, texto), largura);
    EXPECT_NEAR(LarguraTexto(maior, texto), 2 * largura, 0.05 * largura);
    EXPECT_NE(LarguraTexto(outraFamilia, texto), largura);
    // Measured again after the other fonts, to show that their widths did not replace the one kept
    // for this font.
    EXPECT_EQ(LarguraTexto(regular, texto), largura);
    // One and a half widths hold one copy of the text but not the next word as well, so the break
    // falls between the copies.
    EXPECT_EQ(QuebrarLinhas(regular, texto + " " + texto, largura * 1.5), (std::vector<std::string>{texto, texto}));
}
