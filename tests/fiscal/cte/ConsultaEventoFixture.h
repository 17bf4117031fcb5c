#pragma once

// Test support for the CT-e protocol query and the events against the fake authority.

#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "WebServicesFixture.h"

namespace cte_teste {

inline constexpr const char* PacoteEsquemasCTe = "PL_CTe_300a_NT2022.001/";
inline constexpr const char* InfEventoXmlsec1 = "http://www.portalfiscal.inf.br/cte:infEvento";

// A document the authority authorized (sent synchronously under lot nCT, with its state code cUF), in the list
// as sent: processed, with its protocol.
cte::Conhecimento& DocumentoAutorizado(ComponenteServicosTeste& Teste, int nCT, int cUF = 35);
// The same document loaded again from its signed text alone, without protocol: the list holds only it.
cte::Conhecimento& DocumentoAutorizadoSemProtocolo(ComponenteServicosTeste& Teste, int nCT, int cUF = 35);

// The request carried in the body of a recorded SOAP call.
std::string DadosDoPedido(const TFakeAuthority::Requisicao& Pedido);
// The last segment of the SOAP action of every request from the Primeiro-th on, in order.
std::vector<std::string> AcoesDesde(const TFakeAuthority& Autoridade, size_t Primeiro);

// A cancellation queued in the component: of Chave (empty: left to the component), by the test certificate's
// company, dated DataEvento(), with the justification and the protocol given.
inline constexpr const char* ProtocoloCancelado = "135240000000001";
cte::TInfEvento& NovoCancelamento(cte::TROZuCTe& Componente, const std::string& Chave,
                                  const std::string& xJust = "Erro de digitação Ação",
                                  const std::string& nProt = ProtocoloCancelado);

}  // namespace cte_teste
