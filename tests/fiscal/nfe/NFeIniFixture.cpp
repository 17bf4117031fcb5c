/*
 * Reads INI texts into fresh NF-e components and builds long numbered texts for them.
 */
#include "NFeIniFixture.h"

#include <gtest/gtest.h>

#include "NotaFiscalFixture.h"
#include "platform/rtl/TextUtil.h"

namespace nfe_teste {

void ConferirLeituras(const std::vector<CasoLeitura>& Casos) {
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteNFeTeste t;
        // A failed load returns from this function, so the remaining cases do not run.
        ASSERT_TRUE(t.Componente.NotasFiscais().LoadFromIni(c.Texto));
        c.Confere(t.Componente.NotasFiscais().Items(0).NFe);
    }
}

std::string SecoesNumeradas(const std::string& Prefixo, int Quantidade, int Digitos, const std::string& Chave) {
    std::string texto;
    // Only the section name is padded: with three digits, section 001 holds the value 1.
    for (int i = 1; i <= Quantidade; ++i)
        texto +=
            "[" + Prefixo + PadLeft(std::to_string(i), Digitos) + "]\r\n" + Chave + "=" + std::to_string(i) + "\r\n";
    return texto;
}

}  // namespace nfe_teste
