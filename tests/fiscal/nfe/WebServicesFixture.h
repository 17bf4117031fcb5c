#pragma once

// Test support for the NF-e web services: a component of São Paulo in homologation, layout 4.00, whose services
// table points at a given address (the fake authority), recording the component's status changes, its log lines
// and its waits.

#include <string>
#include <vector>

#include "FakeAuthority.h"
#include "NotaFiscalFixture.h"
#include "ServicosNFeTeste.h"

namespace nfe_teste {

class ComponenteServicosTeste : public ComponenteNFeTeste {
public:
    // The services table of the base (at UrlBaseServicosNFe); saving of requests and replies is off until a test
    // turns it on. The component never sleeps: its waits are recorded.
    explicit ComponenteServicosTeste(nfe::TpcnModeloDF Modelo = nfe::moNFe);

    // Sends to the authority with the A1 test certificate, trusting the test CA; the table's keys as Opcoes say.
    void Conectar(const TFakeAuthority& Autoridade, int TimeOut = 30000, const TOpcoesServicosNFe& Opcoes = {});

    std::vector<nfe::TStatusROZuNFe> Mudancas;  // every status the component changed to, in order
    std::vector<std::string> Log;
    std::vector<int> Esperas;  // every wait asked of the component, in milliseconds
    bool TratarErros = false;  // the log hook marks the errors handled
};

// The request carried in the body of a recorded SOAP call.
std::string DadosDoPedido(const TFakeAuthority::Requisicao& Pedido);

}  // namespace nfe_teste
