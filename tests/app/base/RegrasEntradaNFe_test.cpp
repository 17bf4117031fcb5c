#include "app/base/RegrasEntradaNFe.h"

#include <gtest/gtest.h>

namespace {

// CFOP of a purchase and of a returned sale, by the NF-e's CFOP digits.
TEST(RegrasEntradaNFe, Cfop) {
    struct Caso {
        const char* cfop;
        const char* entrada;
        const char* devolucao;
    };
    const Caso casos[] = {
        {"6102", "2101", "2201"}, {"5102", "1101", "1201"},  {"6000", "2101", ""},
        {"5999", "1101", "1201"}, {"6.202", "2101", "2201"}, {"", "1101", "1201"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cfop);
        EXPECT_EQ(CfopEntrada(c.cfop), c.entrada);
        EXPECT_EQ(CfopDevolucao(c.cfop), c.devolucao);
    }
}

// A returned sale is named by the first nine characters of the nature, exactly.
TEST(RegrasEntradaNFe, NaturezaDevolucao) {
    const std::pair<const char*, bool> casos[] = {
        {"DEVOLUCAO DE MERCADORIA", true},
        {"DEVOLUÇÃO DE VENDA", true},
        {"Devolução de venda", false},
        {"devolucao", false},
        {"VENDA", false},
        {"DEVOLUCA", false},
    };
    for (const auto& [natureza, devolucao] : casos) {
        SCOPED_TRACE(natureza);
        EXPECT_EQ(NaturezaDevolucao(natureza), devolucao);
    }
}

// Units in capitals, the pairs, metres and the 18-litre unit renamed; boxes marked.
TEST(RegrasEntradaNFe, Unidades) {
    struct Caso {
        const char* uCom;
        const char* unidade;
        bool caixa;
    };
    const Caso casos[] = {
        {"prs", "PAR", false}, {"PR", "PAR", false}, {"mts", "MET", false}, {"Mt", "MET", false}, {"H18", "LT", false},
        {"h18", "LT", false},  {"cx", "CX", true},   {"CXA", "CXA", true},  {"kg", "KG", false},  {"ção", "ÇÃO", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.uCom);
        EXPECT_EQ(UnidadeEstoque(c.uCom), c.unidade);
        EXPECT_EQ(UnidadeCaixa(c.uCom), c.caixa);
    }
}

// PIS and COFINS situations with a code of their own; the others have none.
TEST(RegrasEntradaNFe, CodigosPisCofins) {
    const std::pair<TpcnCstPis, const char*> pis[] = {{pis01, "01"}, {pis04, "04"}, {pis05, ""}, {pis06, "06"},
                                                      {pis09, "09"}, {pis49, ""},   {pis98, ""}, {pis99, "99"}};
    for (const auto& [cst, codigo] : pis) {
        SCOPED_TRACE(CstPisToStr(cst));
        EXPECT_EQ(CodigoPisCofins(cst), codigo);
    }
    const std::pair<TpcnCstCofins, const char*> cofins[] = {{cof02, "02"}, {cof05, ""}, {cof50, ""}, {cof99, "99"}};
    for (const auto& [cst, codigo] : cofins) {
        SCOPED_TRACE(CstCofinsToStr(cst));
        EXPECT_EQ(CodigoPisCofins(cst), codigo);
    }
}

// The payment box's items, and the forms it lacks.
TEST(RegrasEntradaNFe, TipoPagamento) {
    const std::pair<TpcnFormaPagamento, const char*> casos[] = {
        {fpDinheiro, "Dinheiro"},         {fpBoletoBancario, "BoletoBancario"},   {fpSemPagamento, "SemPagamento"},
        {fpCartaoDebito, "CartaoDebito"}, {fpValeCombustivel, "ValeCombustivel"}, {fpOutro, "Outro"},
        {fpDuplicataMercantil, nullptr},  {fpPagamentoInstantaneo, nullptr},
    };
    for (const auto& [forma, item] : casos) {
        SCOPED_TRACE(FormaPagamentoToStr(forma));
        const int i = ItemTipoPagamento(forma);
        if (!item) {
            EXPECT_EQ(i, -1);
            continue;
        }
        ASSERT_GE(i, 0);
        EXPECT_STREQ(ItensTipoPagamento[i], item);
    }
}

// Two decimals by trunc(x * 100 + 0.5) / 100.
TEST(RegrasEntradaNFe, DuasCasas) {
    const std::pair<double, double> casos[] = {
        {1.755, 1.76}, {1.754, 1.75}, {150, 150}, {0.005, 0.01}, {-1.755, -1.75}};
    for (const auto& [valor, esperado] : casos) {
        SCOPED_TRACE(valor);
        EXPECT_DOUBLE_EQ(DuasCasas(valor), esperado);
    }
}

}  // namespace
