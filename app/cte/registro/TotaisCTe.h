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
// record and the lines part done (the caller rolls back). Without PesosExigidos, a weight that is no number leaves the
// record's weights as they are instead (an import's line whose weight its column could not hold). Progresso receives
// the gauge values of the steps.
void CalcularTotaisCTe(TDataSet& Nota, TDataSet& Itens, const std::string& Regime, const TIniEstacao& NotaIni,
                       const std::function<void(int)>& Progresso, bool PesosExigidos = true);

// The amounts alone, as CalcularTotaisCTe writes them into the record current in Nota (in edit state) from the lines
// of Itens by the regime: no line is deleted or marked and the observation text stays, so that a store of the record
// other than "Gravar" leaves its totals those of its stored lines. Under "SIMPLES" the lines without an NF-e key count
// for nothing, as "Gravar" deletes them. Raises as CalcularTotaisCTe for a rate that is no number, and for a weight
// when PesosExigidos; otherwise such a weight leaves the record's weights as they are, for "Gravar" and "GERAR CTE"
// to refuse, naming it.
void CalcularTotaisGravadosCTe(TDataSet& Nota, TDataSet& Itens, const std::string& Regime, bool PesosExigidos);
