#pragma once

#include <string>

class TRelatorio;
class TTabelaMemoria;

// The listings of the CT-e reports window, laid out on A4 portrait in Arial from plain rows: a memory table whose
// column Tipo tells each row's kind, so that one table carries a CT-e followed by its lines, or a group of the
// sales listings followed by its families. Each detail band prints only the rows of its kind. The layouts read no
// dataset and no window; the date they print is today's.
enum class TLayoutNotas {
    RLReport1,                  // detailed: each CT-e with its lines
    RLReport2,                  // compact: two CT-e in each row
    RLReport3,                  // one client: CT-e, lines and the pieces count
    rlreportporcontato1,        // one contact, detailed, with the pieces count
    RLReportporcontatosimples,  // one contact, the pieces count alone
    RLReport4,                  // the period's CT-e with their state and the grand total
    rlreffaturadas,             // the lines by reference with the pieces count and the money total
    RLQUICKREPVENDAS,           // the families of every contact of the period
    rlvendasporcontato,         // the families of one contact
};

// Kinds of rows.
inline constexpr const char* LinhaNota = "N";     // a CT-e (a pair of them in RLReport2)
inline constexpr const char* LinhaItem = "I";     // a line of the CT-e above, or a reference row
inline constexpr const char* LinhaGrupo = "G";    // a contact's group of the sales listings
inline constexpr const char* LinhaFamilia = "F";  // a family total of the group above

struct TNotaListada {
    std::string Nota, Cliente, Cnpj, Contato, Cfop;
    std::string Data;  // short date text
    double Total = 0;
    bool Transmitida = false;  // sent and not cancelled
};

struct TLinhaListada {
    std::string Produto, Unid;
    double Qte = 0, ValorTotal = 0, Icms = 0;
};

// The texts the layouts take from the window rather than from the rows.
struct TRotulosRelatorio {
    std::string Contato;     // contact label of the per-contact and sales layouts
    std::string Periodo;     // "01/03/2023 até 31/03/2023"
    int Pares = 0;           // pieces count of the closing bands
    std::string Total;       // closing total of RLReport4
    std::string ValorTotal;  // "Valor total:" of the references listing
};

// The columns every layout reads; call once on an empty table.
void ColunasRelatorioNotas(TTabelaMemoria& Linhas);
void IncluirNota(TTabelaMemoria& Linhas, const TNotaListada& Nota);
void IncluirLinha(TTabelaMemoria& Linhas, const TLinhaListada& Linha);
// RLReport2: the CT-e goes into the second cell of the last row when that row has one CT-e, else into a new row.
void IncluirNotaEmPar(TTabelaMemoria& Linhas, const TNotaListada& Nota);
void IncluirGrupo(TTabelaMemoria& Linhas, const std::string& Contato);
void IncluirFamilia(TTabelaMemoria& Linhas, const std::string& Familia, double Qte, const std::string& Unid);

// Lays the layout out on an empty report over Linhas, which must outlive the report's preparing.
void MontarRelatorioNotas(TRelatorio& Relatorio, TLayoutNotas Layout, TTabelaMemoria& Linhas,
                          const TRotulosRelatorio& Rotulos);
