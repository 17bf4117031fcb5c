#pragma once

#include <string>

#include <QImage>

class TRelatorio;
class TTabelaMemoria;

// The instalment receipts on the banded report layer, A4 portrait with 1 mm margins: one page per instalment of
// the memory table (columns of ColunasLancamento), holding two copies split by a cut line of dashes, the first
// labelled "Pagamos", the second "Recebemos". Each copy has the title "Recibo de mensalidade", the logo (none when
// the image is null), the company's data, the payer, the value, the due date, the contract text, the place with
// the emission date and a signature block.

// The company lines of the receipt, from the current companies row.
struct TEmpresaRecibo {
    std::string CNPJ, InscEstadual, Endereco, Num, Bairro, Cidade, Estado, Telefone;
};

inline constexpr const char* TituloReciboMensalidade = "Recibo de mensalidade";

// Lays the receipts on an empty Relatorio, which keeps pointing at Linhas.
void MontarReciboMensalidade(TRelatorio& Relatorio, TTabelaMemoria& Linhas, const TEmpresaRecibo& Empresa,
                             const QImage& Logo);
