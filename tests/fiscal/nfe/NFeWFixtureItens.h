#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"

// Items of the NF-e writer tests. Every value fits the official 4.00 schema, so documents made of these items
// validate as they are written.

namespace nfe_teste {

// A GTIN-13 with a correct check digit and a Brazilian prefix, and the same with a wrong check digit.
inline constexpr const char* GTINTeste = "7894900011517";
inline constexpr const char* GTINTesteErrado = "7894900011518";

// Appends item number Count()+1: a product of 2 units at 10.50 ("Válvula de Ação" and the given text) without
// barcode, taxed by ICMS 00 at 12% (base 21.00, tax 2.52).
nfe::TDetCollectionItem& NovoItem(nfe::TNFe& NFe, const std::string& Descricao = "Válvula de Ação");

// Thirteen items of the normal regime, one per group: ICMS00, 10, 20, 30, 40, 51, 60, 70, 90, ICMSPart from 10 and
// from 90, ICMSST from 41 and from 60, with their optional blocks filled. Their products carry between them every
// special group: NVE, CEST, import declarations with additions, export details with indirect export, batches, a
// new vehicle, a medicine, two weapons, LPG with CIDE and pump meter, and a RECOPI number.
void PreencherItensRegimeNormal(nfe::TNFe& NFe);

// The issuer in the Simples Nacional and six items, one per group: ICMSSN101, 102, 201, 202, 500 and 900.
void PreencherItensSimples(nfe::TNFe& NFe);

// Dates the export registration and drawback numbers of the fixtures are valid at: the checks accept the years
// around the current one.
TDateTime DataDosRegistros();

// A row of the item tests: a document of the layout version holding the item of NovoItem, changed by mudar
// (with the clock at DataDosRegistros), written by a writer set by opcoes; then the texts it must and must not
// hold and its alerts.
struct CasoItem {
    const char* nome;
    double versao;
    std::function<void(nfe::TNFe&)> mudar;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
    std::vector<std::string> alertas;  // a text of each alert expected, and no other alert
    std::function<void(nfe::TNFeW&)> opcoes = {};
};
void VerificarItem(const CasoItem& Caso);

// The product of the first item.
nfe::TProd& Produto(nfe::TNFe& NFe);

// A new import declaration of the first item by sea, cleared in Santos, without additions.
nfe::TDICollectionItem& NovaDI(nfe::TNFe& NFe);

}  // namespace nfe_teste
