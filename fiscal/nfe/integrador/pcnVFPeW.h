#pragma once

// The writers of the four VFP-e requests: the frame with component "VFP-e", the request's method, the Construtor
// with its validator key and one Parametros group with the request's parameters in their fixed order.

#include <string>

#include "fiscal/nfe/integrador/pcnVFPe.h"
#include "fiscal/xml/pcnGerador.h"

namespace nfe {

template <class TPedido>
class TVFPeEscritor {
public:
    explicit TVFPeEscritor(const TPedido& APedido) : Pedido(APedido) {}

    TGerador Gerador;
    const TPedido& Pedido;
    TGeradorOpcoes& Opcoes() { return Gerador.Opcoes; }

    // True when the writer collected no alert.
    bool GerarXml();
};

using TEnviarPagamentoW = TVFPeEscritor<TEnviarPagamento>;
using TStatusPagamentoW = TVFPeEscritor<TStatusPagamento>;
using TVerificarStatusValidadorW = TVFPeEscritor<TVerificarStatusValidador>;
using TRespostaFiscalW = TVFPeEscritor<TRespostaFiscal>;

extern template class TVFPeEscritor<TEnviarPagamento>;
extern template class TVFPeEscritor<TStatusPagamento>;
extern template class TVFPeEscritor<TVerificarStatusValidador>;
extern template class TVFPeEscritor<TRespostaFiscal>;

}  // namespace nfe
