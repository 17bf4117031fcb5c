#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One column of an order, and whether it descends.
struct TColunaOrdem {
    std::string Coluna;
    bool Descendente = false;
};

// A SELECT that reads the rows of one table as they stand: "SELECT * FROM t" or a list of its columns, optionally with
// a condition of its own ("WHERE SAIDA like 'X'", "WHERE tipodocfisc=1", "WHERE nome LIKE ?") and an ORDER BY of its
// columns. A dataset reads such a text in windows, sending its condition as written with every window.
struct TSelectSimples {
    std::string Tabela;
    std::string Colunas;   // "*" or the text's list, as written
    std::string Condicao;  // as written; empty: every row
    size_t Marcas = 0;     // the "?" marks of the condition, bound in order
    std::vector<TColunaOrdem> Ordem;
};

// The parts of Sql when it is such a text; none when it does more (a join, a group, a limit, a subquery, a union, a
// lock, a comment) or cannot be read (an unclosed quote or parenthesis).
std::optional<TSelectSimples> AnalisarSelectSimples(std::string_view Sql);
