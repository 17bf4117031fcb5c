#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QVariant>

#include "app/base/FinanceiroCTe.h"

class TDataSet;

// The one rule of which slots of DUPLICATAS become the instalments of an "A PRAZO" CT-e, read alike by the store of
// its finance, DUPLICATAS ("Soma das duplicatas", "Gerar Financeiro", its closing) and every check of its receivable.

// A slot as the record holds it (BOLETOk, VENCk, VALORk), null where empty.
struct TSlotDuplicata {
    QVariant Boleto, Venc, Valor;
};
using TSlotsDuplicatas = std::array<TSlotDuplicata, 4>;

// The slots of the record current in Nota, as typed.
TSlotsDuplicatas SlotsDoRegistro(TDataSet& Nota);
// The slot columns of notassai, slot by slot: the select list SlotsDasColunas reads from Inicio on.
inline constexpr const char* ColunasSlots =
    "BOLETO1, VENC1, VALOR1, BOLETO2, VENC2, VALOR2, BOLETO3, VENC3, VALOR3, BOLETO4, VENC4, VALOR4";
TSlotsDuplicatas SlotsDasColunas(const std::vector<QVariant>& Linha, size_t Inicio);
// Whether Coluna (any case) is one of the slot columns.
bool ColunaDasDuplicatas(const std::string& Coluna);

// What the slots make: slots 1 to the last with a boleto number (PrazoDosBoletos) are written, one inside them with
// no value or date written empty; the others are not written.
struct TDuplicatasCTe {
    TPrazo Prazo;
    std::vector<int64_t> Valores;  // in cents, of the slots written (an empty one 0)
    int64_t Soma = 0;              // of Valores
    bool ComValor = false;         // some slot, written or not, holds a value
    // What is typed and not written as typed, as the clerk knows the boxes: "VL2: 100,00 sem número de boleto",
    // "Venc 3: 30/11/2030 sem número de boleto", "VL1 vazio".
    std::vector<std::string> Fora;
};
TDuplicatasCTe DuplicatasCTe(const TSlotsDuplicatas& Slots);

// Whether the slots written are a receivable of TotalCentavos: so it is when no slot holds a value (the record has
// no instalments, and is told so).
bool SomamOTotal(const TDuplicatasCTe& Duplicatas, int64_t TotalCentavos);

// "Em DUPLICATAS, só são lançadas as duplicatas de 1 até a última com número de boleto: VL2: 100,00 sem número de
// boleto." for Duplicatas.Fora; empty when it is empty.
std::string TextoForaDasDuplicatas(const TDuplicatasCTe& Duplicatas);

int64_t Centavos(double Valor);
std::string Reais(int64_t Centavos);  // "1.234,50"
