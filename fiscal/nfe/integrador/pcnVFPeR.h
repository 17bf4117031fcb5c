#pragma once

// The readers of the VFP-e replies (and of a card-payment request read back). Each clears its data object and
// reads from the whole text; field names are matched without regard to letter case, a missing field reads as
// empty text or 0. A reader never fails on outside text: LerXml answers false instead.

#include "fiscal/nfe/integrador/pcnVFPe.h"
#include "fiscal/xml/pcnLeitor.h"

namespace nfe {

template <class TDados>
class TVFPeLeitor {
public:
    explicit TVFPeLeitor(TDados& ADados) : Dados(ADados) {}

    TLeitor Leitor;  // Leitor.Arquivo holds the text to read
    TDados& Dados;

    bool LerXml();
};

using TEnviarPagamentoR = TVFPeLeitor<TEnviarPagamento>;
using TRespostaPagamentoR = TVFPeLeitor<TRespostaPagamento>;
using TRespostaStatusPagamentoR = TVFPeLeitor<TRespostaStatusPagamento>;
using TRespostaVerificarStatusValidadorR = TVFPeLeitor<TRespostaVerificarStatusValidador>;
using TRetornoRespostaFiscalR = TVFPeLeitor<TRetornoRespostaFiscal>;

extern template class TVFPeLeitor<TEnviarPagamento>;
extern template class TVFPeLeitor<TRespostaPagamento>;
extern template class TVFPeLeitor<TRespostaStatusPagamento>;
extern template class TVFPeLeitor<TRespostaVerificarStatusValidador>;
extern template class TVFPeLeitor<TRetornoRespostaFiscal>;

}  // namespace nfe
