/*
 * Checks the validation of CPF and CNPJ numbers and the calculator of check digits. The message
 * functions return an empty text for a valid number and can hand back the digits they computed,
 * while the boolean functions give only the verdict. TROZuCalcDigito is used in steps: set
 * Documento and, if needed, FormulaDigito, call Calcular, then read the sum, remainder and digit.
 */
#include "fiscal/xml/ROZuCalcDigito.h"

#include <gtest/gtest.h>

namespace rozu_calc_digito_test {

TEST(ROZuCalcDigito, ChecksCpfAndCnpjWithTheirMessages) {
    // Masks are removed before the length is judged. 111.111.111-11 satisfies the arithmetic,
    // since its sums 54 and 65 both leave remainder 10 and give digit 1, so it needs a refusal of
    // its own, with its own message.
    struct {
        const char* numero;
        bool cnpj;
        const char* mensagem;
    } casos[] = {
        {"123.456.789-09", false, ""},
        {"111.111.111-11", false, "CPF inválido !"},
        {"123.456.789-00", false, "CPF inválido."},
        {"", false, "CPF não pode ser vazio."},
        {"1234567890", false, "CPF deve ter 11 dígitos. (Apenas números)"},
        {"1234567890a", false, "CPF deve ter 11 dígitos. (Apenas números)"},
        {"12.345.678/0001-95", true, ""},
        {"", true, "CNPJ não pode ser vazio."},
        {"00000000000000", true, "CNPJ inválido."},
        {"11111111111111", true, "CNPJ inválido."},
        {"12345678000196", true, "CNPJ inválido."},
        {"1234567800019", true, "CNPJ deve ter 14 dígitos. (Apenas números)"},
        // Alphanumeric CNPJs: capital letters in the first twelve places, checked with them.
        {"12.ABC.345/01DE-35", true, ""},
        {"12abc34501de35", true, ""},
        {"12ABC34501DE36", true, "CNPJ inválido."},
        {"12ABC34501DEX5", true, "CNPJ deve ter 14 dígitos. (Apenas números)"},
        {"12#BC34501DE35", true, "CNPJ deve ter 14 dígitos. (Apenas números)"},
        {"12ABC34501DE35", false, "CPF deve ter 11 dígitos. (Apenas números)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.cnpj ? MensagemErroCNPJ(c.numero) : MensagemErroCPF(c.numero), c.mensagem) << c.numero;
    EXPECT_FALSE(CNPJValido(""));
    EXPECT_TRUE(CPFValido("12345678909"));
}

TEST(ROZuCalcDigito, ReportsTheComputedDigits) {
    std::string digitos;
    EXPECT_EQ(MensagemErroCNPJ("12345678000100", &digitos), "CNPJ inválido.");
    // With weights 2 to 9 from the right, the first sum is 222, remainder 2, digit 11-2 = 9; the
    // second, with that 9 included, is 237, remainder 6, digit 5.
    EXPECT_EQ(digitos, "95");
    EXPECT_EQ(MensagemErroCNPJ("12ABC34501DE00", &digitos), "CNPJ inválido.");
    // A letter counts as its ASCII code less 48, so A is 17. The sums are 459, remainder 8, digit
    // 3, and 424, remainder 6, digit 5.
    EXPECT_EQ(digitos, "35");
    EXPECT_EQ(MensagemErroCPF("12345678900", &digitos), "CPF inválido.");
    EXPECT_EQ(digitos, "09");
}

TEST(ROZuCalcDigito, CnpjOrCpfChoosesByDigitCount) {
    // Twelve digits are too many for a CPF, so the number is judged, and refused, as a CNPJ.
    EXPECT_EQ(MensagemErroCNPJouCPF("123456789012"), "CNPJ deve ter 14 dígitos. (Apenas números)");
    EXPECT_TRUE(CNPJouCPFValido("123.456.789-09"));
    EXPECT_TRUE(CNPJouCPFValido("AB.CDE.FGH/IJKL-80"));
    EXPECT_TRUE(CNPJouCPFValido("12.345.678/0001-95"));
}

TEST(ROZuCalcDigito, Modulo11OfAnAccessKeyGivesItsLastDigit) {
    const std::string chave = "35230312345678000195570010000001231818376100";
    EXPECT_EQ(Modulo11(chave.substr(0, 43), 2, 9), chave.substr(43));
}

TEST(ROZuCalcDigito, FormulasAndMultiplierCycle) {
    TROZuCalcDigito c;
    c.Documento = "0000000000";  // sum 0, remainder 0
    c.Calcular();
    EXPECT_EQ(c.DigitoFinal, 0);
    c.Documento = "1";  // 1*2 = 2: remainder 2 gives 9
    c.Calcular();
    EXPECT_EQ(c.DigitoFinal, 9);
    c.Documento = "6";  // 6*2 = 12: remainder 1 gives 0
    c.Calcular();
    EXPECT_EQ(c.ModuloFinal, 1);
    EXPECT_EQ(c.DigitoFinal, 0);
    // Multipliers 2..9 restart at 2 on the ninth digit from the right.
    c.Documento = "100000000";
    c.Calcular();
    // The 1 is the ninth digit from the right and is multiplied by 2; without the restart it would
    // be multiplied by 10.
    EXPECT_EQ(c.SomaDigitos, 2);
    // The formula stays set on the object until it is changed, so it applies to each later
    // Calcular.
    c.FormulaDigito = frModulo10;
    c.Documento = "7";  // 7*2 = 14 counts 1+4
    c.Calcular();
    EXPECT_EQ(c.SomaDigitos, 5);
    EXPECT_EQ(c.DigitoFinal, 5);
    c.FormulaDigito = frModulo10PIS;
    c.Documento = "1";  // 11-2 = 9
    c.Calcular();
    EXPECT_EQ(c.DigitoFinal, 9);
}

}  // namespace rozu_calc_digito_test
