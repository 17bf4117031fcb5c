/*
 * Wraps sections in a minimal INI text and runs tables of reading cases, each against its own
 * component.
 */
#include "CTeIniFixture.h"

#include "ConhecimentoFixture.h"

namespace cte_teste {

std::string IniMinimo(const std::string& Secoes) { return "[ide]\r\nnCT=7\r\n" + Secoes; }

void ConferirLeituras(const std::vector<CasoLeitura>& Casos) {
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteCTeTeste t;
        cte::Conhecimento& doc = t.Componente.Conhecimentos().Add();
        if (c.Antes) c.Antes(doc.CTe);
        // ASSERT returns from the function, so a text that cannot be read also ends the cases
        // after it.
        ASSERT_TRUE(doc.LerArqIni(c.Texto));
        c.Confere(doc.CTe);
        EXPECT_FALSE(doc.XMLOriginal().empty());
    }
}

}  // namespace cte_teste
