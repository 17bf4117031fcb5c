#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"

class TDataSet;

// The code and unit rules of a supplier's NF-e recorded as an entry invoice: what the NF-e's CFOP, nature, unit,
// PIS/COFINS situation and payment form become in the entry record and its goods lines.

// Values reduced to two decimals: trunc(Valor x 100 + 0.5) / 100.
double DuasCasas(double Valor);
// A stock quantity or rate kept as text: empty counts as 0, anything else must be a number (EConvertError naming
// the column otherwise).
double NumeroDoTexto(const std::string& Texto, const char* Coluna);

// The text a stock item's running quantity (QtdDefault of Estoque) keeps once an entry NF-e has added to it: Total
// with as many decimals as the column shows. When even its whole part does not fit, raises EROZuException naming
// the NF-e's item (its number and product), so that the import refuses the whole NF-e before it writes anything: a
// load cut short would add the other items a second time when the NF-e is loaded again.
std::string QuantidadeEstoque(TDataSet& Estoque, double Total, int Item, const std::string& Produto);

// The entry CFOP of a purchase: "2101" for an NF-e CFOP whose digits are above 5999 (from another state),
// otherwise "1101".
std::string CfopEntrada(const std::string& CfopNFe);
// The entry CFOP of a returned sale: "1201" below 6000, "2201" above; empty for exactly 6000 (no return code).
std::string CfopDevolucao(const std::string& CfopNFe);
// Whether the NF-e's nature marks a returned sale: its first nine characters are "DEVOLUCAO" or "DEVOLUÇÃO",
// compared exactly.
bool NaturezaDevolucao(const std::string& NatOp);

// The stock unit of the NF-e's commercial unit, in capitals: "PR"/"PRS" "PAR", "MT"/"MTS" "MET", "H18" "LT".
std::string UnidadeEstoque(const std::string& UCom);
// Whether the unit is a box ("CX" or "CXA", in capitals), whose rate must be looked at.
bool UnidadeCaixa(const std::string& UCom);

// The code text of a PIS or COFINS situation: the two digits of 01 to 04 and 06 to 09 and 99; empty for any
// other (05 and 49 to 98), which keeps the previous product's code.
std::string CodigoPisCofins(TpcnCstPis Cst);
std::string CodigoPisCofins(TpcnCstCofins Cst);

// The item of the record editor's payment-type box for the NF-e's payment form, or -1 for a form it lacks.
int ItemTipoPagamento(TpcnFormaPagamento Forma);
// The items of that box, in order.
inline constexpr const char* ItensTipoPagamento[] = {
    "Dinheiro",    "Cheque",          "BoletoBancario", "SemPagamento", "CartaoCredito",   "CartaoDebito",
    "CreditoLoja", "ValeAlimentacao", "ValeRefeicao",   "ValePresente", "ValeCombustivel", "Outro"};
