// The NSU as the manifestation window shows it.

#include "app/mdfe/ResumosNFe.h"

#include <gtest/gtest.h>

namespace resumos_nfe_test {

TEST(RemoverZerosEsquerda, DropsLeadingZerosAndTrailingBlanksKeepingTheLastCharacter) {
    const struct {
        std::string Entrada, Saida;
    } casos[] = {
        {"000000000000123", "123"}, {std::string(15, '0'), "0"}, {"0012  ", "12"}, {"", ""}, {" 0 1", "1"},
    };
    for (const auto& c : casos) EXPECT_EQ(RemoverZerosEsquerda(c.Entrada), c.Saida) << '"' << c.Entrada << '"';
}

}  // namespace resumos_nfe_test
