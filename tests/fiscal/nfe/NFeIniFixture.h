#pragma once

// Test support for the NF-e as INI exchange text: tables of texts read into fresh documents, and texts of many
// numbered sections. The tests run under "," and "." as decimal separator (ini_teste::SeparadorDecimal).

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/pcnNFe.h"

namespace nfe_teste {

// The smallest text of a layout 4.00 document.
inline const std::string IniVersao4 = "[infNFe]\r\nVersao=4.00\r\n";

// One text read into a new document of a fresh component on the NF-e model.
struct CasoLeitura {
    const char* Nome;
    std::string Texto;
    std::function<void(const nfe::TNFe&)> Confere;
};

void ConferirLeituras(const std::vector<CasoLeitura>& Casos);

// Quantidade sections of the prefix numbered with Digitos digits, each with the key Chave holding its number.
std::string SecoesNumeradas(const std::string& Prefixo, int Quantidade, int Digitos, const std::string& Chave);

}  // namespace nfe_teste
