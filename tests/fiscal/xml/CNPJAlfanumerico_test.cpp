#include "fiscal/xml/CNPJAlfanumerico.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/xml/pcnGerador.h"

namespace cnpjalfanumerico_test {

TEST(CNPJAlfanumerico, ChecksTheLettersInBothDigits) {
    struct {
        const char* cnpj;
        bool forma, valido;
    } casos[] = {
        {"12ABC34501DE35", true, true},
        {"ABCDEFGHIJKL80", true, true},
        {"12ABC34501DE36", true, false},   // second check digit
        {"12ABC34501DE3", false, false},   // 13 characters
        {"12abc34501de35", false, false},  // small letters are no CNPJ's
        {"12ABC34501DEX5", false, false},  // a letter among the check digits
        {"12#BC34501DE35", false, false},
        {"12345678000195", false, false},  // digits only: the numeric rule's
        {"", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormaCNPJAlfanumerico(c.cnpj), c.forma) << c.cnpj;
        EXPECT_EQ(CNPJAlfanumericoValido(c.cnpj), c.valido) << c.cnpj;
    }
    EXPECT_EQ(DigitoAlfanumerico("12ABC34501DE"), '3');
    EXPECT_EQ(DigitoAlfanumerico(""), '0');
    EXPECT_EQ(CaracteresDaChave("MDFe 3526-12ab.CD"), "352612CD");
    EXPECT_EQ(CaracteresDaChave("MDFe"), "");
}

// Cleaned for keeping: an alphanumeric CNPJ keeps its fourteen characters in capitals, with or without its mask;
// any other number keeps its digits, as before alphanumeric CNPJs.
TEST(CNPJAlfanumerico, CleanedKeepsTheLettersOfAnAlphanumericCNPJ) {
    struct {
        const char *digitado, *limpo;
    } casos[] = {
        {"12ABC34501DE35", "12ABC34501DE35"},
        {"12.ABC.345/01DE-35", "12ABC34501DE35"},
        {" 12.abc.345/01de-35 ", "12ABC34501DE35"},
        {"12AAA34501FA35", "12AAA34501FA35"},
        {"ABC12345678923", "ABC12345678923"},
        {"12ABC34501DE36", "12ABC34501DE36"},  // wrong check digits: kept, for the check to refuse
        {"12.345.678/0001-95", "12345678000195"},
        {"123.456.789-09", "12345678909"},
        {"CNPJ: 12.345.678/0001-95", "12345678000195"},
        {"12ABC34501DE3", "12345013"},  // no alphanumeric CNPJ: its digits
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(CNPJCPFLimpo(c.digitado), c.limpo) << c.digitado;
}

// In a layout that admits alphanumeric CNPJs a CNPJ with letters is kept as given and checked by its rule; any
// other number is written as the writer's own members write it.
TEST(CNPJAlfanumerico, WrittenAsGivenWhereTheLayoutAdmitsIt) {
    const std::string invalido = "TAG: ID:#1/CNPJ(CNPJ) - Conteúdo inválido.";
    struct {
        const char* numero;
        bool obrigatorio;
        const char* esperado;
        std::vector<std::string> alertas;
    } casos[] = {
        {"12.ABC.345/01DE-35", true, "<CNPJ>12ABC34501DE35</CNPJ>", {}},
        {"12ABC34501DE36", false, "<CNPJ>12ABC34501DE36</CNPJ>", {invalido}},
        {"12abc34501de35", true, "<CNPJ>12abc34501de35</CNPJ>", {invalido}},
        {"12ABC34501DE3512",
         true,
         "<CNPJ>12ABC34501DE3512</CNPJ>",
         {"TAG: ID:#1/CNPJ(CNPJ) - Tamanho maior que o máximo permitido [12ABC34501DE3512].", invalido}},
        {"12.345.678/0001-95", true, "<CNPJ>12345678000195</CNPJ>", {}},
        {"123.456.789-09", true, "<CPF>12345678909</CPF>", {}},
        {"", false, "", {}},
    };
    for (const auto& c : casos) {
        TGerador g;
        wCampoCNPJCPFAlfanumerico(g, "#1", "#2", c.numero, c.obrigatorio);
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.numero;
        EXPECT_EQ(g.ListaDeAlertas.Linhas(), c.alertas) << c.numero;
    }

    TGerador parte;
    wCampoCNPJAlfanumerico(parte, "#9", "12ABC34501DE35", 1058, true);
    wCampoCNPJAlfanumerico(parte, "#9", "12ABC34501DE35", 1600, true);
    wCampoCNPJAlfanumerico(parte, "#9", "12345678000195", 1058, true);
    EXPECT_EQ(parte.ArquivoFormatoXML, "<CNPJ>12ABC34501DE35</CNPJ><CNPJ/><CNPJ>12345678000195</CNPJ>");
    EXPECT_TRUE(parte.ListaDeAlertas.Empty());
}

}  // namespace cnpjalfanumerico_test
