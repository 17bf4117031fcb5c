#pragma once

#include <cstdint>
#include <string>

class TDataSet;
class Tfrmmodule;

// A movement's instalments written without a window, on the current movement of tbllancamento and its open
// instalments (tblduplicli): what the finance entry window writes, whichever station writes it.

// The plan a payment form gives.
struct TPlanoParcelas {
    std::string Formpag;  // the form's own name
    int64_t Parcelas = 0;
    int64_t IntervaloDias = 0;
    bool PrimeiraNaEmissao = false;  // the first falls due on the emission date, else one interval after it
};

// The movement's party, account and contact on an instalment being written, as the instalment's columns hold them
// (the movement's name and contact may be longer).
void DadosDoMovimento(TDataSet& Mov, TDataSet& Parcela);
// The movement's number, party, account, history and side, with the open state, on an instalment being written.
void ParcelaDoMovimento(TDataSet& Mov, TDataSet& Parcela);
// A new open instalment of the current movement, posted.
void NovaParcela(Tfrmmodule& M, const std::string& Formpag, double Valor, double Vencimento, double Emissao);
// Deletes every row of the view as the server holds it (read again first, opened when closed); a pending edit of a
// row about to go is dropped, not stored first.
void ApagarParcelas(TDataSet& Parcelas);

// Inside the caller's transaction, before the current movement's instalments are read or written: locks its row
// (the first lock of every writer of them: app/base/TravasFinanceiro.h), so that a second station writing them
// waits for this one and then sees what it stored. The row is the one the movement is stored as, whatever number
// was typed over it; when the server no longer holds it, raises EROZuException saying so (MovimentoExcluido), so
// that nothing of it is written: no instalment outlives its movement.
void TravarMovimento(Tfrmmodule& M);
// Inside the caller's transaction: deletes the current movement, as stored, and every instalment the server holds
// for it under its lock, whatever their state; pending edits of the movement and of both views are dropped. A CT-e's
// movement leaves the mark of the desk's delete on its records (RegistrarExclusaoPeloFinanceiro). Raises the data
// layer's failure.
void ApagarMovimento(Tfrmmodule& M);
// What was paid or received of the current movement as the server holds it, its instalments locked until the
// transaction ends (a cancelled instalment pays nothing): whatever the settled view shows, or whether it is open.
double QuitadoNoServidor(Tfrmmodule& M);

// Inside the caller's transaction, on a movement marked on one side: locks its row (TravarMovimento); posts the
// movement's pending edits; stores the plan's due date, count and form whatever the station's copy of the movement
// held; and replaces every open instalment the server holds for it by the plan's: what is still due (the total less
// what the server holds settled) divided to the cent, none when nothing is. Settled instalments stay. Raises the
// data layer's failure.
void GravarPlano(Tfrmmodule& M, const TPlanoParcelas& Plano);
