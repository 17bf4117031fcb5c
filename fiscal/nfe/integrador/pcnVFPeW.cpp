/*
 * Writes the four card-payment requests with one template. Overloads of Metodo and Parametros,
 * picked by the request type, supply the method name and a list of name, value and field type.
 * GerarXml puts them into the shared frame, with the Construtor between the opening of Metodo and
 * the Parametros group. A new request type therefore needs both overloads and an instantiation at
 * the end.
 */
#include "fiscal/nfe/integrador/pcnVFPeW.h"

#include <charconv>
#include <vector>

#include "fiscal/dfe/MensagensDFe.h"

namespace nfe {

namespace {

// Nome is a bare pointer that is not copied, so it must point to text that outlives the list, such
// as the literals used below.
struct TValorParametro {
    const char* Nome;
    TVariant Valor;
    TpcnTipoCampo Tipo;
};
using TParametros = std::vector<TValorParametro>;

// The shortest decimal form with a comma, no thousands separator: 12.5 gives "12,5".
std::string DecimalComVirgula(double Valor) {
    // The shortest form of a double takes at most 24 characters, so 64 are enough and r.ec needs
    // no check. to_chars writes a point under any locale, which is why only '.' has to be
    // replaced.
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto, Valor);
    std::string s(texto, r.ptr);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

const char* Metodo(const TEnviarPagamento&) { return "EnviarPagamento"; }
const char* Metodo(const TStatusPagamento&) { return "EnviarStatusPagamento"; }
const char* Metodo(const TVerificarStatusValidador&) { return "VerificarStatusValidador"; }
const char* Metodo(const TRespostaFiscal&) { return "RespostaFiscal"; }

TParametros Parametros(const TEnviarPagamento& P) {
    // The test validator takes the total only as text with a decimal comma.
    const bool validadorTeste = P.ChaveAcessoValidador == ChaveValidadorTeste;
    // Rows are written in list order and the names go out exactly as spelled. Both branches of the
    // total name TValorParametro because a conditional cannot choose between bare braced lists. A
    // total of 12.5 goes as the text "12,5" to the test validator and as a tcDe2 number to any
    // other.
    return {
        {"ChaveRequisicao", P.ChaveRequisicao, tcStr},
        {"Estabelecimento", P.Estabelecimento, tcStr},
        {"SerialPos", P.SerialPOS, tcStr},
        {"Cnpj", P.CNPJ, tcStr},
        {"IcmsBase", P.IcmsBase, tcDe2},
        validadorTeste ? TValorParametro{"ValorTotalVenda", DecimalComVirgula(P.ValorTotalVenda), tcStr}
                       : TValorParametro{"ValorTotalVenda", P.ValorTotalVenda, tcDe2},
        {"HabilitarMultiplosPagamentos", P.HabilitarMultiplosPagamentos, tcBoolStr},
        {"HabilitarControleAntiFraude", P.HabilitarControleAntiFraude, tcBoolStr},
        {"CodigoMoeda", P.CodigoMoeda, tcStr},
        {"EmitirCupomNFCE", P.EmitirCupomNFCE, tcBoolStr},
        {"OrigemPagamento", P.OrigemPagamento, tcStr},
    };
}

TParametros Parametros(const TStatusPagamento& P) {
    return {
        {"CodigoAutorizacao", P.CodigoAutorizacao, tcStr},
        {"Bin", P.Bin, tcStr},
        {"DonoCartao", P.DonoCartao, tcStr},
        {"DataExpiracao", P.DataExpiracao, tcStr},
        {"InstituicaoFinanceira", P.InstituicaoFinanceira, tcStr},
        {"Parcelas", P.Parcelas, tcInt},
        {"CodigoPagamento", P.CodigoPagamento, tcStr},
        {"ValorPagamento", P.ValorPagamento, tcDe2},
        {"idFila", P.IDFila, tcInt},
        {"Tipo", P.Tipo, tcStr},
        {"UltimosQuatroDigitos", P.UltimosQuatroDigitos, tcInt},
    };
}

TParametros Parametros(const TVerificarStatusValidador& P) {
    // The tax number's parameter is spelled "cnpj" here, "Cnpj" in the payment request and "CNPJ"
    // in the fiscal reply; keep each as it is.
    return {{"idFila", P.IDFila, tcInt}, {"cnpj", P.CNPJ, tcStr}};
}

TParametros Parametros(const TRespostaFiscal& P) {
    return {
        {"idFila", P.IDFila, tcInt},
        {"ChaveAcesso", P.ChaveAcesso, tcStr},
        {"Nsu", P.Nsu, tcStr},
        {"NumerodeAprovacao", P.NumerodeAprovacao, tcStr},
        {"Bandeira", P.Bandeira, tcStr},
        {"Adquirente", P.Adquirente, tcStr},
        {"CNPJ", P.CNPJ, tcStr},
        {"ImpressaoFiscal", P.ImpressaoFiscal, tcStr},
        {"NumeroDocumento", P.NumeroDocumento, tcStr},
    };
}

}  // namespace

template <class TPedido>
bool TVFPeEscritor<TPedido>::GerarXml() {
    ReiniciarGerador(Gerador);
    TMetodo metodo(Gerador);
    // Off while opening, because GerarMetodo would otherwise open Parametros at once and the
    // Construtor would end up inside it.
    metodo.AdicionarParametros = false;
    metodo.GerarMetodo(Pedido.Identificador, "VFP-e", Metodo(Pedido));
    TConstrutor(Gerador).GerarConstructor("chaveAcessoValidador", Pedido.ChaveAcessoValidador);
    Gerador.wGrupo("Parametros");
    TParametro parametro(Gerador);
    // The temporary list lives until the loop ends, so the references to its rows stay valid.
    for (const TValorParametro& p : Parametros(Pedido)) parametro.GerarParametro(p.Nome, p.Valor, p.Tipo);
    // On again so that FinalizarMetodo closes the Parametros group opened by hand above.
    metodo.AdicionarParametros = true;
    metodo.FinalizarMetodo();
    return Gerador.ListaDeAlertas.Empty();
}

template class TVFPeEscritor<TEnviarPagamento>;
template class TVFPeEscritor<TStatusPagamento>;
template class TVFPeEscritor<TVerificarStatusValidador>;
template class TVFPeEscritor<TRespostaFiscal>;

}  // namespace nfe
