/*
 * Fixes two rules with literal tables: which instalment count and term an option's text gives, and
 * which sides and settled label follow from a record's Entrada and Saida marks.
 */
#include "app/base/FinanceiroCTe.h"

#include <gtest/gtest.h>

namespace {

// The instalment window's list gives the count and the term; anything else none.
TEST(PrazoDaOpcao, Contagens) {
    // Each instalment adds 30 days to the term, so "3 vezes" gives 30/60/90. The pattern is not
    // continued beyond the list: "5 vezes" gives 0 and an empty term, like the prompt text.
    const struct {
        const char* Opcao;
        int Parcelas;
        const char* Texto;
    } casos[] = {
        {"1 vez", 1, "30 dias"},
        {"2 vezes", 2, "30/60 dias"},
        {"3 vezes", 3, "30/60/90 dias"},
        {"4 vezes", 4, "30/60/90/120 dias"},
        {"Selecione uma Opção", 0, ""},
        {"", 0, ""},
        {"5 vezes", 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Opcao);
        const TPrazo prazo = PrazoDaOpcao(c.Opcao);
        EXPECT_EQ(prazo.Parcelas, c.Parcelas);
        EXPECT_EQ(prazo.Texto, c.Texto);
    }
}

// The record's Entrada and Saida decide the side; an expense document's mark wins over Saida for the instalments.
TEST(LadoDaNota, Regras) {
    // With Saida empty the result is the outgoing side and "A PAGAR", whatever Entrada holds. With
    // Saida "X", an Entrada of "X" leaves the movement incoming but puts instalments on both
    // sides, while "E" sets all four flags and still gives "A PAGAR".
    const struct {
        const char* Entrada;
        const char* Saida;
        bool MovEntrada, MovSaida, ParcEntrada, ParcSaida;
        const char* Quitado;
    } casos[] = {
        {"", "X", true, false, true, false, "A RECEBER"}, {"X", "", false, true, false, true, "A PAGAR"},
        {"X", "X", true, false, true, true, "A RECEBER"}, {"C", "", false, true, false, true, "A PAGAR"},
        {"E", "X", true, true, true, true, "A PAGAR"},    {"T", "", false, true, false, true, "A PAGAR"},
        {"A", "", false, true, false, true, "A PAGAR"},   {"N", "", false, true, false, true, "A PAGAR"},
        {"", "", false, true, false, true, "A PAGAR"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Entrada) + "/" + c.Saida);
        const TLadoFinanceiro lado = LadoDaNota(c.Entrada, c.Saida);
        EXPECT_EQ(lado.MovimentoEntrada, c.MovEntrada);
        EXPECT_EQ(lado.MovimentoSaida, c.MovSaida);
        EXPECT_EQ(lado.ParcelaEntrada, c.ParcEntrada);
        EXPECT_EQ(lado.ParcelaSaida, c.ParcSaida);
        EXPECT_EQ(lado.Quitado, c.Quitado);
    }
}

}  // namespace
