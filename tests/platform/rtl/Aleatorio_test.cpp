#include "platform/rtl/Aleatorio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FonteAleatoriaFixa.h"

TEST(Aleatorio, APinnedSourceGivesItsValuesAndBytesInOrder) {
    TFonteAleatoriaFixa fonte({0x04030201, 0x08070605, 7, 0xAABBCCDD, 0x11223344});
    // Bytes are taken least significant first; a partial value's remaining bytes are dropped.
    unsigned char bytes[6];
    PreencherAleatorio(bytes, sizeof bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), sizeof bytes), "\x01\x02\x03\x04\x05\x06");
    EXPECT_EQ(ValorAleatorio(), 7u);
    // A value that would bias the remainder is drawn again.
    EXPECT_EQ(AleatorioAbaixoDe(0xAABBCCDD), 0x11223344u);
    EXPECT_EQ(fonte.Restantes(), 0u);
}

TEST(Aleatorio, BelowALimitStaysBelowIt) {
    struct {
        uint32_t limite, sorteado, esperado;
    } casos[] = {
        {10, 0, 0}, {10, 9, 9}, {10, 1234567, 7}, {1, UINT32_MAX - 1, 0}, {99999999, 99999999, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.limite);
        TFonteAleatoriaFixa fonte({c.sorteado});
        EXPECT_EQ(AleatorioAbaixoDe(c.limite), c.esperado);
    }
}

TEST(Aleatorio, WithoutAPinTheCryptographicGeneratorAnswers) {
    { TFonteAleatoriaFixa fonte({1}); }
    // Sixteen bytes drawn ten times never repeat: the generator is back and is not a fixed sequence.
    std::set<std::string> vistos;
    for (int i = 0; i < 10; ++i) {
        std::string bytes(16, '\0');
        PreencherAleatorio(bytes.data(), bytes.size());
        vistos.insert(bytes);
    }
    EXPECT_EQ(vistos.size(), 10u);
}
