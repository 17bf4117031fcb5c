#include "app/base/DuplicatasCTe.h"

#include <string>
#include <vector>

#include <QDate>

#include <gtest/gtest.h>

namespace {

std::string Juntar(const std::vector<std::string>& Partes) {
    std::string texto;
    for (const std::string& p : Partes) texto += (texto.empty() ? "" : "; ") + p;
    return texto;
}

// Slots 1 to the last with a boleto number are written, an empty value inside them as 0; what is typed outside them,
// or missing inside them, is named. A CT-e whose slots hold no value has no instalments and adds up.
TEST(DuplicatasCTe, SlotsAteOUltimoBoleto) {
    const QVariant nada;
    const QVariant data = QDate(2030, 10, 30);
    const struct {
        const char* Caso;
        TSlotsDuplicatas Slots;
        int Parcelas;
        std::vector<int64_t> Valores;
        bool ComValor;
        const char* Fora;
        bool SomamDuzentos;
    } casos[] = {
        {"nothing typed", {}, 0, {}, false, "", true},
        {"no boleto number",
         {{{nada, data, 100.0}, {nada, data, 100.0}}},
         0,
         {},
         true,
         "VL1: 100,00 sem número de boleto; Venc 1: 30/10/2030 sem número de boleto; VL2: 100,00 sem número de boleto; "
         "Venc 2: 30/10/2030 sem número de boleto",
         false},
        {"BOLETO1 only",
         {{{"001", data, 100.0}, {nada, nada, 100.0}}},
         1,
         {10000},
         true,
         "VL2: 100,00 sem número de boleto",
         false},
        {"BOLETO2 only, slot 1 without due date",
         {{{nada, nada, 100.0}, {"002", data, 100.0}}},
         2,
         {10000, 10000},
         true,
         "Venc 1 vazio",
         true},
        {"a blank boleto is none",
         {{{" ", data, 200.0}}},
         0,
         {},
         true,
         "VL1: 200,00 sem número de boleto; Venc 1: 30/10/2030 sem número de boleto",
         false},
        {"an empty slot inside",
         {{{"001", data, 199.99}, {nada, nada, nada}, {"003", data, 0.01}}},
         3,
         {19999, 0, 1},
         true,
         "VL2 vazio; Venc 2 vazio",
         true},
        {"boleto numbers only", {{{"001", nada, nada}}}, 1, {0}, false, "VL1 vazio; Venc 1 vazio", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const TDuplicatasCTe d = DuplicatasCTe(c.Slots);
        EXPECT_EQ(d.Prazo.Parcelas, c.Parcelas);
        EXPECT_EQ(d.Valores, c.Valores);
        EXPECT_EQ(d.ComValor, c.ComValor);
        EXPECT_EQ(Juntar(d.Fora), c.Fora);
        EXPECT_EQ(SomamOTotal(d, 20000), c.SomamDuzentos);
    }
}

// The twelve slot columns, in any case, and no other.
TEST(DuplicatasCTe, ColunasDasDuplicatas) {
    for (const char* c : {"BOLETO1", "venc4", "Valor2"}) EXPECT_TRUE(ColunaDasDuplicatas(c)) << c;
    for (const char* c : {"VALOR5", "VALORPIS", "VENC", "BOLETO", "CondicaoPag"})
        EXPECT_FALSE(ColunaDasDuplicatas(c)) << c;
}

}  // namespace
