#pragma once

// Filled manifests for the MDF-e writer tests and the printed-document tests: each modal at layout 1.00 or 3.00,
// issued by 12345678000195 (the CNPJ of the test certificate a1.pfx) in Minas Gerais, and the checks every
// writer test makes of a written manifest.

#include <string>

#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"

namespace mdfe_teste {

inline constexpr const char* EsquemasMDFe = "PL_MDFe_300b_NT2025.001/";
// The key of every filled manifest: MG, March 2024, series 1, number 123, code 87654321.
inline constexpr const char* ChaveMDFeTeste = "31240312345678000195580010000001231876543214";

// A whole manifest of the modal: identification, issuer, the modal's group with every list it has in that layout
// (road at 3.00: operation code, toll voucher, a contracting party with its contract, a payment in instalments
// with both indicators and tpAntecip), one unloading municipality with its documents, and totals in kg. Versao
// 3.0 or 1.0.
void PreencherMDFe(mdfe::TMDFe& MDFe, mdfe::TModalMDFe Modal, double Versao);

// PreencherMDFe and then every other group: transport and cargo units with seals, dangerous goods, a partial
// delivery (air), a transported manifest (water), insurance, predominant product with its places, seals,
// authorized parties, additional information and the technical responsible.
void PreencherTudo(mdfe::TMDFe& MDFe, mdfe::TModalMDFe Modal, double Versao);

// The authority's protocol of the filled manifest: homologation, MG, received 09/03/2024 14:10, number
// 931240000000123, status 100 "Autorizado o uso do MDF-e".
void PreencherProtocolo(mdfe::TProcMDFe& Protocolo);

// An event of the kind on ChaveMDFeTeste by 12345678000195 in homologation, dated 10/03/2024 10:00, sequence 1,
// with every detail the kinds write: the manifest's protocol, a closing in Belo Horizonte, a driver, an NF-e
// unloaded in São Paulo, three trips and the payment of PreencherMDFe (in instalments, both indicators and
// tpAntecip).
void PreencherEvento(mdfe::TInfEvento& Evento, TpcnTpEvento Tipo);

// A writer of the model with the offsets of Brazil's states (tzPCN), so tests pass under any machine time zone.
void PrepararEscritor(mdfe::TMDFeW& Escritor);

// The manifest written and signed over infMDFe by the test certificate.
std::string EscreverAssinado(mdfe::TMDFe& MDFe);

// The group inside infModal as a document of its own, in the MDF-e namespace its schema declares.
std::string ConteudoModal(const std::string& Xml);

}  // namespace mdfe_teste
