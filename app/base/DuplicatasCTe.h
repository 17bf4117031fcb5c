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

// What the slots make: slots 1 to the last with a boleto number (PrazoDosBoletos) are the instalments' slots. Of
// them, one whose value is above 0,00 is written, without its boleto number or due date where that is empty; one with
// no value, or with 0,00 or less, makes no instalment and is not counted. The slots after them are not written.
struct TDuplicatasCTe {
    TPrazo Prazo;
    std::vector<int> Slots;        // the slots written, in order
    std::vector<int64_t> Valores;  // their values in cents, in the same order
    int64_t Soma = 0;              // of Valores
    bool ComValor = false;         // some slot, written or not, holds a value
    // What is typed after the last boleto number, as the clerk knows the boxes: "VL3: 100,00 sem número de boleto",
    // "Venc 3: 30/11/2030 sem número de boleto".
    std::vector<std::string> Fora;
    // What a slot up to the last boleto number lacks, and what becomes of it, one per slot: "a duplicata 2 é lançada
    // sem número de boleto (Boleto 2 vazio)", "a duplicata 1 é lançada sem número de boleto e sem vencimento (Boleto 1
    // vazio; Venc 1 vazio)", "a duplicata 2 não é lançada, pois não tem valor (VL2 vazio)", "a duplicata 2 não é
    // lançada, pois o valor dela não é maior que zero (VL2: -50,00)".
    std::vector<std::string> Faltam;
    // The values typed in those slots that are 0,00 or less: "VL2: -50,00".
    std::vector<std::string> NaoPositivos;
};
TDuplicatasCTe DuplicatasCTe(const TSlotsDuplicatas& Slots);

// Duplicatas.Fora and Duplicatas.Faltam for the clerk: "Em DUPLICATAS, só são lançadas as duplicatas de 1 até a
// última com número de boleto: VL3: 100,00 sem número de boleto. A duplicata 2 é lançada sem número de boleto (Boleto 2
// vazio)."; empty when both are.
std::string TextoForaDasDuplicatas(const TDuplicatasCTe& Duplicatas);

// An instalment of the CT-e's movement that holds money received or paid, which every store keeps: the cash
// instalment a save wrote for "A VISTA" is none (a change to "A PRAZO" replaces it). Slot: the slot of DUPLICATAS its
// history names ("DUPLICATA NFe7/2 DE 3"), 0 for none.
struct TQuitadaCTe {
    int Slot = 0;
    std::string Historico;
    int64_t Valor = 0;  // in cents
};

// The receivable of an "A PRAZO" CT-e after a store: the settled instalments, which stay, and the instalments the
// slots written make, a slot with a settled instalment not being written again.
struct TReceberCTe {
    int64_t Soma = 0;          // Digitado + Quitado
    int64_t Digitado = 0;      // of the slots written that no settled instalment holds
    int64_t Quitado = 0;       // of the settled instalments
    bool Escreve = false;      // some slot is written anew
    bool SemParcelas = false;  // no slot written, no value typed, nothing settled
    // What is settled, for the clerk: "100,00 da duplicata 1, 30,00 de "ACERTO"".
    std::string Quitadas;
};
TReceberCTe ReceberCTe(const TDuplicatasCTe& Duplicatas, const std::vector<TQuitadaCTe>& Quitadas);

// The one rule of a CT-e's receivable: it adds up when its sum in cents is TotalCentavos. "No instalments" adds up
// too, but only on a CT-e not sent (Enviado: the server holds it authorized or being sent).
bool SomamOTotal(const TReceberCTe& Receber, int64_t TotalCentavos, bool Enviado);

// What of the receivable is settled and what DUPLICATAS writes, for the clerk: " (já quitados no financeiro: 100,00
// da duplicata 1; a lançar de DUPLICATAS: 100,00)" or " (...; nada a lançar de DUPLICATAS)"; empty when nothing is
// settled.
std::string TextoQuitadoDoReceber(const TReceberCTe& Receber);
// The receivable against the total: "as duplicatas dele (DUPLICATAS) somam 200,00, e o total dele é 300,00" and
// TextoQuitadoDoReceber.
std::string TextoSomaDoReceber(const TReceberCTe& Receber, int64_t TotalCentavos);

int64_t Centavos(double Valor);
std::string Reais(int64_t Centavos);  // "1.234,50"
