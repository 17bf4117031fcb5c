#pragma once

#include <string>

class TRelatorio;
class TTabelaMemoria;

// The listing of the CT-e carried by MDF-e manifests (RLReportCTE), A4 portrait in Arial, from plain rows: each
// CT-e in a band of four lines ruled above and below; the closing band with the counts and the totals stands at
// the foot of the last page. The layout reads no dataset and no window; the date it prints is today's, in full.

struct TCteRelacionado {
    std::string NotaFiscal;
    std::string Nfe;  // the number of the invoice carried
    std::string Remetente, CnpjRemetente;
    std::string Destinatario, CnpjDestinatario;
    std::string DataEmissao;  // short date text
    std::string PesoBruto, Volumes, Destino, Uf;
    double ValorFrete = 0, ValorCarga = 0;
};

struct TTotaisRelacaoCtes {
    std::string Motorista;  // the header's driver label: empty, or "Motorista " and the name
    int Manifestos = 0;
    int Ctes = 0;
    double Fretes = 0, Cargas = 0;
};

// The columns the layout reads; call once on an empty table.
void ColunasRelacaoCtes(TTabelaMemoria& Linhas);
void IncluirCteRelacionado(TTabelaMemoria& Linhas, const TCteRelacionado& Cte);

// Lays the listing out on an empty report over Linhas, which must outlive the report's preparing.
void MontarRelacaoCtes(TRelatorio& Relatorio, TTabelaMemoria& Linhas, const TTotaisRelacaoCtes& Totais);

// The date as the listing's header writes it: "quinta-feira, 9 de março de 2023".
std::string DataPorExtenso(int Ano, int Mes, int Dia);
