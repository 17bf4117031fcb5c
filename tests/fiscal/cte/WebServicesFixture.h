#pragma once

// Test support for the CT-e web services: a component of São Paulo in homologation whose services table points at
// a given address, recording the component's status changes, its log lines and its waits.

#include <string>
#include <vector>

#include "ConhecimentoFixture.h"
#include "FakeAuthority.h"
#include "ServicosCTeTeste.h"

namespace cte_teste {

class ComponenteServicosTeste : public ComponenteCTeTeste {
public:
    // The services table (UrlBase + "/" + section + "/" + service) goes into Pasta; saving of requests and
    // replies is off until a test turns it on. The component never sleeps: its waits are recorded.
    explicit ComponenteServicosTeste(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes = {},
                                     cte::TModeloCTe Modelo = cte::moCTe);

    // Points the component at another services table, written into Pasta.
    void DefinirServicos(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes = {});
    // Sends to the authority with the A1 test certificate, trusting the test CA. Make the component before the
    // authority: making it empties the test's folder, where the authority records its requests.
    void Conectar(const TFakeAuthority& Autoridade, int TimeOut = 30000);
    // NovoDocumento in the configured environment.
    cte::Conhecimento& NovoDocumentoDoAmbiente(int nCT = 1234);

    std::vector<cte::TStatusROZuCTe> Mudancas;  // every status the component changed to, in order
    std::vector<std::string> Log;
    std::vector<int> Esperas;  // every wait asked of the component, in milliseconds
    bool TratarErros = false;  // the log hook marks the errors handled
};

// The authority's status reply as a SOAP 1.2 envelope, the result element in its service's namespace.
std::string RespostaStatus(int cStat, const std::string& xMotivo, int tMed, const std::string& xObs);

}  // namespace cte_teste
