/*
 * Fills the data objects from reply text. LerXml clears the object, points the search at the whole
 * text and calls the Ler overload that matches the data type. The reply overloads then pass the
 * same text to TIntegradorResposta for the integrator's head, except when a bare text is taken
 * whole.
 */
#include "fiscal/nfe/integrador/pcnVFPeR.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

double LerDecimal(TLeitor& L, const std::string& Tag) { return L.rCampo(tcDe2, Tag).ToDouble(); }

// A reply that names neither a retorno nor the integrator is a bare text, taken whole.
bool RespostaSimples(const std::string& Texto) {
    // Upper case makes the test blind to letter case, and the words count anywhere in the text,
    // not only as tags. "OK" is a bare text, while "<Retorno>OK</Retorno>" is not.
    const std::string maiusculo = UpperCase(Texto);
    return maiusculo.find("RETORNO") == std::string::npos && maiusculo.find("INTEGRADOR") == std::string::npos;
}

void Ler(TLeitor& L, TEnviarPagamento& D) {
    D.Identificador = LerInteiro(L, "identificador");
    D.ChaveAcessoValidador = LerTexto(L, "chaveAcessoValidador");
    D.ChaveRequisicao = LerTexto(L, "chaveRequisicao");
    D.Estabelecimento = LerTexto(L, "Estabelecimento");
    D.CNPJ = LerTexto(L, "CNPJ");
    D.SerialPOS = LerTexto(L, "SerialPOS");
    D.IcmsBase = LerDecimal(L, "IcmsBase");
    D.ValorTotalVenda = LerDecimal(L, "ValorTotalVenda");
}

void Ler(TLeitor& L, TRespostaPagamento& D) {
    D.IDPagamento = LerInteiro(L, "IDPagamento");
    D.Mensagem = LerTexto(L, "Mensagem");
    D.StatusPagamento = LerTexto(L, "StatusPagamento");
    D.Retorno = LerTexto(L, "retorno");
    // LerResposta searches with a reader of its own, so it starts from the full text whatever L
    // has narrowed to.
    D.IntegradorResposta.LerResposta(L.Arquivo);
}

// Campo is a member of D, chosen by the caller, which lets two reply types share this path
// although they keep the text in different fields.
template <class TDados>
void LerRetornoOuTexto(TLeitor& L, TDados& D, std::string& Campo) {
    if (RespostaSimples(L.Arquivo)) {
        Campo = L.Arquivo;
        return;
    }
    Campo = LerTexto(L, "retorno");
    D.IntegradorResposta.LerResposta(L.Arquivo);
}

void Ler(TLeitor& L, TRespostaStatusPagamento& D) { LerRetornoOuTexto(L, D, D.Retorno); }
void Ler(TLeitor& L, TRetornoRespostaFiscal& D) { LerRetornoOuTexto(L, D, D.IdRespostaFiscal); }

void Ler(TLeitor& L, TRespostaVerificarStatusValidador& D) {
    D.CodigoAutorizacao = LerTexto(L, "CodigoAutorizacao");
    D.Bin = LerTexto(L, "Bin");
    D.DonoCartao = LerTexto(L, "DonoCartao");
    D.DataExpiracao = LerTexto(L, "DataExpiracao");
    D.InstituicaoFinanceira = LerTexto(L, "InstituicaoFinanceira");
    D.Parcelas = LerInteiro(L, "Parcelas");
    D.UltimosQuatroDigitos = LerInteiro(L, "UltimosQuatroDigitos");
    D.CodigoPagamento = LerTexto(L, "CodigoPagamento");
    D.ValorPagamento = LerDecimal(L, "ValorPagamento");
    D.IDFila = LerInteiro(L, "idFila");
    D.Tipo = LerTexto(L, "Tipo");
    D.Retorno = LerTexto(L, "retorno");
    D.IntegradorResposta.LerResposta(L.Arquivo);
}

}  // namespace

template <class TDados>
bool TVFPeLeitor<TDados>::LerXml() {
    // Cleared outside the try, so old values are gone even when reading fails. Fields read before
    // an exception keep their new values when false is returned.
    Dados.Clear();
    try {
        Leitor.Grupo = Leitor.Arquivo;
        Ler(Leitor, Dados);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The template body is visible only in this source file, so each data type needs its Ler overload
// above, an instantiation here and the extern declaration in the header.
template class TVFPeLeitor<TEnviarPagamento>;
template class TVFPeLeitor<TRespostaPagamento>;
template class TVFPeLeitor<TRespostaStatusPagamento>;
template class TVFPeLeitor<TRespostaVerificarStatusValidador>;
template class TVFPeLeitor<TRetornoRespostaFiscal>;

}  // namespace nfe
