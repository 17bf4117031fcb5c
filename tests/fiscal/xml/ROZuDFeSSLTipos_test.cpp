/*
 * Checks that the enum-to-text functions for the SSL and XML signing choices follow one rule:
 * ordinal zero and the last declared value give their names, and a value past the end gives its
 * ordinal as text. One table runs the same three checks on each function, then a few middle values
 * are checked by name.
 */
#include "fiscal/xml/ROZuDFeSSLTipos.h"

#include <gtest/gtest.h>

namespace rozu_dfe_ssltipos_test {

namespace {

// Each kind's value names in declaration order; a value outside gives its ordinal.
TEST(ROZuDFeSSLTipos, NomesDosValores) {
    struct Caso {
        // Lambdas without captures turn into plain function pointers, so functions over different
        // enum types share one column through int.
        std::string (*Nome)(int);
        int Ultimo;
        const char* Primeiro;
        const char* UltimoNome;
    };
    const Caso casos[] = {
        {[](int v) { return NomeSSLLib(static_cast<TSSLLib>(v)); }, libCustom, "libNone", "libCustom"},
        {[](int v) { return NomeSSLCryptLib(static_cast<TSSLCryptLib>(v)); }, cryWinCrypt, "cryNone", "cryWinCrypt"},
        {[](int v) { return NomeSSLHttpLib(static_cast<TSSLHttpLib>(v)); }, httpIndy, "httpNone", "httpIndy"},
        {[](int v) { return NomeSSLXmlSignLib(static_cast<TSSLXmlSignLib>(v)); }, xsLibXml2, "xsNone", "xsLibXml2"},
        {[](int v) { return NomeSSLType(static_cast<TSSLType>(v)); }, LT_SSHv2, "LT_all", "LT_SSHv2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Primeiro);
        EXPECT_EQ(c.Nome(0), c.Primeiro);
        EXPECT_EQ(c.Nome(c.Ultimo), c.UltimoNome);
        EXPECT_EQ(c.Nome(c.Ultimo + 1), std::to_string(c.Ultimo + 1));
    }
    EXPECT_EQ(NomeSSLLib(libWinCrypt), "libWinCrypt");
    EXPECT_EQ(NomeSSLHttpLib(httpWinINet), "httpWinINet");
    EXPECT_EQ(NomeSSLType(LT_TLSv1_2), "LT_TLSv1_2");
}

}  // namespace

}  // namespace rozu_dfe_ssltipos_test
