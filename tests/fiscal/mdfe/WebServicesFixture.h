#pragma once

// Test support for the MDF-e web services: a component of São Paulo in homologation whose services table points at
// a given address (the fake authority), recording the component's status changes, its log lines and its waits;
// manifests and events the authority is told it authorized.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "FakeAuthority.h"
#include "ManifestoFixture.h"
#include "ServicosMDFeTeste.h"

namespace mdfe_teste {

inline constexpr const char* NamespaceMDFe = "http://www.portalfiscal.inf.br/mdfe";
// The signed element of an event for Xmlsec1Aceita.
inline constexpr const char* InfEventoMDFeXmlsec1 = "http://www.portalfiscal.inf.br/mdfe:infEvento";

class ComponenteServicosTeste : public ComponenteMDFeTeste {
public:
    // The services table (UrlBase + "/" + section + "/" + service) goes into Pasta; saving of requests and
    // replies is off until a test turns it on. The component never sleeps: its waits are recorded.
    explicit ComponenteServicosTeste(const std::string& UrlBase = UrlBaseServicos);

    // Sends to the authority with the A1 test certificate, trusting the test CA. Make the component before the
    // authority: making it empties the test's folder.
    void Conectar(const TFakeAuthority& Autoridade, int TimeOut = 30000);
    // NovoManifesto (issued in Minas Gerais, key ChaveMDFeTeste with nMDF 123), in the configured environment,
    // signed by the test certificate.
    mdfe::Manifesto& ManifestoAssinado(int nMDF = 123);

    std::vector<mdfe::TStatusROZuMDFe> Mudancas;  // every status the component changed to, in order
    std::vector<std::string> Log;
    std::vector<int> Esperas;  // every wait asked of the component, in milliseconds
    bool TratarErros = false;  // the log hook marks the errors handled
};

// A closing (teEncerramento) or cancellation (teCancelamento) of the key by the test certificate's company,
// dated 10/03/2024 10:00, signed by the test certificate.
std::string EventoAssinado(const std::string& Chave, TpcnTpEvento Tipo);
// A manifest for the authority's memory ("semear" of fake_authority_mdfe.py) with the events given.
nlohmann::json ManifestoAutorizado(const std::string& Chave, const std::string& DigVal,
                                   const std::vector<std::string>& Eventos = {});

// An event of the kind (PreencherEvento) queued alone on the component.
mdfe::TInfEvento& EventoNaFila(mdfe::TROZuMDFe& Componente, TpcnTpEvento Tipo);
// The group Grupo of a request cut out and given the MDF-e namespace, to be checked against its own schema.
std::string DetalheComNamespace(const std::string& Pedido, const std::string& Grupo);

// The request carried in the body of a recorded SOAP call.
std::string DadosDoPedido(const TFakeAuthority::Requisicao& Pedido);

}  // namespace mdfe_teste
