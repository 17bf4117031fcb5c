// The NF-e TXT templates of each layout version: their sizes, their form, and the lines that tell the versions
// apart.
#include "fiscal/nfe/pcnLayoutTXT.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pcn_layout_txt_test {
using namespace nfe;

namespace {

struct CasoVersao {
    const char* versao;
    int linhas;
};

const CasoVersao Versoes[] = {
    {"1.10", 87},
    {"2.00", 105},
    {"3.10", 118},
    {"4.00", 130},
    // Only the four texts have a layout: no other version, no other spelling of one.
    {"3.00", 0},
    {"4.0", 0},
    {"", 0},
    {" 4.00", 0},
    {"4.00 ", 0},
    {"4,00", 0},
};

// The line of the template whose key (selector and record name, the text before the first "|") is Chave.
std::string LinhaDeChave(const TStringList& Layout, const std::string& Chave) {
    for (const std::string& linha : Layout)
        if (linha.substr(0, linha.find('|')) == Chave) return linha;
    return "";
}

}  // namespace

TEST(LayoutTXT, LineCountsByVersionText) {
    for (const CasoVersao& c : Versoes) {
        SCOPED_TRACE(std::string("\"") + c.versao + "\"");
        EXPECT_EQ(CarregarLayoutTXT(c.versao).Count(), c.linhas);
    }
}

// Upper-cased, each line a selector in angle brackets and a record name, no key twice: a later line of the same
// key could never be told apart from the first.
TEST(LayoutTXT, LinesAreUpperCasedTemplatesWithUniqueKeys) {
    for (const char* versao : {"1.10", "2.00", "3.10", "4.00"}) {
        SCOPED_TRACE(versao);
        std::set<std::string> chaves;
        for (const std::string& linha : CarregarLayoutTXT(versao)) {
            SCOPED_TRACE(linha);
            EXPECT_EQ(linha.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
            ASSERT_EQ(linha[0], '<');
            const size_t fim = linha.find('>');
            ASSERT_NE(fim, std::string::npos);
            EXPECT_GT(fim, 1u);
            const std::string chave = linha.substr(0, linha.find('|'));
            EXPECT_GT(chave.size(), fim + 1) << "a record name follows the selector";
            EXPECT_TRUE(chaves.insert(chave).second) << "key twice: " << chave;
        }
    }
}

TEST(LayoutTXT, FirstLinesOfEachVersion) {
    struct Caso {
        const char* versao;
        std::vector<std::string> inicio;
    };
    const Caso casos[] = {
        {"4.00", {"<B>NOTA FISCAL|1", "<B01>A|4.00|^ID^"}},
        {"3.10", {"<B>NOTA FISCAL|1", "<B01>A|3.10|^ID^"}},
        // From 2.00 down the first record is under the identification's own selector, before A and B.
        {"2.00",
         {"<B01>NOTA FISCAL|1", "<B01>A|2.00|^ID^",
          "<B01>B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨|SERIE¨|NNF¨|DEMI¨"
          "|DSAIENT¨|HSAIENT¨|TPNF¨|CMUNFG¨|TPIMP¨|TPEMIS¨|CDV¨|TPAMB¨"
          "|FINNFE¨|PROCEMI¨|VERPROC¨|DHCONT¨|XJUST¨"}},
        {"1.10",
         {"<B01>NOTA FISCAL|1", "<B01>A|1.10|^ID^",
          "<B01>B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨|SERIE¨|NNF¨|DEMI¨"
          "|DSAIENT¨|TPNF¨|CMUNFG¨|TPIMP¨|TPEMIS¨|CDV¨|TPAMB¨|FINNFE¨"
          "|PROCEMI¨|VERPROC¨"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        const TStringList layout = CarregarLayoutTXT(c.versao);
        for (size_t i = 0; i < c.inicio.size(); ++i) EXPECT_EQ(layout[static_cast<int>(i)], c.inicio[i]) << i;
    }
}

// Lines that differ between versions, by key: the whole line, or "" when the version has no line of that key.
TEST(LayoutTXT, LinesThatTellTheVersionsApart) {
    struct Caso {
        const char* versao;
        const char* chave;
        const char* linha;
    };
    const Caso casos[] = {
        // The whole of some 4.00 lines, placeholders and fixed fields as they stand.
        {"4.00", "<N01>N", "<N01>N|"},
        {"4.00", "<Q01>Q", "<Q01>Q"},
        {"4.00", "<I05A>I05A", "<I05A>I05A|NVE¨"},
        {"4.00", "<N10A>N10A",
         "<N10A>N10A|ORIG¨|CST¨|MODBC¨|VBC¨|PREDBC¨|PICMS¨|VICMS¨|MODBCST¨|PMVAST¨|PREDBCST¨|VBCST¨|PICMSST¨"
         "|VICMSST¨|PBCOP¨|UFST¨"},
        {"4.00", "<X26>X33", "<X26>X33|NLACRE¨"},
        {"4.00", "<YA01A>YA01", "<YA01A>YA01|INDPAG¨|TPAG¨|VPAG¨"},
        {"4.00", "<ZD07>ZD07", "<ZD07>ZD07|IDCSRT¨|HASHCSRT¨"},
        {"4.00", "<X22>X22", "<X22>X22|PLACA¨|UF¨|RNTC¨"},
        {"4.00", "<UA>UA", ""},
        // 3.10: fewer groups, its own UA and YA, other fields in some records.
        {"3.10", "<U50>UA", ""},
        {"3.10", "<UA>UA", "<UA>UA|IMPOSTODEVOL¨|PDEVOL¨|IPI¨|VIPIDEVOL¨"},
        {"3.10", "<YA>YA", "<YA>YA|TPAG¨|VPAG¨|CARD¨|CNPJ¨|TBAND¨|CAUT¨"},
        {"3.10", "<N01>N", "<N01>N"},
        {"3.10", "<X22>X22", "<X22>X22|PLACA¨|UF¨|RNTC¨|VAGAO¨|BALSA¨"},
        {"3.10", "<R01>R02", "<R01>R02|VBC¨|PPIS¨"},
        {"3.10", "<F01>F02B", ""},
        {"3.10", "<X26>X33", "<X26>X33|NLACRE¨"},
        {"3.10", "<ZD01>ZD01", ""},
        // 2.00: the references and the fuel under their older selectors, the seal under its own.
        {"2.00", "<X26>X33", ""},
        {"2.00", "<X33>X33", "<X33>X33|NLACRE¨"},
        {"2.00", "<X03>X03", "<X03>X03|XNOME¨|IE¨|XENDER¨|UF¨|XMUN¨"},
        {"2.00", "<B12A>B13", "<B12A>B13|REFNFE¨"},
        {"2.00", "<BA>BA02", ""},
        {"2.00", "<L00>L", "<L00>L|TPARMA¨|NSERIE¨|NCANO¨|DESCR¨"},
        {"2.00", "<L01>L01", "<L01>L01|CPRODANP¨|CODIF¨|QTEMP¨|UFCONS¨"},
        {"2.00", "<J01>J",
         "<J01>J|TPOP¨|CHASSI¨|CCOR¨|XCOR¨|POT¨|CILIN¨|PESOL¨|PESOB¨|NSERIE¨|TPCOMB¨|NMOTOR¨|CMT¨"
         "|DIST¨|ANOMOD¨|ANOFAB¨|TPPINT¨|TPVEIC¨|ESPVEIC¨|VIN¨|CONDVEIC¨|CMOD¨|CCORDENATRAN¨|LOTA¨"
         "|TPREST¨"},
        {"2.00", "<J01>JA", ""},
        {"2.00", "<ZA01>ZA", "<ZA01>ZA|UFEMBARQ¨|XLOCEMBARQ¨"},
        {"2.00", "<E01>E", "<E01>E|XNOME¨|IE¨|ISUF¨|EMAIL¨"},
        {"2.00", "<N10A>N10A",
         "<N10A>N10A|ORIG¨|CST¨|MODBC¨|PREDBC¨|VBC¨|PICMS¨|VICMS¨|MODBCST¨|PMVAST¨|PREDBCST¨|VBCST¨|PICMSST¨"
         "|VICMSST¨|PBCOP¨|UFST¨"},
        // 1.10: no partition, no Simples Nacional, the older parties.
        {"1.10", "<N10A>N10A", ""},
        {"1.10", "<N10H>N10H", ""},
        {"1.10", "<F01>F", "<F01>F|CNPJ¨|XLGR¨|NRO¨|XCPL¨|XBAIRRO¨|CMUN¨|XMUN¨|UF¨"},
        {"1.10", "<F01>F02", ""},
        {"1.10", "<C01>C", "<C01>C|XNOME¨|XFANT¨|IE¨|IEST¨|IM¨|CNAE¨"},
        {"1.10", "<U01>U", "<U01>U|VBC¨|VALIQ¨|VISSQN¨|CMUNFG¨|CLISTSERV¨"},
        {"1.10", "<X33>X33", "<X33>X33|NLACRE¨"},
        {"1.10", "<Z07>Z07", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.versao) + " " + c.chave);
        EXPECT_EQ(LinhaDeChave(CarregarLayoutTXT(c.versao), c.chave), c.linha);
    }
}

// A line an older version has of its own stands beside the lines of its neighbours in the newer layout.
TEST(LayoutTXT, OwnLinesOfOlderVersionsStandBesideTheirNeighbours) {
    struct Caso {
        const char* versao;
        std::vector<std::string> chaves;  // consecutive lines
    };
    const Caso casos[] = {
        {"3.10", {"<U01>U", "<UA>UA", "<W01>W"}},
        {"3.10", {"<Y07>Y07", "<YA>YA", "<Z01>Z"}},
        {"2.00",
         {"<B01>B", "<B12A>B13", "<B14>B14", "<B20A>B20A", "<B20D>B20D", "<B20E>B20E", "<B20I>B20I", "<B20J>B20J",
          "<C01>C"}},
        {"2.00", {"<K01>K", "<L00>L", "<L01>L01", "<L105>L105", "<L109>L109", "<L114>L114", "<L117>L117"}},
        {"2.00", {"<X26>X26", "<X33>X33", "<Y01>Y"}},
        {"1.10", {"<B01>B", "<B12A>B13", "<B14>B14", "<C01>C"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.versao) + " " + c.chaves.front());
        const TStringList layout = CarregarLayoutTXT(c.versao);
        int inicio = -1;
        for (int i = 0; i < layout.Count(); ++i)
            if (layout[i].substr(0, layout[i].find('|')) == c.chaves.front()) inicio = i;
        ASSERT_GE(inicio, 0);
        for (size_t k = 1; k < c.chaves.size(); ++k) {
            const int i = inicio + static_cast<int>(k);
            ASSERT_LT(i, layout.Count());
            EXPECT_EQ(layout[i].substr(0, layout[i].find('|')), c.chaves[k]);
        }
    }
}

}  // namespace pcn_layout_txt_test
