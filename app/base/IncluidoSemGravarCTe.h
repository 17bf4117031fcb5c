#pragma once

class TDataSet;

// A CT-e still being typed: the record "Incluir CTE" stored on a station's editor (Nota, its tblnota) at once, which no
// "Gravar" of that editor has saved since. Kept on this station while the program runs.

// The record current in Nota was just stored by "Incluir CTE".
void MarcarIncluidoSemGravarCTe(TDataSet& Nota);
// The record current in Nota was saved by "Gravar".
void EsquecerIncluidoSemGravarCTe(TDataSet& Nota);
// Whether the record current in Nota is one "Incluir CTE" stored on it that no "Gravar" saved since.
bool IncluidoSemGravarCTe(TDataSet& Nota);
