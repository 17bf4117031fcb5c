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

// Slots 1 to the last with a boleto number are the instalments' slots: one with a value above 0,00 is written and
// counted, one with no value, 0,00 or less is neither; what is typed outside them, or missing inside them, is named
// with what becomes of the slot. Only a CT-e with no slot written and no value typed has no instalments and adds up.
TEST(DuplicatasCTe, SlotsAteOUltimoBoleto) {
    const QVariant nada;
    const QVariant data = QDate(2030, 10, 30);
    const struct {
        const char* Caso;
        TSlotsDuplicatas Slots;
        int Parcelas;
        std::vector<int> Escritos;
        std::vector<int64_t> Valores;
        bool ComValor;
        const char* Fora;
        const char* Faltam;
        bool SomamDuzentos;
    } casos[] = {
        {"nothing typed", {}, 0, {}, {}, false, "", "", true},
        {"no boleto number",
         {{{nada, data, 100.0}, {nada, data, 100.0}}},
         0,
         {},
         {},
         true,
         "VL1: 100,00 sem número de boleto; Venc 1: 30/10/2030 sem número de boleto; VL2: 100,00 sem número de boleto; "
         "Venc 2: 30/10/2030 sem número de boleto",
         "",
         false},
        {"BOLETO1 only",
         {{{"001", data, 100.0}, {nada, nada, 100.0}}},
         1,
         {1},
         {10000},
         true,
         "VL2: 100,00 sem número de boleto",
         "",
         false},
        {"BOLETO2 only, slot 1 without due date",
         {{{nada, nada, 100.0}, {"002", data, 100.0}}},
         2,
         {1, 2},
         {10000, 10000},
         true,
         "",
         "a duplicata 1 é lançada sem número de boleto e sem vencimento (Boleto 1 vazio; Venc 1 vazio)",
         true},
        {"a blank boleto is none",
         {{{" ", data, 200.0}}},
         0,
         {},
         {},
         true,
         "VL1: 200,00 sem número de boleto; Venc 1: 30/10/2030 sem número de boleto",
         "",
         false},
        {"an empty slot inside",
         {{{"001", data, 199.99}, {nada, nada, nada}, {"003", data, 0.01}}},
         3,
         {1, 3},
         {19999, 1},
         true,
         "",
         "a duplicata 2 não é lançada, pois não tem valor (VL2 vazio)",
         true},
        {"an empty boleto number between two",
         {{{"001", data, 199.98}, {nada, data, 0.01}, {"003", data, 0.01}}},
         3,
         {1, 2, 3},
         {19998, 1, 1},
         true,
         "",
         "a duplicata 2 é lançada sem número de boleto (Boleto 2 vazio)",
         true},
        {"boleto numbers only",
         {{{"001", nada, nada}}},
         1,
         {},
         {},
         false,
         "",
         "a duplicata 1 não é lançada, pois não tem valor (VL1 vazio)",
         false},
        // A value of nothing or less makes no instalment and is not counted.
        {"200,00 + 0,00",
         {{{"001", data, 200.0}, {"002", data, 0.0}}},
         2,
         {1},
         {20000},
         true,
         "",
         "a duplicata 2 não é lançada, pois o valor dela não é maior que zero (VL2: 0,00)",
         true},
        {"250,00 + (-50,00)",
         {{{"001", data, 250.0}, {"002", data, -50.0}}},
         2,
         {1},
         {25000},
         true,
         "",
         "a duplicata 2 não é lançada, pois o valor dela não é maior que zero (VL2: -50,00)",
         false},
        {"less than a cent",
         {{{"001", data, 0.004}}},
         1,
         {},
         {},
         true,
         "",
         "a duplicata 1 não é lançada, pois o valor dela não é maior que zero (VL1: 0,00)",
         false},
        {"a negative one after the last boleto",
         {{{"001", data, 200.0}, {nada, nada, -50.0}}},
         1,
         {1},
         {20000},
         true,
         "VL2: -50,00 sem número de boleto",
         "",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const TDuplicatasCTe d = DuplicatasCTe(c.Slots);
        EXPECT_EQ(d.Prazo.Parcelas, c.Parcelas);
        EXPECT_EQ(d.Slots, c.Escritos);
        EXPECT_EQ(d.Valores, c.Valores);
        EXPECT_EQ(d.ComValor, c.ComValor);
        EXPECT_EQ(Juntar(d.Fora), c.Fora);
        EXPECT_EQ(Juntar(d.Faltam), c.Faltam);
        EXPECT_EQ(SomamOTotal(ReceberCTe(d, {}), 20000, false), c.SomamDuzentos);
        EXPECT_EQ(SomamOTotal(ReceberCTe(d, {}), 20000, true), c.SomamDuzentos && c.Parcelas > 0);
    }
}

// The clerk's sentence: what is typed outside the slots, then what each slot lacks and what becomes of it.
TEST(DuplicatasCTe, TextoForaDasDuplicatas) {
    const QVariant nada;
    const QVariant data = QDate(2030, 10, 30);
    EXPECT_EQ(TextoForaDasDuplicatas(DuplicatasCTe({{{"001", data, 200.0}}})), "");
    EXPECT_EQ(TextoForaDasDuplicatas(DuplicatasCTe({{{nada, data, 100.0}, {"002", data, -50.0}, {nada, nada, 30.0}}})),
              "Em DUPLICATAS, só são lançadas as duplicatas de 1 até a última com número de boleto: VL3: 30,00 sem "
              "número de boleto. A duplicata 1 é lançada sem número de boleto (Boleto 1 vazio); a duplicata 2 não é "
              "lançada, pois o valor dela não é maior que zero (VL2: -50,00).");
}

// The receivable is the settled instalments, which stay, and the slots written that none of them holds; it adds up
// when its sum in cents is the total. "No instalments" (no slot, no value, nothing settled) adds up only on a CT-e not
// sent.
TEST(DuplicatasCTe, ReceberSomaQuitadasEDuplicatasEscritas) {
    const QVariant nada;
    const QVariant data = QDate(2030, 10, 30);
    const TSlotsDuplicatas dois = {{{"001", data, 100.0}, {"002", data, 100.0}}};
    const TSlotsDuplicatas boletos = {
        {{"001", nada, nada}, {"002", nada, nada}, {"003", nada, nada}, {"004", nada, nada}}};
    const TQuitadaCTe primeira{1, "DUPLICATA NFe11/1 DE 2", 10000};
    const TQuitadaCTe segunda{2, "DUPLICATA NFe11/2 DE 2", 10000};
    const TQuitadaCTe acerto{0, "ACERTO", 3000};
    const struct {
        const char* Caso;
        TSlotsDuplicatas Slots;
        std::vector<TQuitadaCTe> Quitadas;
        int64_t Soma;
        bool SemParcelas;
        bool NaoEnviado, Enviado;  // adds up to 200,00
        const char* Texto;
    } casos[] = {
        {"nothing at all",
         {},
         {},
         0,
         true,
         true,
         false,
         "as duplicatas dele (DUPLICATAS) somam 0,00, e o total dele é 200,00"},
        {"two slots", dois, {}, 20000, false, true, true, ""},
        {"boleto numbers in every slot",
         boletos,
         {},
         0,
         false,
         false,
         false,
         "as duplicatas dele (DUPLICATAS) somam 0,00, e o total dele é 200,00"},
        {"first settled, slots cleared",
         {},
         {primeira},
         10000,
         false,
         false,
         false,
         "as duplicatas dele (DUPLICATAS) somam 100,00, e o total dele é 200,00 (já quitados no financeiro: 100,00 da "
         "duplicata 1; nada a lançar de DUPLICATAS)"},
        {"both settled, slots cleared", {}, {primeira, segunda}, 20000, false, true, true, ""},
        {"first settled, slots kept", dois, {primeira}, 20000, false, true, true, ""},
        {"another settlement beside them",
         dois,
         {primeira, acerto},
         23000,
         false,
         false,
         false,
         "as duplicatas dele (DUPLICATAS) somam 230,00, e o total dele é 200,00 (já quitados no financeiro: 100,00 da "
         "duplicata 1, 30,00 de \"ACERTO\"; a lançar de DUPLICATAS: 100,00)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const TReceberCTe r = ReceberCTe(DuplicatasCTe(c.Slots), c.Quitadas);
        EXPECT_EQ(r.Soma, c.Soma);
        EXPECT_EQ(r.SemParcelas, c.SemParcelas);
        EXPECT_EQ(SomamOTotal(r, 20000, false), c.NaoEnviado);
        EXPECT_EQ(SomamOTotal(r, 20000, true), c.Enviado);
        if (*c.Texto) {
            EXPECT_EQ(TextoSomaDoReceber(r, 20000), c.Texto);
        }
    }
}

// The twelve slot columns, in any case, and no other.
TEST(DuplicatasCTe, ColunasDasDuplicatas) {
    for (const char* c : {"BOLETO1", "venc4", "Valor2"}) EXPECT_TRUE(ColunaDasDuplicatas(c)) << c;
    for (const char* c : {"VALOR5", "VALORPIS", "VENC", "BOLETO", "CondicaoPag"})
        EXPECT_FALSE(ColunaDasDuplicatas(c)) << c;
}

}  // namespace
