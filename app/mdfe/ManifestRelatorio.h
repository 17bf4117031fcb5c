#pragma once

// The listings of the NF-e addressed to the company (table `manifestacao`): six statements, each with the total
// of its invoice values, previewed as the report RLReport1. The report is laid out from plain rows, A4 portrait in
// Arial: a header with the title "RELATORIO", today's date at the right and the column titles; one band per NF-e,
// ruled above and below, with issuer CNPJ, name and date on its first line and key and value on its second; a
// summary band with "Total" and the total text in large bold type.

#include <string>

#include <QDate>

class TDataSet;
class TQuery;
class TRelatorio;
class TTabelaMemoria;

// The listing buttons: "Imprimir todos", "Por Nome", "Por Data", "Por Valor", "Por Chave de Acesso" and
// "Imprimir por nome".
enum class TListagemManifest { Todos, PorNome, PorData, PorValor, PorChave, PorRazao };

// The window's values the statements bind: "Inicial" and "Final" (D1, D2) and the name of Edit5.
struct TFiltroListagemManifest {
    QDate Inicial, Final;
    std::string Razao;
};

// What the window shows after a listing.
struct TResultadoListagemManifest {
    std::string FonteGrade;    // the data source the grid is put on: "DTSMANIFEST" or "dtsqmanifest"
    double Soma = 0;           // of Valor_nf over the rows listed
    std::string Total;         // RLLabel7's text
    bool LimparRazao = false;  // Edit5 is emptied afterwards
};

// Posts any pending change of Tabela (TBLMANIFEST) and opens it again; runs the listing's statement on Consulta
// (qmanifest, left open on its first row), its dates and name bound as values; sums Valor_nf; previews the report
// through the registered print service. "Imprimir por nome" first shows its notice. Database failures raise.
TResultadoListagemManifest ListarManifestacoes(TListagemManifest Listagem, TDataSet& Tabela, TQuery& Consulta,
                                               const TFiltroListagemManifest& Filtro);

// "R$ " and the sum with two places and a decimal comma.
std::string TextoTotalManifest(double Soma);

// One NF-e of the listing, as printed.
struct TLinhaManifest {
    std::string Cnpj, Razao, Data, Chave;
    double Valor = 0;
};

// The columns the layout reads; call once on an empty table.
void ColunasManifest(TTabelaMemoria& Linhas);
void IncluirManifest(TTabelaMemoria& Linhas, const TLinhaManifest& Linha);
// Lays RLReport1 out on an empty report over Linhas, which must outlive the report's preparing.
void MontarRelatorioManifest(TRelatorio& Relatorio, TTabelaMemoria& Linhas, const std::string& Total);
