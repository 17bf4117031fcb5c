#pragma once

// Test support for the documents of the CT-e component: a component that signs for real with the test A1
// certificate (a1.pfx, CNPJ 12345678000195), validates against the official CT-e package and keeps its files
// under a fresh folder of the running test; documents filled by PreencherCTe and issued by that company.

#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "fiscal/cte/ROZuCTe.h"

namespace cte_teste {

// An issuer name with accents: generation, signing, loading and saving keep it byte for byte.
inline constexpr const char* NomeEmitenteAcentuado = "TRANSPORTES AÇÃO LTDA";

class ComponenteCTeTeste {
public:
    // Production in São Paulo, accents kept, whole-hour offsets (the schema takes no others); XML saved under
    // Pasta + "/docs" and CT-e files under Pasta + "/cte"; schemas from the official package. Pasta is the given
    // folder, or else the running test's folder, whose "docs" and "cte" each new component empties: the one whose
    // files count comes last.
    explicit ComponenteCTeTeste(cte::TModeloCTe Modelo = cte::moCTe, const std::string& PastaPropria = "");

    cte::TROZuCTe Componente;
    const std::string Pasta;

    cte::TConfiguracoesCTe& Config() { return Componente.Configuracoes(); }
    // A new item filled by PreencherCTe for the configured model, issued by the certificate's company under
    // NomeEmitenteAcentuado, number nCT.
    cte::Conhecimento& NovoDocumento(int nCT = 1234);
};

}  // namespace cte_teste
