#pragma once

// Test support for the CT-e as INI exchange text: the shared INI helpers (IniTeste.h), a minimal document and
// a table of reading cases.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IniTeste.h"
#include "fiscal/cte/pcteCTe.h"

namespace cte_teste {

using ini_teste::LinhasDaSecao;
using ini_teste::Mensagem;
using ini_teste::Secoes;
using ini_teste::SeparadorDecimal;
using ini_teste::TemSecao;

// A minimal readable document around the given sections.
std::string IniMinimo(const std::string& Secoes);

// One text read into a new document: Antes prepares the model first, Confere checks it after the read.
struct CasoLeitura {
    const char* Nome;
    std::string Texto;
    std::function<void(const cte::TCTe&)> Confere;
    std::function<void(cte::TCTe&)> Antes = nullptr;
};
// Reads every case into a new document of a fresh CT-e component, which must also generate its XML.
void ConferirLeituras(const std::vector<CasoLeitura>& Casos);

}  // namespace cte_teste
