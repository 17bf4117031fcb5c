#pragma once

#include <functional>

class Tfrmmodule;

// Runs the steps of a finance window in one transaction on the company's connection. When they fail it rolls back,
// drops the pending edits of the movements and their open and settled instalments (tbllancamento, tblduplicli,
// TBLQUITADOS), reads them again, and raises the failure on to the caller.
void EmTransacaoFinanceira(Tfrmmodule& Modulo, const std::function<void()>& Passos);
