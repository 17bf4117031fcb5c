#pragma once

#include <string>

// The set-based SQL the benchmarks fill their company databases with: a sequence of numbers as a common table, and
// the access keys made from 43 digits with their check digit, as the authorities make them.

// The rows 1 to Ate, as the common table s (column n).
std::string SequenciaSql(int Ate);

// The common table k, to follow a common table c whose column base holds 43 digits: the rows of c with resto, the
// modulo-11 remainder of those digits, from which ChaveSql makes the access key (weights 2 to 9 from the right, 0 for
// a remainder below 2).
std::string TabelaRestoSql();
inline constexpr const char* ChaveSql = "CONCAT(base, IF(resto < 2, 0, 11 - resto))";
