#pragma once

#include <string>

#include "app/backoffice/financeiro/ConsultasLancamento.h"

class TDataSet;
class TRelatorio;
class TTabelaMemoria;

// The due-date listings of the instalments on the banded report layer, A4 portrait with 1 mm margins, in Arial:
// the general list (title given), the receivables list ("Contas a Receber") and the payables list ("Contas a
// Pagar"). The heading (title, print date, "Pag. " and the page number) prints once, before the first instalment;
// each instalment prints as captions and values between two rules, its value as "#,###,##0.00" with the
// workstation's separators; the summary with the totals follows the last instalment.

inline constexpr const char* TituloListaGeral = "Relatorio de Lançamentos";

// Gives Linhas the instalment columns (Numnota, Nome, DataEmissao, Entrada, Saida, Historico, DataVencimento,
// Valor); values are texts, dates in the short date format and Valor as a plain number with a "." ("1234.567").
void ColunasLancamento(TTabelaMemoria& Linhas);
// Appends the current row of Parcelas to Linhas (made by ColunasLancamento).
void AcrescentarLancamento(TTabelaMemoria& Linhas, TDataSet& Parcelas);
// A value of the Valor column as the listings and receipts print it: "1.234,57".
std::string ValorImpresso(const std::string& Valor);

// Lays the list of kind Lista (Geral, Receber or Pagar) on an empty Relatorio, which keeps pointing at Linhas.
// Titulo is the general list's title; the other two have their own.
void MontarRelatorioLancamentos(TRelatorio& Relatorio, TTabelaMemoria& Linhas, TImpressoConsulta Lista,
                                const std::string& Titulo, const TTotaisLancamento& Totais);
