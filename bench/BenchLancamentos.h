#pragma once

#include <vector>

#include "bench/Medida.h"

// The general list of the payables and receivables window over 1,000 and 8,000 generated instalments, laid out
// and written as a PDF file with TFiltroPDF, beside the floor of the same run: the same pages painted straight onto
// a QPdfWriter with QPainter. Prints the rows per second of each size and returns the table's lines (each list
// against its floor, and the larger list against the smaller).
std::vector<TLinhaTabela> MedirListaLancamentos(int Rodadas);
