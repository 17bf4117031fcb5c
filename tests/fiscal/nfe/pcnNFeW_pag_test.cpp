/*
 * Checks how payments and the sale's intermediary are written for different layout versions and
 * models. Each test fills a document, lets a case change it, builds a writer on it and compares a
 * piece of the XML and the complete alert text with what is expected. At 4.00 all payments share
 * one pag, at 3.10 an NFC-e repeats pag for each payment, and an NF-e at 3.10 or an NFC-e at 2.00
 * has none. The alert text is compared as a whole, so an additional alert fails a case too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NFeWFixture.h"
#include "fiscal/nfe/pcnNFeW.h"

using namespace nfe;
using namespace nfe_teste;

namespace {

// Cash 50 and a credit card of 50 (not integrated, Visa), with a change of 10.
void DuasFormas(TNFe& NFe) {
    // tPag is left alone: its default is written as 01, cash.
    TpagCollectionItem& dinheiro = NFe.pag.New();
    dinheiro.indPag = ipVista;
    dinheiro.vPag = 50;
    // indPag stays unset on the card, so its detPag starts with tPag while the one for cash starts
    // with indPag.
    TpagCollectionItem& cartao = NFe.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = 50;
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.tBand = bcVisa;
    NFe.pag.vTroco = 10;
}

// The text from the first pag through the last </pag>; empty when there is none.
std::string Pagamentos(const std::string& Xml) {
    const size_t inicio = Xml.find("<pag>");
    // Lets a case state "no payments" as an empty expected text.
    if (inicio == std::string::npos) return "";
    // The 6 is the length of </pag>. Searching from the end takes in all the repeated groups of
    // 3.10: for <pag></pag> at position 100 the last closing tag is at 105, and 105 + 6 - 100
    // gives the 11 characters.
    return Xml.substr(inicio, Xml.rfind("</pag>") + 6 - inicio);
}

}  // namespace

TEST(NFeWPag, PaymentShapeByLayoutVersionAndModel) {
    struct Caso {
        const char* nome;
        double versao;
        int modelo;
        // A std::function, because the cases mix a plain function, lambdas without captures and
        // lambdas that carry a CNPJ.
        std::function<void(TNFe&)> mudar;
        std::string pag;
        std::string alertas;
    };
    const std::string cartao = "<card><tpIntegra>2</tpIntegra><tBand>01</tBand></card>";
    const std::string semIntegracao =
        "TAG:<pag><detPag><card> ID:YA04a/tpIntegra(Tipo de Integração para pagamento) - Nenhum valor informado.\n";
    // Builds the change for a debit card without an integration type. With an empty CNPJ there is
    // nothing to put in the card group and it is left out; a CNPJ alone brings the group, an empty
    // tpIntegra and the alert.
    const auto cartaoSem = [](const std::string& CNPJ) {
        // Captured by value, since the lambda is called long after the parameter is gone.
        return [CNPJ](TNFe& n) {
            TpagCollectionItem& p = n.pag.New();
            p.tPag = fpCartaoDebito;
            p.vPag = 5;
            p.CNPJ = CNPJ;
        };
    };
    const Caso casos[] = {
        {"4.00: one pag, a detPag each, the change last", 4.0, 55, DuasFormas,
         "<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>50.00</vPag></detPag>"
         "<detPag><tPag>03</tPag><vPag>50.00</vPag>" +
             cartao + "</detPag><vTroco>10.00</vTroco></pag>",
         ""},
        {"3.10 NFC-e: a pag each, no indPag or change", 3.1, 65, DuasFormas,
         "<pag><tPag>01</tPag><vPag>50.00</vPag></pag><pag><tPag>03</tPag><vPag>50.00</vPag>" + cartao + "</pag>", ""},
        {"3.10 NF-e: no payments", 3.1, 55, DuasFormas, "", ""},
        {"2.00 NFC-e: no payments", 2.0, 65, DuasFormas, "", ""},
        {"4.00 without payments", 4.0, 55, [](TNFe&) {}, "<pag></pag>", ""},
        {"4.00 change alone", 4.0, 65, [](TNFe& n) { n.pag.vTroco = 1; }, "<pag><vTroco>1.00</vTroco></pag>", ""},
        {"card without CNPJ or integration", 4.0, 55, cartaoSem(""),
         "<pag><detPag><tPag>04</tPag><vPag>5.00</vPag></detPag></pag>", ""},
        {"card with a CNPJ but no integration", 4.0, 55, cartaoSem("11222333000181"),
         "<pag><detPag><tPag>04</tPag><vPag>5.00</vPag><card><tpIntegra/><CNPJ>11222333000181</CNPJ>"
         "</card></detPag></pag>",
         semIntegracao},
        {"the card's CNPJ goes out as it stands", 4.0, 55,
         [](TNFe& n) {
             TpagCollectionItem& p = n.pag.New();
             p.tPag = fpCartaoCredito;
             p.vPag = 5;
             p.tpIntegra = tiPagIntegrado;
             // The punctuation makes 18 characters. They are written unchanged, and the alert
             // quotes them.
             p.CNPJ = "11.222.333/0001-81";
             p.cAut = "A1";
         },
         "<pag><detPag><tPag>03</tPag><vPag>5.00</vPag><card><tpIntegra>1</tpIntegra>"
         "<CNPJ>11.222.333/0001-81</CNPJ><cAut>A1</cAut></card></detPag></pag>",
         "TAG:<pag><detPag><card> ID:YA05/CNPJ(CNPJ(MF)) - Tamanho maior que o máximo permitido "
         "[11.222.333/0001-81].\n"},
        {"no card for other means", 4.0, 55,
         [](TNFe& n) {
             TpagCollectionItem& p = n.pag.New();
             p.tPag = fpOutro;
             p.xPag = "Permuta de Ação";
             p.vPag = 5;
             // Set on purpose although the means is not a card: the integration type must not
             // bring a card group by itself.
             p.tpIntegra = tiPagIntegrado;
         },
         "<pag><detPag><tPag>99</tPag><xPag>Permuta de Acao</xPag><vPag>5.00</vPag></detPag></pag>", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        doc.Ide.modelo = c.modelo;
        // Runs before the writer is built and after the version and model are set, so a case has
        // the last word on the document.
        c.mudar(doc);
        TNFeW W(doc);
        const std::string xml = GerarVerificado(W);
        EXPECT_EQ(Pagamentos(xml), c.pag) << xml;
        EXPECT_EQ(Alertas(W), c.alertas);
    }
}

TEST(NFeWPag, AllPaymentsAreWrittenThenTheCapAlert) {
    for (const double versao : {3.1, 4.0}) {
        SCOPED_TRACE(versao);
        TNFe doc;
        PreencherNFe(doc, versao);
        doc.Ide.modelo = 65;
        // One more than the limit of 100. The surplus payment is still written, and the alert
        // appears once, in both the repeated and the single form of pag.
        for (int i = 0; i < 101; ++i) doc.pag.New().vPag = 1;
        doc.Dest.CNPJCPF = "";
        TNFeW W(doc);
        const std::string xml = GerarVerificado(W);
        EXPECT_EQ(Contar(xml, "<tPag>01</tPag><vPag>1.00</vPag>"), 101);
        EXPECT_EQ(Alertas(W),
                  "TAG: ID:YA01/pag() - Número de ocorrências maior que o máximo permitido - Máximo 100.\n");
    }
}

// The group needs layout 4.00 and at least one field that is not blank. With just the identifier
// filled, the CNPJ goes out empty and is reported.
TEST(NFeWPag, IntermediaryFromLayout400) {
    struct Caso {
        double versao;
        std::string CNPJ, id;
        std::string grupo;
        std::string alertas;
    };
    const Caso casos[] = {
        {4.0, "11222333000181", "loja-ação",
         "<infIntermed><CNPJ>11222333000181</CNPJ><idCadIntTran>loja-acao</idCadIntTran></infIntermed>", ""},
        {4.0, " ", " ", "", ""},
        {4.0, "", "vendedor", "<infIntermed><CNPJ/><idCadIntTran>vendedor</idCadIntTran></infIntermed>",
         "TAG:<infIntermed> ID:YB02/CNPJ(CNPJ do Intermediador da Transação) - Nenhum valor informado.\n"},
        {3.1, "11222333000181", "loja", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.versao) + c.id);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        doc.infIntermed = {c.CNPJ, c.id};
        TNFeW W(doc);
        const std::string xml = GerarVerificado(W);
        EXPECT_EQ(Elemento(xml, "infIntermed"), c.grupo);
        // For an empty expectation the comparison above already shows that the group is absent.
        // Otherwise its place is checked as well: right after the payments and last in infNFe.
        if (!c.grupo.empty()) {
            EXPECT_NE(xml.find("</pag>" + c.grupo + "</infNFe>"), std::string::npos) << xml;
        }
        EXPECT_EQ(Alertas(W), c.alertas);
    }
}
