/*
 * Assembles SQL text only; the counting and the arithmetic are left to the server.
 */
#include "bench/ChavesSql.h"

// The table refers to itself, so the query must open with WITH RECURSIVE.
std::string SequenciaSql(int Ate) {
    return "s AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM s WHERE n < " + std::to_string(Ate) + ")";
}

std::string TabelaRestoSql() {
    std::string soma;
    // Digit 43 weighs 2, digit 36 weighs 9, digit 35 starts again at 2 and digit 1 weighs 4.
    for (int i = 1; i <= 43; ++i)
        soma += (i > 1 ? " + " : "") + std::string("SUBSTRING(base, ") + std::to_string(i) + ", 1) * " +
                std::to_string(2 + (43 - i) % 8);
    return ", k AS (SELECT c.*, MOD(" + soma + ", 11) AS resto FROM c)";
}
