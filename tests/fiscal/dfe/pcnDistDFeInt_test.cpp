/*
 * Checks the document distribution query of TDistDFeInt: its wrapper, its author fields and the
 * one choice group that says what is asked for. PedidoCTe supplies a complete CT-e request, to
 * which each test adds an NSU, a key or a last NSU before GerarXML. Invalid values must be written
 * as given and reported by an alert, and the schemas confirm both sound requests and a refused
 * one. Because the CT-e text carries a wrapper the schema does not know, SemEnvelope removes it
 * before validation.
 */
#include "fiscal/dfe/pcnDistDFeInt.h"

#include <gtest/gtest.h>

#include "DistDFeFixture.h"
#include "EsquemaFixture.h"
#include "TestPaths.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace pcn_dist_dfe_int_test {

namespace {

constexpr const char* NsCTe = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
constexpr const char* NsNFe = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
constexpr const char* CNPJ = "11222333000181";

// The CT-e service's request: cteDadosMsg wrapper, consChCTe/chCTe key query, cUFAutor written.
TDistDFeInt PedidoCTe() {
    // The constructor takes the wrapper, group and key element names, since CT-e and NF-e differ
    // in them; an empty wrapper name writes none. The last argument decides whether cUFAutor
    // appears.
    TDistDFeInt d("1.00", NsCTe, "cteDadosMsg", "consChCTe", "chCTe", true);
    d.tpAmb = taHomologacao;
    d.cUFAutor = 35;
    d.CNPJCPF = CNPJ;
    return d;
}

std::string ChaveValida() {
    std::string chave = MontarChaveAcesso(35, EncodeDate(2024, 5, 6), "12345678000195", 1, 123, 1, 81837610, 57, -1);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(ChaveAcessoCorreta(chave)) << chave;
    return chave;
}

// The text between the wrapper's tags, which is what the schema describes.
std::string SemEnvelope(const std::string& xml) {
    const std::string abre = "<cteDadosMsg>", fecha = "</cteDadosMsg>";
    // Cuts by length alone, 13 characters in front and 14 behind, without looking at them. The
    // text must therefore start and end with the cteDadosMsg tags, which holds for requests from
    // PedidoCTe.
    return xml.substr(abre.size(), xml.size() - abre.size() - fecha.size());
}

struct CasoEscolha {
    const char* ultNSU;
    const char* NSU;
    bool comChave;
    // Null stands for the key group, whose text is known only once the key has been computed.
    const char* escolha;  // the choice group written after CNPJ
};

}  // namespace

TEST(TDistDFeInt, WritesTheWholeCTeRequest) {
    TDistDFeInt d = PedidoCTe();
    d.ultNSU = "987";
    ASSERT_TRUE(d.GerarXML());
    EXPECT_EQ(d.Gerador.ArquivoFormatoXML,
              "<cteDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\">"
              "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>"
              "<distNSU><ultNSU>000000000000987</ultNSU></distNSU></distDFeInt></cteDadosMsg>");
    EXPECT_EQ(ErrosDeEsquema(SemEnvelope(d.Gerador.ArquivoFormatoXML), "PL_CTeDistDFe_100/distDFeInt_v1.00.xsd"), "");
}

TEST(TDistDFeInt, ChoosesNSUThenKeyThenLastNSU) {
    const std::string chave = ChaveValida();
    const CasoEscolha casos[] = {
        // the NSU of one document, zero-filled to 15 digits
        {"", "123", false, "<consNSU><NSU>000000000000123</NSU></consNSU>"},
        // an NSU wins over the key and the last NSU
        {"55", "123", true, "<consNSU><NSU>000000000000123</NSU></consNSU>"},
        // 15 digits above 2^31 stay exact
        {"", "987654321012345", false, "<consNSU><NSU>987654321012345</NSU></consNSU>"},
        {"", " 4294967296 ", false, "<consNSU><NSU>000004294967296</NSU></consNSU>"},
        // the key wins over the last NSU
        {"55", "", true, nullptr},
        // only the last NSU; empty asks from the beginning
        {"55", "", false, "<distNSU><ultNSU>000000000000055</ultNSU></distNSU>"},
        {"", "", false, "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"999999999999999", "", false, "<distNSU><ultNSU>999999999999999</ultNSU></distNSU>"},
    };
    for (const auto& c : casos) {
        TDistDFeInt d = PedidoCTe();
        d.ultNSU = c.ultNSU;
        d.NSU = c.NSU;
        // Left unset in the other rows, so that an empty key and a present one are both tried.
        if (c.comChave) d.Chave = chave;
        std::string escolha = c.escolha ? c.escolha : "<consChCTe><chCTe>" + chave + "</chCTe></consChCTe>";
        // Setting several identifiers at once is no error: the one that loses is left out in
        // silence.
        EXPECT_TRUE(d.GerarXML()) << c.NSU << " " << d.Gerador.ListaDeAlertas.Text();
        EXPECT_EQ(d.Gerador.ArquivoFormatoXML,
                  "<cteDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\">"
                  "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>" +
                      escolha + "</distDFeInt></cteDadosMsg>")
            << c.ultNSU << "/" << c.NSU;
    }
}

TEST(TDistDFeInt, InvalidNSUIsWrittenWithAnAlert) {
    struct Caso {
        const char* NSU;
        const char* escrito;
        int alertas;  // the NSU alert, plus the size alert of a text longer than 15
    };
    const Caso casos[] = {
        {"12a", "12a", 1},
        {"-5", "-5", 1},
        {"+7", "+7", 1},
        {"1.000", "1.000", 1},
        {"1234567890123456", "1234567890123456", 2},
    };
    for (const auto& c : casos) {
        TDistDFeInt d = PedidoCTe();
        d.NSU = c.NSU;
        EXPECT_FALSE(d.GerarXML()) << c.NSU;
        // Zero-filling is for valid numbers only: "12a" stays "12a" and does not become
        // 00000000000012a, and the sign in "+7" is kept.
        EXPECT_NE(d.Gerador.ArquivoFormatoXML.find(std::string("<NSU>") + c.escrito + "</NSU>"), std::string::npos)
            << d.Gerador.ArquivoFormatoXML;
        // The exact count also makes the index below valid.
        ASSERT_EQ(d.Gerador.ListaDeAlertas.Count(), c.alertas) << c.NSU << d.Gerador.ListaDeAlertas.Text();
        // The NSU alert comes last. For 1234567890123456, with 16 digits, index 0 holds the size
        // alert and index 1 this one. Its TAG part lists the elements still open at that point, so
        // the closed tpAmb, cUFAutor and CNPJ are missing from it.
        EXPECT_EQ(d.Gerador.ListaDeAlertas[c.alertas - 1],
                  "TAG:<cteDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><consNSU> "
                  "ID:A10/NSU(NSU específico) - "
                  "NSU inválido: use de 1 a 15 dígitos.")
            << c.NSU;
    }
    // What the alert stops: the service's schema takes no such NSU.
    TDistDFeInt invalido = PedidoCTe();
    invalido.NSU = "12a";
    // The result is ignored because the loop has already shown that "12a" returns false; only the
    // text is needed here.
    invalido.GerarXML();
    EXPECT_NE(ErrosDeEsquema(SemEnvelope(invalido.Gerador.ArquivoFormatoXML), "PL_CTeDistDFe_100/distDFeInt_v1.00.xsd"),
              "");

    TDistDFeInt d = PedidoCTe();
    // The last NSU follows the same rule as NSU, but is reported under its own ID and inside
    // distNSU.
    d.ultNSU = "x";
    EXPECT_FALSE(d.GerarXML());
    ASSERT_EQ(d.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_EQ(d.Gerador.ListaDeAlertas[0],
              "TAG:<cteDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><distNSU> "
              "ID:A08/ultNSU(Último NSU recebido pela Empresa) - "
              "NSU inválido: use de 1 a 15 dígitos.");
}

TEST(TDistDFeInt, BadKeyIsWrittenWithAnAlert) {
    std::string chave = ChaveValida();
    // Replaces the check digit by another digit, 9 by 0 and any other by its successor. The key
    // keeps its length and stays numeric, so nothing but the check digit can be at fault.
    chave.back() = chave.back() == '9' ? '0' : static_cast<char>(chave.back() + 1);

    // With no wrapper and the last argument false, the text starts at distDFeInt and has no
    // cUFAutor. tpAmb is never set here, and the expected 1 is its default.
    TDistDFeInt d("1.01", NsNFe, "", "consChNFe", "chNFe", false);
    // The mask is removed and the 11 digits left make it a CPF. It is valid, so the single alert
    // below belongs to the key.
    d.CNPJCPF = "123.456.789-09";
    d.Chave = chave;
    EXPECT_FALSE(d.GerarXML());
    EXPECT_EQ(d.Gerador.ArquivoFormatoXML,
              "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1</tpAmb>"
              "<CPF>12345678909</CPF><consChNFe><chNFe>" +
                  chave + "</chNFe></consChNFe></distDFeInt>");
    ASSERT_EQ(d.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_EQ(d.Gerador.ListaDeAlertas[0],
              "TAG:<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><consChNFe> "
              "ID:A12/chNFe(Chave do DFe) - Chave do DFe inválida.");

    // The same request with a sound key is what the NF-e schema describes, and a new GerarXML starts clean.
    d.Chave = ChaveValida();
    EXPECT_TRUE(d.GerarXML()) << d.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(ErrosDeEsquema(d.Gerador.ArquivoFormatoXML, "PL_NFeDistDFe_103/distDFeInt_v1.01.xsd"), "");
}

TEST(TDistDFeInt, FileNameCarriesTheTime) {
    DefinirRelogio([] { return EncodeDateTime(2024, 1, 2, 3, 4, 5); });
    EXPECT_EQ(PedidoCTe().ObterNomeArquivo(), "20240102030405-con-dist-dfe.xml");
    // Removes the fixed clock, which would otherwise stay in force for later tests.
    DefinirRelogio(nullptr);
}

}  // namespace pcn_dist_dfe_int_test
