#pragma once

#include <functional>
#include <string>

class TDataSet;

// The finance entries of a CT-e record: one movement of lancbanco (kind "NF") and its instalments in lancpag.

// The datasets of the data module the entries go through: the movements and, as their details, the open
// instalments ("A PAGAR", "A RECEBER") and the settled ones ("PAGA", "RECEBIDA", "CANCELADA").
struct TDataSetsFinanceiro {
    TDataSet& Movimentos;
    TDataSet& Abertas;
    TDataSet& Quitadas;
};

// The payment term of an "A PRAZO" record: the highest k of 1 to 4 whose BOLETOk is not empty gives n = k and
// the term "30 dias" ... "30/60/90/120 dias"; none gives n = 0 and an empty term.
struct TPrazo {
    int Parcelas = 0;
    std::string Texto;
};
TPrazo PrazoDosBoletos(const std::string (&Boletos)[4]);

// Writes the entries of the current record of Nota (in edit state) by its CondicaoPag; any other condition writes
// nothing. The record's movement is the one whose Movimento, NotaFiscal and EspecieNota are the record's
// movimento, NotaFiscal and "NF"; it is rewritten, or made with the highest Movimento + 1 (1 for the first) and
// linked through the record's movimento. "A VISTA" replaces every instalment of the movement with one settled
// "RECEBIDA" instalment; "A PRAZO" replaces the open instalments with the record's BOLETO/VENC/VALOR slots and
// keeps those already settled, not writing their slot again. Raises EBancoDados for a failing read or post (a
// NotaFiscal that is no number included), leaving the work part done for the caller's rollback. Progresso
// receives the gauge values of the steps.
void GravarFinanceiroCTe(TDataSet& Nota, const TDataSetsFinanceiro& Financeiro,
                         const std::function<void(int)>& Progresso);
