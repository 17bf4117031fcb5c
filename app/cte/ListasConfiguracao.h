#pragma once

#include <span>
#include <string>
#include <vector>

// The items of the settings tab's drop-down lists: the value names of the enumerations they choose from, in
// declaration order, so that an item's position is the value's ordinal (the settings store positions).

std::vector<std::string> NomesSSLLib();         // TSSLLib, 6 names
std::vector<std::string> NomesSSLCryptLib();    // TSSLCryptLib, 4
std::vector<std::string> NomesSSLHttpLib();     // TSSLHttpLib, 5
std::vector<std::string> NomesSSLXmlSignLib();  // TSSLXmlSignLib, 5
std::vector<std::string> NomesSSLType();        // TSSLType, 8 ("LT_all" to "LT_SSHv2")
std::vector<std::string> NomesTipoEmissao();    // TpcnTipoEmissao, 9
std::vector<std::string> NomesModeloCTe();      // TModeloCTe, 3
std::vector<std::string> NomesVersaoCTe();      // TVersaoCTe, 2
std::vector<std::string> NomesMimeChar();       // TMimeChar, 108 (from "ISO_8859_1")

// The natures of operation the CT-e editor's "NaturezaOp" box offers, in its order; two appear twice, with and
// without a final period. The first four characters of each are its CFOP, and each fits whole, as the box shows
// it, in the CT-e's natOp (60 characters) and so in the record's column.
std::span<const char* const> NaturezasOperacao();
// The most characters a nature of operation has: the CT-e's natOp, which the record's NaturezaOp holds.
inline constexpr int TamanhoNaturezaOperacao = 60;
