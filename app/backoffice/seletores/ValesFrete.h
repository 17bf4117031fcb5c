#pragma once

#include <map>
#include <string>

class TRelatorio;

// The carrier's paper vouchers of a CT-e: the receipt "RECIBO" the recipient signs and the small delivery receipt
// "Comprovante de Entrega", filled from the CT-e or blank for filling in by hand. Each is one A4 portrait page with
// 1 mm margins holding its copies.

enum class TVale {
    ComprovantesEmBranco,  // six blank delivery receipts, three rows of two
    Comprovantes,          // two delivery receipts side by side
    RecibosEmBranco,       // two blank receipts, upper and lower half
    RecibosDuasVias,       // two receipts with the stamp, upper and lower half
    ReciboUmaVia           // one receipt with the stamp, upper half
};

// What the vouchers print, by column: the CT-e record's NotaFiscal, nomecliente, Campo3, Campo1, Obs1; its invoice
// line's Descprod, FCI, Modbc, LocalEstoque, Qte, COMB; the company's Fantasia, Endereco, Num, Bairro, Cidade,
// Estado, Telefone; and Carimbo, the printing date and time. A missing value prints empty.
using TDadosVale = std::map<std::string, std::string>;

// Adds the voucher's single band to an empty report and sets its page, margins and titles. The blank vouchers print
// the company's values only.
void MontarVale(TRelatorio& Relatorio, TVale Vale, const TDadosVale& Dados);
