/*
 * Brings documents to the authorized state through the fake authority, reads back the requests it
 * recorded and queues cancellations. The document helpers return references into the component's
 * list, so clearing that list ends their use.
 */
#include "ConsultaEventoFixture.h"

#include <gtest/gtest.h>

#include "EventoFixture.h"
#include "fiscal/xml/XmlTags.h"

namespace cte_teste {
using namespace cte;

Conhecimento& DocumentoAutorizado(ComponenteServicosTeste& Teste, int nCT, int cUF) {
    Conhecimento& documento = Teste.NovoDocumentoDoAmbiente(nCT);
    documento.CTe.ide.cUF = cUF;
    // EXPECT records a failure and goes on, as ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(Teste.Componente.Enviar(int64_t{nCT}, false, true));
    EXPECT_TRUE(documento.Confirmado());
    return documento;
}

Conhecimento& DocumentoAutorizadoSemProtocolo(ComponenteServicosTeste& Teste, int nCT, int cUF) {
    // The signed text is copied out before the list is cleared, since clearing drops the document
    // it comes from.
    const std::string assinado = ElementoComNamespace(DocumentoAutorizado(Teste, nCT, cUF).XMLAssinado(), "CTe");
    TConhecimentos& lista = Teste.Componente.Conhecimentos();
    lista.Clear();
    EXPECT_TRUE(lista.LoadFromString(assinado));
    return lista.Items(0);
}

std::string DadosDoPedido(const TFakeAuthority::Requisicao& Pedido) {
    return LerConteudoTag(Pedido.CorpoBytes, "cteDadosMsg");
}

std::vector<std::string> AcoesDesde(const TFakeAuthority& Autoridade, size_t Primeiro) {
    std::vector<std::string> acoes;
    const auto pedidos = Autoridade.Requisicoes();
    for (size_t i = Primeiro; i < pedidos.size(); ++i) {
        std::string acao = pedidos[i].Cabecalho("SOAPAction");
        // A quoted action "a/b/c" first loses its closing quote and then gives c. A request
        // without the header still adds an empty entry, which keeps positions aligned with the
        // requests.
        if (!acao.empty() && acao.back() == '"') acao.pop_back();
        acoes.push_back(acao.substr(acao.rfind('/') + 1));
    }
    return acoes;
}

TInfEvento& NovoCancelamento(TROZuCTe& Componente, const std::string& Chave, const std::string& xJust,
                             const std::string& nProt) {
    TInfEvento& evento = Componente.EventoCTe().Evento.New().InfEvento;
    evento.tpEvento = teCancelamento;
    evento.chCTe = Chave;
    evento.CNPJ = Chave.empty() ? "" : CNPJEmitente;
    evento.dhEvento = DataEvento();
    evento.detEvento.xJust = xJust;
    evento.detEvento.nProt = nProt;
    return evento;
}

}  // namespace cte_teste
