/*
 * Maps an NF-e's codes, units and amounts to entry values from the arguments alone, through small
 * constant tables or by comparing the CFOP's digits as a number. What a table lacks comes back in
 * a form the caller can tell: an empty code, -1, or the unit itself in capitals. NumeroDoTexto and
 * QuantidadeEstoque raise instead, so that a bad amount stops the import.
 */
#include "app/base/RegrasEntradaNFe.h"

#include <cmath>
#include <string_view>

#include "app/base/CamposDataSet.h"
#include "app/base/RotinasGerais.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The CFOP's digits as a number; 0 when it has none.
long long NumeroCfop(const std::string& Cfop) {
    // Punctuation drops out, so "5.102" counts as 5102. The cut at 18 digits keeps std::stoll
    // within a long long, which would otherwise throw on a longer run.
    const std::string digitos = ApenasNumeros(Cfop).substr(0, 18);
    return digitos.empty() ? 0 : std::stoll(digitos);
}

struct TUnidade {
    std::string_view UCom, Estoque;
};
constexpr TUnidade Unidades[] = {{"PR", "PAR"}, {"PRS", "PAR"}, {"MT", "MET"}, {"MTS", "MET"}, {"H18", "LT"}};

// The situations whose code text is their own two digits.
constexpr std::string_view CodigosProprios[] = {"01", "02", "03", "04", "06", "07", "08", "09", "99"};

std::string CodigoProprio(const std::string& Texto) {
    for (std::string_view c : CodigosProprios)
        if (Texto == c) return Texto;
    return "";
}

struct TTipoPagamento {
    TpcnFormaPagamento Forma;
    int Item;
};
// Item is the position in ItensTipoPagamento of the header, so the two lists must change together:
// fpCreditoLoja has 6, where "CreditoLoja" stands.
constexpr TTipoPagamento TiposPagamento[] = {
    {fpDinheiro, 0},      {fpCheque, 1},       {fpBoletoBancario, 2},   {fpSemPagamento, 3},
    {fpCartaoCredito, 4}, {fpCartaoDebito, 5}, {fpCreditoLoja, 6},      {fpValeAlimentacao, 7},
    {fpValeRefeicao, 8},  {fpValePresente, 9}, {fpValeCombustivel, 10}, {fpOutro, 11},
};

}  // namespace

// 2.567 becomes 256.7 + 0.5 = 257.2, cut to 257, and so 2.57.
double DuasCasas(double Valor) { return std::trunc(Valor * 100 + 0.5) / 100; }

double NumeroDoTexto(const std::string& Texto, const char* Coluna) {
    if (Trim(Texto).empty()) return 0;
    // NaN stands for a text that is no number, so that a typed "0" is not mistaken for a failure.
    const double v = TextoParaDecimalDef(Texto, std::nan(""));
    if (std::isnan(v)) throw EConvertError("'" + Texto + "' não é um número válido em " + Coluna);
    return v;
}

std::string QuantidadeEstoque(TDataSet& Estoque, double Total, int Item, const std::string& Produto) {
    if (std::optional<std::string> texto = NumeroCabivel(Estoque, "QtdDefault", Total)) return *texto;
    throw EROZuException("O item " + std::to_string(Item) + " da NF-e (" + Produto +
                         ") deixaria a quantidade do produto no estoque em " + DecimalParaTextoSistema(Total) +
                         ", que não cabe nos " + std::to_string(Estoque.FieldByName("QtdDefault").Def().Tamanho) +
                         " caracteres da quantidade do estoque: nada foi importado.");
}

std::string CfopEntrada(const std::string& CfopNFe) { return NumeroCfop(CfopNFe) > 5999 ? "2101" : "1101"; }

std::string CfopDevolucao(const std::string& CfopNFe) {
    // 5202 gives "1201" and 6202 gives "2201"; a CFOP without digits counts as 0 and gives "1201"
    // as well.
    const long long cfop = NumeroCfop(CfopNFe);
    if (cfop < 6000) return "1201";
    return cfop > 6000 ? "2201" : "";
}

bool NaturezaDevolucao(const std::string& NatOp) {
    // The cut counts characters, not bytes: Ç and Ã take two bytes each in UTF-8, so the accented
    // word is 11 bytes long.
    const std::string inicio = Utf8Prefixo(NatOp, 9);
    return inicio == "DEVOLUCAO" || inicio == "DEVOLUÇÃO";
}

std::string UnidadeEstoque(const std::string& UCom) {
    const std::string unidade = Maiusculas(UCom);
    for (const TUnidade& u : Unidades)
        if (unidade == u.UCom) return std::string(u.Estoque);
    // A unit outside the table is kept, in capitals.
    return unidade;
}

bool UnidadeCaixa(const std::string& UCom) {
    const std::string unidade = Maiusculas(UCom);
    return unidade == "CX" || unidade == "CXA";
}

std::string CodigoPisCofins(TpcnCstPis Cst) { return CodigoProprio(CstPisToStr(Cst)); }

std::string CodigoPisCofins(TpcnCstCofins Cst) { return CodigoProprio(CstCofinsToStr(Cst)); }

int ItemTipoPagamento(TpcnFormaPagamento Forma) {
    for (const TTipoPagamento& t : TiposPagamento)
        if (t.Forma == Forma) return t.Item;
    return -1;
}
