#pragma once

#include <string>

class TRelatorio;

// The freight receipt: one A4 portrait page whose title band holds the framed receipt with the title, the
// number and value boxes and its lines, top to bottom. The report is filled from plain values and owns no data.

struct TDadosRecibo {
    std::string NotaFiscal;   // the CT-e number
    double ValorTotal = 0;    // the freight value
    std::string Pagador;      // who pays, after "Recebi (emos) de: "
    std::string Local;        // the issuing city and state
    std::string RazaoSocial;  // the issuer line's name and document
    std::string CnpjCpf;
};

inline constexpr const char* TituloRecibo = "RECIBO";

// Adds the title band "Recibo" to an empty report and sets A4 portrait, its margins and its title. The value
// follows the workstation's decimal separator ("#####0.00"); the amount line and the address line print their
// captions alone.
void MontarReciboFrete(TRelatorio& Relatorio, const TDadosRecibo& Dados);
