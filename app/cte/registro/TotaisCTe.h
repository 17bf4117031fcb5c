#pragma once

#include <functional>
#include <string>

class TDataSet;
class TIniEstacao;

// The amounts of a CT-e record worked out from its invoice lines (one line per carried NF-e).

// Completes the current record of Nota (in edit state) from the lines of Itens (its detail) by the company's
// regime. "SIMPLES": ICMS zero, lines without an NF-e key (Cor) deleted, the MDF-e flags of the others cleared,
// totals, weights and volumes written (without lines, those typed in the record stay), observation text from
// nota.ini's DADOSSIMPLES. "PRESUMIDO": the same totals over every line (none deleted), ICMS at the record's
// ALIQICMS rate on the CT-e total, observation text from DADOSPRESUMIDO. Any other regime computes nothing. In every
// regime an empty MDF-e flag of a line becomes "0", so that the MDF-e desk lists the line; a line a manifest holds
// (mdfeenviado "1") keeps its flags, "SIMPLES" included.
// Weights and the rate are numbers as typed on the workstation: one that is empty or malformed raises EConvertError
// naming it, a weight with its line ("Peso bruto da NF-e da linha 2 não é um número: está em branco."), leaving the
// record and the lines part done (the caller rolls back). Progresso receives the gauge values of the steps.
void CalcularTotaisCTe(TDataSet& Nota, TDataSet& Itens, const std::string& Regime, const TIniEstacao& NotaIni,
                       const std::function<void(int)>& Progresso);
