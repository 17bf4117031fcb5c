#pragma once

#include <QString>

class TDataSet;

// A field of the current row as the data-aware controls show it; empty without an open dataset or a row.
QString TextoDaParcela(TDataSet& Parcelas, const char* Campo);
