#pragma once

#include <functional>
#include <string>

#include "app/base/TravasFinanceiro.h"  // MovimentoExcluido

class TDataSet;
class Tfrmmodule;

// Runs the steps of a finance window in one transaction on the company's connection, over the movements and their
// open and settled instalments (tbllancamento, tblduplicli, TBLQUITADOS). Before it starts, their rows holding typed
// values (what the controls hold handed over first) are checked as their posts will check them, but for a begun open
// instalment with nothing typed (ParcelaVazia), which the steps keep or drop: a value refused stops the run before
// anything is written, rows and editors left as they were for the clerk to mend. Those a failed run left not read
// again are read first, inside the transaction, keeping what was typed. When the steps fail it rolls back, drops the
// pending edits, reads the three again, back on the movement shown before the run (not on a new one the run made,
// whose number the rollback frees for another station), and raises the failure on to the caller; when they cannot be
// read (the server out of reach), they go back to what they held before the run, the typing included, marked as not
// read again (TDataSet::VoltarSemReler), and the failure says so.
//
// The CT-e records the movement the window shows was made for are locked first (TravarCTeDoMovimento), before anything
// else, as every writer of a CT-e's finance locks them. The steps act on the movement the window shows: when reading
// the rows again finds it no longer stored (the failed run that left them, or another station, deleted it), the run is
// refused naming it, nothing written, and never falls on another movement; when the rows read again stand on another,
// the refusal names it (NaMesa, MovimentoDaJanela.h). Conferir, when given, runs first in the transaction, before any
// row is read again, to check on the server what the window showed of the row the steps act on.
void EmTransacaoFinanceira(Tfrmmodule& Modulo, const std::function<void()>& Passos,
                           const std::function<void()>& Conferir = {});

// An open instalment begun with "+" that has neither due date nor value: no instalment.
bool ParcelaVazia(TDataSet& Parcelas);
