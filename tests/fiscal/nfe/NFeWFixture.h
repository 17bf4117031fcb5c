#pragma once

#include <string>

#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"

// Material of the NF-e writer tests: one model filled for the frame, the identification and the parties.

namespace nfe_teste {

// An NF-e 55 of SP issued on 2024-03-05 10:00 (cNF 12345678, series 1, number 123) with issuer, recipient in MG
// and accented texts, at the layout version given. No references, places, supplement, signature or protocol.
void PreencherNFe(nfe::TNFe& NFe, double Versao = 4.0);

// The fixture's access key: the first 43 digits of a 4.00 document issued in March 2024, and its check digit.
std::string ChaveFixture();

// A correct key of another document, for the references.
std::string ChaveReferenciada(const std::string& Modelo);

// A writer over the document with the time zone by state (SP writes -03:00 on any computer).
void PrepararEscritor(nfe::TNFeW& W);

// The alert lines, one a line, for failure messages.
std::string Alertas(const nfe::TNFeW& W);
// How many alert lines contain Trecho.
int ContarAlertas(const nfe::TNFeW& W, const std::string& Trecho);

// The text of the first element Tag in Xml, from "<Tag" through "</Tag>"; empty when there is none.
std::string Elemento(const std::string& Xml, const std::string& Tag);

}  // namespace nfe_teste
