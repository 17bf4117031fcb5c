#pragma once

#include <string>
#include <vector>

#include <QVariant>

#include "app/base/DuplicatasCTe.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;
class Tfrmmodule;

// The settled instalments of movement Movimento of a CT-e as the server holds them (TQuitadaCTe); none for a
// null movement. Travar: its instalments locked until the caller's transaction ends, for a store that decides from
// them, the caller having locked the movement's row first (the order of TravasFinanceiro.h). Raises EBancoDados.
std::vector<TQuitadaCTe> QuitadasDoMovimentoCTe(TConexaoBanco& Conexao, const QVariant& Movimento, bool Travar);

// What the clerk is told of a CT-e's receivable, with finance on, from what the server holds of the stored record
// Registro (notassai.INDEX) and its movement. The receivable that will stand is the settled instalments and those the
// slots of DUPLICATAS a store writes make (ReceberCTe, DuplicatasCTe.h) or, on a movement the finance desk holds
// (ParcelasDoFinanceiro, TravasFinanceiro.h), the desk's instalments, settled and open; each is checked against the
// record's total. A record not stored, no longer stored, cancelled, denied or holding a voided number for a send to
// Ambiente (InutilizadoSemReceber, NumeroInutilizadoCTe.h), or neither "A VISTA" nor "A PRAZO", gives nothing to say.
struct TConferenciaParcelasCTe {
    std::string Numero;
    bool Enviado = false;       // the server holds it authorized or being sent
    bool DoFinanceiro = false;  // the desk holds the movement's instalments
    // The receivable does not add up to the total in cents (SomamOTotal): "as duplicatas dele (DUPLICATAS) somam
    // 200,00, e o total dele é 300,00 (já quitados no financeiro: 100,00 da duplicata 1; a lançar de DUPLICATAS:
    // 100,00)" (TextoSomaDoReceber), or on the desk's movement "as duplicatas dele no financeiro (movimento 12) somam
    // 200,00, e o total dele é 250,00"; empty otherwise.
    std::string Soma;
    // What typed in DUPLICATAS is not written and what its slots lack (TextoForaDasDuplicatas); not the desk's.
    std::string Fora;
    bool SemParcelas = false;  // "A PRAZO", not sent nor the desk's, with no slot, no value and nothing settled
    // What a store of the record would write of its receivable (its condition, the slots written or the total), to
    // tell apart a click that changed it.
    std::string Escreveria;
    // The desk's instalments, where what the record would write differs from them; empty otherwise.
    std::string Lista;
};
// Reads the record's row FOR UPDATE on Modulo's company connection, in the caller's transaction when it has one. Raises
// EBancoDados.
TConferenciaParcelasCTe ConferirParcelasCTe(Tfrmmodule& Modulo, const QVariant& Registro, TpcnTipoAmbiente Ambiente);

// After a click that stores the record ("Gravar" with SemParcelas, the closing of DUPLICATAS and its button), Antes
// and Depois read before and after it: the sentences to show once, empty when all is well. Slots that lack something
// but add up are told with what goes on (an unsent CT-e is sent so) and what to type; slots that do not add up, with
// the values to mend and what to type. On the desk's movement they name the desk's sum and where to change it, never
// DUPLICATAS, and list the desk's instalments only when the click changed what the record would write.
std::string AvisoParcelasCTe(const TConferenciaParcelasCTe& Antes, const TConferenciaParcelasCTe& Depois,
                             bool ComSemParcelas);
// Before "GERAR CTE" marks its send: the refusal of a record whose receivable does not add up to its total, naming
// both sums, what the slots lack, and where to change it; empty when it may go. A record whose movement the finance
// desk deleted is told instead, never refused (FinanceiroExcluidoCTe.h).
std::string RecusaEmissaoParcelasCTe(const TConferenciaParcelasCTe& Conferencia);
// What "GERAR CTE" says of a record that goes: the desk's instalments, when its click changed what the record would
// write; empty otherwise.
std::string AvisoEmissaoParcelasCTe(const TConferenciaParcelasCTe& Antes, const TConferenciaParcelasCTe& Depois);
