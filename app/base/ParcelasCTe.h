#pragma once

#include <string>

#include <QVariant>

class TConexaoBanco;

// What the clerk is told of a CT-e's instalments, with finance on, from what the server holds of the stored record
// Registro (notassai.INDEX) and its movement: the slots of DUPLICATAS ("VL1" ... "VL4") against the record's total, and
// the instalments the finance desk took over (ParcelasDoFinanceiro, TravasFinanceiro.h) against what a store of the
// record would write. A record not stored, no longer stored, cancelled, denied or inutilized, or neither "A VISTA" nor
// "A PRAZO", gives nothing to say.
struct TConferenciaParcelasCTe {
    std::string Numero;
    // "A PRAZO" with filled slots that do not add up to the total in cents: "as duplicatas dele (DUPLICATAS) somam
    // 200,00, e o total dele é 300,00 (já quitados no financeiro: 30,00 da duplicata 1)"; empty otherwise.
    std::string Soma;
    bool SemParcelas = false;  // "A PRAZO" with no slot value
    // The instalments the finance desk holds, where what the record would write differs from them; empty otherwise.
    std::string DoFinanceiro;
};
// Reads the record's row FOR UPDATE, in the caller's transaction when it has one. Raises EBancoDados.
TConferenciaParcelasCTe ConferirParcelasCTe(TConexaoBanco& Conexao, const QVariant& Registro);

// After "Gravar" (with SemParcelas) or the closing of DUPLICATAS: the sentences to show once, empty when all is well.
std::string AvisoParcelasCTe(const TConferenciaParcelasCTe& Conferencia, bool ComSemParcelas);
// Before "GERAR CTE" marks its send: the refusal of an "A PRAZO" record whose slots do not add up to its total,
// naming both sums, the slots settled at the finance desk and DUPLICATAS; empty when it may go.
std::string RecusaEmissaoParcelasCTe(const TConferenciaParcelasCTe& Conferencia);
