#pragma once

// Test support for the NF-e query and events against the fake authority over real HTTPS: a component of São
// Paulo in homologation saving its files, NF-e the authority authorized, and what the authority received.

#include <string>
#include <vector>

#include "WebServicesFixture.h"

namespace nfe_teste {

inline constexpr const char* NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* InfEventoNFeXmlsec1 = "http://www.portalfiscal.inf.br/nfe:infEvento";
inline constexpr const char* AcaoConsulta = "/NFeConsultaProtocolo4/nfeConsultaNF";
inline constexpr const char* AcaoEvento = "/NFeRecepcaoEvento4/nfeRecepcaoEvento";

// The component set up to talk to its own fake authority, saving requests, replies and documents.
struct ServicosHttps {
    ComponenteServicosTeste Teste;
    TFakeAuthority Autoridade;

    ServicosHttps();
    // An NF-e of state cUF, number nNF, that the authority authorized (sent synchronously), loaded again from
    // its signed text without the protocol, alone in the list.
    nfe::NotaFiscal& NotaAutorizadaSemProtocolo(int nNF = 21, int cUF = 35);
    // The last segments of the SOAP actions of the requests from the Primeiro-th on.
    std::vector<std::string> AcoesDesde(size_t Primeiro) const;
    // The whole SOAP action of the last request.
    std::string UltimaAcao() const;
};

// The evento elements of a batch, in order.
std::vector<std::string> EventosDoLote(const std::string& Lote);
// An event queued for the loaded NF-e of key Chave (or the given one), of kind Tipo.
nfe::TInfEvento& NovoEvento(nfe::TROZuNFe& Componente, TpcnTpEvento Tipo, const std::string& Chave, int nSeqEvento = 1);

}  // namespace nfe_teste
