#pragma once

// Test support for the manifests of the MDF-e component: a component that signs for real with the test A1
// certificate (a1.pfx, CNPJ 12345678000195), validates against the official MDF-e package, takes its addresses
// from the test services table and keeps its files under a fresh folder of the running test; road manifests
// filled by PreencherMDFe and issued by that company.

#include <string>

#include "ArquivosTeste.h"
#include "fiscal/mdfe/ROZuMDFe.h"

namespace mdfe_teste {

// An issuer name with accents: generation, signing, loading and saving keep it byte for byte.
inline constexpr const char* NomeEmitenteAcentuado = "TRANSPORTES AÇÃO LTDA";
inline constexpr const char* UrlBaseServicos = "https://localhost:8443";

class ComponenteMDFeTeste {
public:
    // Homologation in Minas Gerais (the fixture's issuer state), layout 3.00, accents kept, the states' own
    // offsets; XML saved under Pasta + "/docs" and manifest files under Pasta + "/mdfe"; schemas from the
    // official package; the test services table written into Pasta. Pasta is the running test's folder, whose
    // "docs" and "mdfe" each new component empties.
    ComponenteMDFeTeste();

    mdfe::TROZuMDFe Componente;
    const std::string Pasta;

    mdfe::TConfiguracoesMDFe& Config() { return Componente.Configuracoes(); }
    // A new item filled by PreencherMDFe (road, layout 3.00), issued by the certificate's company under
    // NomeEmitenteAcentuado, number nMDF.
    mdfe::Manifesto& NovoManifesto(int nMDF = 123);
    // The component on the built-in services table: the settings name a services file that does not exist.
    void UsarTabelaEmbutida();
};

}  // namespace mdfe_teste
