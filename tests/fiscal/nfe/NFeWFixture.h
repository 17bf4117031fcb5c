#pragma once

#include <string>

#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"

// Material of the NF-e writer tests: one model filled for the frame, the identification and the parties, and the
// groups after the items.

namespace nfe_teste {

// An NF-e 55 of SP issued on 2024-03-05 10:00 (cNF 12345678, series 1, number 123) with issuer, recipient in MG
// and accented texts, at the layout version given. No references, places, supplement, signature or protocol.
void PreencherNFe(nfe::TNFe& NFe, double Versao = 4.0);

// Fills the groups after the items with accented texts: totals of ICMS, services and withheld taxes; a carrier
// with its withheld ICMS, vehicle, two trailers and two volumes (one sealed); an invoice with two
// instalments; cash and a credit card with its group and the change; the intermediary; notes with both kinds
// of observation and two referenced processes; export, purchase, sugar cane with daily supplies and deductions;
// the technical responsible (the writer's CSRT is not set here).
void PreencherGruposFinais(nfe::TNFe& NFe);

// A technical-responsible code for the writer's CSRT.
inline constexpr const char* CSRTTeste = "CSRT0123456789ABCDEF";

// The fixture's access key: the first 43 digits of a 4.00 document issued in March 2024, and its check digit.
std::string ChaveFixture();

// A correct key of another document, for the references.
std::string ChaveReferenciada(const std::string& Modelo);

// A writer over the document with the time zone by state (SP writes -03:00 on any computer).
void PrepararEscritor(nfe::TNFeW& W);

// Generates with PrepararEscritor and checks (as a test failure) that the output is well-formed XML.
std::string GerarVerificado(nfe::TNFeW& W);

// How many times Trecho occurs in Texto.
int Contar(const std::string& Texto, const std::string& Trecho);

// The alert lines, one a line, for failure messages.
std::string Alertas(const nfe::TNFeW& W);
// How many alert lines contain Trecho.
int ContarAlertas(const nfe::TNFeW& W, const std::string& Trecho);

// The text of the first element Tag in Xml, from "<Tag" through "</Tag>"; empty when there is none.
std::string Elemento(const std::string& Xml, const std::string& Tag);

}  // namespace nfe_teste
