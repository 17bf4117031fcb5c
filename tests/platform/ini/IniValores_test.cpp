#include "platform/ini/IniValores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ini/IniFiles.h"
#include "platform/rtl/Excecoes.h"

namespace {

TMemIniFile IniCom(const std::string& Valor) {
    TMemIniFile Ini;
    Ini.WriteString("ide", "nNF", Valor);
    return Ini;
}

}  // namespace

TEST(IniValores, WholeNumbersWithinTheirRangeOrTheDefault) {
    struct Caso {
        const char* valor;
        TFaixaInteira faixa;
        int32_t esperado;
    } casos[] = {
        {"123", {}, 123},
        {" -5 ", {}, -5},
        {"0x1F", {}, 31},
        {"2147483647", {}, INT32_MAX},
        {"-2147483648", {}, INT32_MIN},
        {"999999999", {0, 999999999}, 999999999},
        {"", {0, 99}, 42},     // empty: the default
        {"abc", {0, 99}, 42},  // no whole number: the default
        {"1.5", {0, 99}, 42},  // nor this
        {"-", {0, 99}, 42},    // nor a sign alone
        {"12a", {0, 99}, 42},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(LerInteiroIni(IniCom(c.valor), "ide", "nNF", 42, c.faixa), c.esperado);
    }
    TMemIniFile Vazio;
    EXPECT_EQ(LerInteiroIni(Vazio, "ide", "nNF", 42), 42);
}

// Past its range a number never becomes 0, the default or a value with a sign in a key: it is refused by name.
TEST(IniValores, WholeNumbersPastTheirRangeAreRefusedWithTheirKey) {
    struct Caso {
        const char* valor;
        TFaixaInteira faixa;
        const char* mensagem;
    } casos[] = {
        {"2147483648",
         {},
         "O campo nNF da seção [ide] tem o valor 2147483648, fora do intervalo aceito "
         "(-2147483648 a 2147483647)."},
        {"-2147483649",
         {},
         "O campo nNF da seção [ide] tem o valor -2147483649, fora do intervalo aceito "
         "(-2147483648 a 2147483647)."},
        {"99999999999",
         {0, 999999999},
         "O campo nNF da seção [ide] tem o valor 99999999999, fora do intervalo "
         "aceito (0 a 999999999)."},
        {"-35", {0, 99}, "O campo nNF da seção [ide] tem o valor -35, fora do intervalo aceito (0 a 99)."},
        {"99999999999999999999999",
         {},
         "O campo nNF da seção [ide] tem o valor 99999999999999999999999, fora do intervalo aceito "
         "(-2147483648 a 2147483647)."},
        {"0x100000000",
         {},
         "O campo nNF da seção [ide] tem o valor 0x100000000, fora do intervalo aceito "
         "(-2147483648 a 2147483647)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        try {
            LerInteiroIni(IniCom(c.valor), "ide", "nNF", 0, c.faixa);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

TEST(IniValores, SixtyFourBitNumbers) {
    EXPECT_EQ(LerInt64Ini(IniCom("99999999999"), "ide", "nNF"), 99999999999);
    EXPECT_EQ(LerInt64Ini(IniCom("-9223372036854775808"), "ide", "nNF"), INT64_MIN);
    EXPECT_EQ(LerInt64Ini(IniCom("lote"), "ide", "nNF"), 0);
    EXPECT_THROW(LerInt64Ini(IniCom("9223372036854775808"), "ide", "nNF"), EConvertError);
}
