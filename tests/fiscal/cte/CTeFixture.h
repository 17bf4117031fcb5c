#pragma once

// Test support for the CT-e writer and reader: a filled document whose every field written so far is valid, and
// XPath look-ups under the CT-e namespace (prefix "c") in documents parsed by LerXml (XmlTeste.h).

#include <libxml/tree.h>

#include <string>

#include "XmlTeste.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeW.h"

namespace cte_teste {

// Fills a CT-e (57), CT-e OS (67) or GTV-e (64) of layout Versao issued in Sao Paulo on 2023-03-09 10:15:00 by
// CNPJ 11222333000181, number 1234, series 1, numeric code 10203040, in production, with sender, dispatcher,
// receiver and recipient (CT-e and GTV-e) or payer (CT-e OS). Later groups add their own contents here.
// Normal content: a CT-e carries cargo of 15432.10 with one weight and one NF-e (ChaveNFeFixture); a CT-e OS
// describes its service. Both carry the road modal of PreencherModal (CTeFixtureModais.h).
void PreencherCTe(cte::TCTe& CTe, int Modelo = 57, double Versao = 3.0);

// The closing groups PreencherCTe adds (CTeFixture_valores.cpp): for the CT-e and CT-e OS a service value of
// 1500.00 in two components and ICMS00 at 12% (the CT-e OS also its federal taxes with the INSS it owes); for the
// GTV-e origin, destination and one cash kind and vehicle; for all one authorized downloader (CNPJ
// 33444555000181, no party) and the technical responsible (CNPJ 99888777000100). The CSRT is the writer's own.
void PreencherValoresEFinais(cte::TCTe& CTe, int Modelo);

// The key of the NF-e the fixture's CT-e carries (issuer 11444777000161, March 2023, model 55), correct.
std::string ChaveNFeFixture();

// Number of nodes an XPath expression selects ("c:" is the CT-e namespace); -1 when the expression fails.
int Contar(xmlDoc* Doc, const std::string& XPath);
// Text content of the first node selected (an attribute's value for "@name"), "" when none.
std::string Valor(xmlDoc* Doc, const std::string& XPath);
// Names of the element children of the first node selected, joined by blanks.
std::string Filhos(xmlDoc* Doc, const std::string& XPath);

// Writes the document and parses it; a text libxml2 cannot parse fails the running test.
DocumentoXml Gerar(cte::TCTeW& W);
// The writer's alerts, one a line, and how many of them contain Trecho.
std::string Alertas(const cte::TCTeW& W);
int ContarAlertas(const cte::TCTeW& W, const std::string& Trecho);

}  // namespace cte_teste
