#pragma once

// Money amounts, rates, weights and most quantities of every document model. The layouts give them four decimal
// places at most; a reader rounds what it stores in such a field to four places, even where the layout writes
// more.
using Currency = double;
