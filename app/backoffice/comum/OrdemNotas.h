#pragma once

class TDataSet;

// The back-office windows that select CT-e records show qnotassai in the order of their statement's ORDER BY: the
// first of them to open turns the data module's own order of the rows off, and the last to close turns it back on.
void DesligarOrdemNotas(TDataSet& Notas);
void RestaurarOrdemNotas(TDataSet& Notas);
