#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QVariant>

class TDataSet;

// The queries of the payables and receivables window over the instalments (lancpag): each button's statement,
// which rows its totals sum, the printout it previews and the general list's title. Statements hold "?" marks for
// the due-date pair, in the order the text uses them (the combined ones use the pair twice).

enum class TImpressoConsulta { Nenhum, Geral, Receber, Pagar, Recibos };

// One side of a totals step: the rows whose flag column (Entrada or Saida) is 1 and, when Estado is set, whose
// Quitado is that state.
struct TLadoTotais {
    bool Soma = false;
    const char* Estado = nullptr;
};
struct TRegraTotais {
    TLadoTotais Entradas, Saidas;
};

struct TConsultaLancamento {
    const char* Botao;  // the button's object name
    const char* Texto;  // its caption
    const char* Sql;
    const TRegraTotais* Totais;  // null: the query changes no totals
    TImpressoConsulta Impresso;
    const char* Titulo = nullptr;  // the general list's title; null keeps the last one
    bool TituloComDatas = false;   // the title ends in "<first date> e <second date>"
};

std::span<const TConsultaLancamento> ConsultasLancamento();
// The row of that button; std::out_of_range names it when there is none.
const TConsultaLancamento& ConsultaLancamento(std::string_view Botao);

// Every instalment, unordered: the list the window starts and ends with.
inline constexpr const char* SqlTodasParcelas = "SELECT * FROM LANCPAG";
// The typed filters: the text is the whole LIKE pattern.
inline constexpr const char* SqlFiltroMovimento = "SELECT * FROM LANCPAG WHERE numnota like ? ORDER BY NUMNOTA";
inline constexpr const char* SqlFiltroNome = "SELECT * FROM LANCPAG WHERE nome like ? ORDER BY NUMNOTA";

// The values of Sql's "?" marks: Inicio and Fim by turns.
std::vector<QVariant> DatasDaConsulta(const std::string& Sql, QDate Inicio, QDate Fim);

struct TTotaisLancamento {
    double Entradas = 0;
    double Saidas = 0;
    double Valor() const { return Entradas - Saidas; }
};

// Whether the current row of Parcelas counts on each side of Regra, and what it adds there (plain sums, unrounded).
void SomarParcela(TTotaisLancamento& Totais, const TRegraTotais& Regra, TDataSet& Parcelas);
