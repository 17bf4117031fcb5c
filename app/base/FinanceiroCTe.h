#pragma once

#include <functional>
#include <string>

class TDataSet;

// The finance entries of a CT-e record: one movement of lancbanco (kind "NF") and its instalments in lancpag. The
// record's save and the instalment window write them through here alike.

// The datasets of the data module the entries go through: the movements and, as their details, the open
// instalments ("A PAGAR", "A RECEBER") and the settled ones ("PAGA", "RECEBIDA", "CANCELADA").
struct TDataSetsFinanceiro {
    TDataSet& Movimentos;
    TDataSet& Abertas;
    TDataSet& Quitadas;
};

// The payment term of an "A PRAZO" record: n instalments and the term "30 dias" ... "30/60/90/120 dias" (n = 0:
// none, an empty term).
struct TPrazo {
    int Parcelas = 0;
    std::string Texto;
};
// The highest k of 1 to 4 whose BOLETOk is not empty gives n = k.
TPrazo PrazoDosBoletos(const std::string (&Boletos)[4]);
// The counts the instalment window offers; any other text gives n = 0.
inline constexpr const char* OpcoesPrazo[] = {"1 vez", "2 vezes", "3 vezes", "4 vezes"};
TPrazo PrazoDaOpcao(const std::string& Opcao);

// The side of the entries: "X" in the movement's Entrada (received) or Saida (paid), 1 in the instalments' Entrada
// or Saida, and the instalments' open state.
struct TLadoFinanceiro {
    bool MovimentoEntrada = false;
    bool MovimentoSaida = false;
    bool ParcelaEntrada = false;
    bool ParcelaSaida = false;
    std::string Quitado;
};
// The side by the record's own Entrada and Saida: an outgoing record (Saida "X") is received; an incoming one
// (Entrada "X") and an entered expense document (Entrada "C", "E", "T" or "A") are paid, which wins over Saida
// for the instalments while the movement is marked on both sides. A record marked neither way is paid.
TLadoFinanceiro LadoDaNota(const std::string& Entrada, const std::string& Saida);

// Writes the entries of the current record of Nota (in edit state) by its CondicaoPag, always as received; any
// other condition writes nothing. The record's movement is the one whose Movimento, NotaFiscal and EspecieNota
// are the record's movimento, NotaFiscal and "NF"; it is rewritten, or made with a new Movimento (CodigoNovo: the
// highest + 1, 1 for the first, never one another workstation took) and linked through the record's movimento. The
// movimento is the stored record's, read with its row locked until the caller's transaction ends (the window's own
// when the stored record has none), so that two workstations saving one record make one movement; the movement's
// instalments are then read as the server holds them, their rows locked until that transaction ends, so that a
// settlement at another workstation is never undone. "A VISTA" replaces every instalment of the movement with one
// settled "RECEBIDA" instalment; "A PRAZO" writes the record's BOLETO/VENC/VALOR slots (n from PrazoDosBoletos)
// over the open instalments of those slots, in their own rows, drops the open ones of other slots and keeps those
// already settled, never writing their slot again. Raises
// EBancoDados for a failing read or post (a NotaFiscal that is no number included), leaving the work part done
// for the caller's rollback. Progresso receives the gauge values of the steps.
void GravarFinanceiroCTe(TDataSet& Nota, const TDataSetsFinanceiro& Financeiro,
                         const std::function<void(int)>& Progresso);

// The instalment window's generation: the movement and open instalments of an "A PRAZO" record, as above, with
// n and the term given and the side of the record (LadoDaNota). n = 0 writes nothing. Raises as above.
void GravarParcelasCTe(TDataSet& Nota, const TDataSetsFinanceiro& Financeiro, const TPrazo& Prazo);
