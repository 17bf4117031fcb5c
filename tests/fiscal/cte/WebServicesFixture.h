#pragma once

// Test support for the CT-e web services: a component of São Paulo in homologation whose services table points at
// a given address, recording the component's status changes and its log lines.

#include <string>
#include <vector>

#include "ConhecimentoFixture.h"
#include "ServicosCTeTeste.h"

namespace cte_teste {

class ComponenteServicosTeste : public ComponenteCTeTeste {
public:
    // The services table (UrlBase + "/" + section + "/" + service) goes into Pasta; saving of requests and
    // replies is off until a test turns it on.
    explicit ComponenteServicosTeste(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes = {});

    // Points the component at another services table, written into Pasta.
    void DefinirServicos(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes = {});

    std::vector<cte::TStatusROZuCTe> Mudancas;  // every status the component changed to, in order
    std::vector<std::string> Log;
};

// The authority's status reply as a SOAP 1.2 envelope, the result element in its service's namespace.
std::string RespostaStatus(int cStat, const std::string& xMotivo, int tMed, const std::string& xObs);

}  // namespace cte_teste
