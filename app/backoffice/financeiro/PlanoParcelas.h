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

// The movement's number, party, account, history and side, with the open state, on an instalment being written.
void ParcelaDoMovimento(TDataSet& Mov, TDataSet& Parcela);
// A new open instalment of the current movement, posted.
void NovaParcela(Tfrmmodule& M, const std::string& Formpag, double Valor, double Vencimento, double Emissao);
// Deletes every row of the view; a pending edit of a row about to go is dropped, not stored first.
void ApagarParcelas(TDataSet& Parcelas);

// Inside the caller's transaction, on a movement marked on one side: locks its row, so that a second station
// replacing the same instalments waits for this one and then sees what it stored; posts the movement's pending
// edits; stores the plan's due date, count and form whatever the station's copy of the movement held; and replaces
// every open instalment the server holds for it by the plan's, the total divided to the cent. Settled instalments
// stay. Raises the data layer's failure.
void GravarPlano(Tfrmmodule& M, const TPlanoParcelas& Plano);
