#pragma once

#include <string>

#include <QVariant>

class Tfrmmodule;

// What the settlement windows do to the instalment under the cursor of the finance entry window's grids: the open
// one (tblduplicli) or the settled one (TBLQUITADOS) of the movement current in tbllancamento. The movement is a
// receivable when its Entrada holds "X" and a payable when its Saida does (the entry window's "CONTAS A RECEBER"
// and "CONTAS A PAGAR"); the instalments take "RECEBIDA" / "A RECEBER" or "PAGA" / "A PAGAR".
//
// Each operation converts what was typed first (EConvertError for an amount or date it cannot read, nothing
// written), then runs in one transaction (EmTransacaoFinanceira): a database failure rolls everything back and
// goes on to the caller. Each returns false, after a message and without writing, when there is no instalment to
// act on or the movement is not marked on exactly one side; true when it was done. Dates are typed and written
// in the short date format; amounts typed with the workstation's decimal separator.
//
// Several stations act on the same instalments: each operation locks the movement's row inside its transaction, as
// every writer of a movement and its instalments does first, then reads the instalment it acts on again, locking
// it, and when it is no longer, on the server, in the situation and of the value the window
// shows (another station settled, split, changed or reopened it, or a failed operation whose outcome is not known
// did), raises EROZuException naming both, writing nothing; the window's rows are then read again. An operation
// acts only on the instalment the clerk stands on, found by its key when the rows are read again first, never on
// another. Movimento is the movement the clerk chose (the settlement window's, TMovimentoDaJanela; null: the one
// current now): it is locked by its number, and the instalment must be one of its own on the server; when the server
// no longer holds it, the refusal names it, its CT-e and why it went (MovimentoExcluido), nothing written.
//
// Settling a whole instalment leaves the movement's instalments to the stores of its CT-e as they were; every other
// operation makes them the desk's (TravasFinanceiro.h: TEscritaSemTomarParcelas), which no store of the CT-e writes
// again.
namespace baixas {

// Settles the open instalment: "RECEBIDA" / "PAGA", ContaBanco "Caixa", Formpag "A VISTA", CentroCusto the payment
// date (today when empty); the movement's Formpag "A VISTA".
bool Baixar(Tfrmmodule& Modulo, const QVariant& Movimento = {});
// Settles Recebido of the open instalment shown worth ValorAnterior: the row "RECEBIDA" / "PAGA" with Valor Recebido
// and emitted today (a receivable's empty payment date becomes today); a new open row of the rest due on
// Vencimento, with the movement's party, account and contact and the instalment's history and kind.
bool Reparcelar(Tfrmmodule& Modulo, const std::string& Recebido, const std::string& ValorAnterior,
                const std::string& Vencimento, const QVariant& Movimento = {});
// Gives the open instalment the value and due date typed, with the movement's party, account and contact; the
// movement's ValorTotalNOTA becomes the sum of its open instalments.
bool AlterarValorEData(Tfrmmodule& Modulo, const std::string& NovoValor, const std::string& Vencimento,
                       const QVariant& Movimento = {});
// Reopens the settled instalment: "A RECEBER" / "A PAGAR", Formpag "SEM DATA" (its value and payment date kept);
// the movement's Formpag "SEM DATA". Refused, the settled row kept as it is, under the movement of a CT-e whose number
// the authority voided (RecusaAbertaDeInutilizado, InutilizadoNaMesa.h).
bool CancelarBaixa(Tfrmmodule& Modulo, const QVariant& Movimento = {});

}  // namespace baixas
