#pragma once

#include <string>

#include "fiscal/xml/pcnAuxiliar.h"

class TDFeSSL;

// Material of the NF-e tests: the whole NF-e 4.00 of tests/data/nfe/nfe55.xml (model 55, accented texts),
// signed at test time by the signing facade with the test A1 certificate, and the outside checks of the result.

inline constexpr const char* ChaveNFeTeste = "35181212345678000195550010000001231123456787";
inline constexpr const char* EsquemasNFe = "PL_009k_NT2023_001_v110a/";

// A file of tests/data/nfe as bytes.
std::string LerDadoNFe(const std::string& Nome);

// The signing facade (OpenSSL, libxml2) with the test A1 certificate loaded, one per test program.
TDFeSSL& AssinadorNFe();

// nfe55.xml signed over infNFe (its XML declaration kept in front). Signed once per test program.
const std::string& NFeTesteAssinada();

// The NFe element of a text, from "<NFe xmlns" through "</NFe>", as its bytes stand; empty when there is none.
std::string ElementoNFe(const std::string& Texto);

// Whether xmlsec1 accepts the signature inside the text (the certificate chained to the test CA, the reference
// resolved through infNFe's Id). Pasta receives the file checked.
bool Xmlsec1AceitaNFe(const std::string& XML, const std::string& Pasta);

// Text of the first element named Nome in the parsed text; "(ausente)" when there is none and "(mal formado)"
// when the text is no well-formed XML. The text is parsed without network, DTD or entity substitution.
std::string TextoDoElementoXml(const std::string& XML, const std::string& Nome);
