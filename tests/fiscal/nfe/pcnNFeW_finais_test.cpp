/*
 * Checks the groups that the NF-e writer puts after the items, from the payments to the technical
 * responsible, both as text and through the alerts raised. A test fills a common document with
 * PreencherNFe, changes it, hands it to a TNFeW and generates through GerarVerificado; the alerts
 * are then read from that same writer. The layout version goes in when the document is filled,
 * while the security code and its identifier are set on the writer before generating. Groups and
 * alert lists are mostly compared whole, so an extra field, a changed order or an unexpected alert
 * fails a test. The last tests look at the order of all groups and at a round trip through the
 * reader.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NFeWFixture.h"
#include "XmlTeste.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnNFeW.h"

namespace pcn_nfe_w_finais_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// Common start of the cap alerts. It ends in a blank so that a test can append the limit and the
// full stop, as in Maximo + "10.\n".
const std::string Maximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

// One row for a group that occurs at most once. The version stands last with a default, so rows
// for 4.00 can leave it out.
struct Caso {
    const char* nome;
    std::function<void(TNFe&)> mudar;
    std::string grupo;  // the whole group as written ("" when absent)
    // The complete alert text, one line per alert in the order raised; empty means that no alert
    // is allowed.
    std::string alertas;
    double versao = 4.0;
};

// Writes one changed document and compares the whole group Tag and the whole alert list. The
// change is applied after PreencherNFe, so it has the last word over the common data.
void Verificar(const Caso& c, const std::string& Tag) {
    SCOPED_TRACE(c.nome);
    TNFe doc;
    PreencherNFe(doc, c.versao);
    c.mudar(doc);
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Elemento(xml, Tag), c.grupo) << xml;
    EXPECT_EQ(Alertas(W), c.alertas);
}

// The first element Nome of the parsed document.
xmlNode* PrimeiroElemento(xmlNode* No, const std::string& Nome) {
    // Searches depth first: a node's children are tried before its next sibling. Names are
    // compared without regard to namespace, because libxml2 keeps the prefix and namespace apart
    // from the node's name.
    for (; No; No = No->next) {
        if (No->type == XML_ELEMENT_NODE && Nome == reinterpret_cast<const char*>(No->name)) return No;
        if (xmlNode* achado = PrimeiroElemento(No->children, Nome)) return achado;
    }
    return nullptr;
}

// Cash 50 and a credit card of 50 (not integrated, Visa), with a change of 10.
void DuasFormas(TNFe& NFe) {
    // tPag is left at its default here and comes out as 01. The card below sets no indPag and
    // therefore gets no such element.
    TpagCollectionItem& dinheiro = NFe.pag.New();
    dinheiro.indPag = ipVista;
    dinheiro.vPag = 50;
    TpagCollectionItem& cartao = NFe.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = 50;
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.tBand = bcVisa;
    NFe.pag.vTroco = 10;
}

// The text from the first pag through the last </pag>; empty when there is none.
std::string Pagamentos(const std::string& Xml) {
    // At 3.10 there may be several pag groups side by side, so the cut runs from the first opening
    // tag to the last closing one. The 6 is the length of the closing tag: for a text that is just
    // <pag></pag>, the positions are 0 and 5 and the length 5 + 6 - 0 = 11.
    const size_t inicio = Xml.find("<pag>");
    if (inicio == std::string::npos) return "";
    return Xml.substr(inicio, Xml.rfind("</pag>") + 6 - inicio);
}

}  // namespace

// --- Payments and intermediary ---

TEST(NFeWPag, PaymentShapeByLayoutVersionAndModel) {
    // Hides the outer Caso inside this test, because payments also depend on the document model
    // and may span several groups.
    struct Caso {
        const char* nome;
        double versao;
        int modelo;
        std::function<void(TNFe&)> mudar;
        std::string pag;
        std::string alertas;
    };
    const std::string cartao = "<card><tpIntegra>2</tpIntegra><tBand>01</tBand></card>";
    const std::string semIntegracao =
        "TAG:<pag><detPag><card> ID:YA04a/tpIntegra(Tipo de Integração para pagamento) - Nenhum valor informado.\n";
    // Builds a row's change for a debit card without integration type. The number is captured by
    // value, since the inner lambda runs long after the argument of this call is gone.
    const auto cartaoSem = [](const std::string& CNPJ) {
        return [CNPJ](TNFe& n) {
            TpagCollectionItem& p = n.pag.New();
            p.tPag = fpCartaoDebito;
            p.vPag = 5;
            p.CNPJ = CNPJ;
        };
    };
    // The first four rows write the same two payments, so the differences come from version and
    // model alone: 4.00 writes them for the NF-e, 3.10 for the NFC-e but not the NF-e, and 2.00
    // not even for the NFC-e. The card rows show what opens the card group: an integration type or
    // a CNPJ. With a CNPJ alone, the missing integration type is written empty and raises an
    // alert.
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
             // The punctuation is not stripped, unlike in the item's CEST. The 18 characters
             // exceed the 14 of a CNPJ, so the value is written as given and the alert quotes it.
             TpagCollectionItem& p = n.pag.New();
             p.tPag = fpCartaoCredito;
             p.vPag = 5;
             p.tpIntegra = tiPagIntegrado;
             p.CNPJ = "11.222.333/0001-81";
             p.cAut = "A1";
         },
         "<pag><detPag><tPag>03</tPag><vPag>5.00</vPag><card><tpIntegra>1</tpIntegra>"
         "<CNPJ>11.222.333/0001-81</CNPJ><cAut>A1</cAut></card></detPag></pag>",
         "TAG:<pag><detPag><card> ID:YA05/CNPJ(CNPJ(MF)) - Tamanho maior que o máximo permitido "
         "[11.222.333/0001-81].\n"},
        {"no card for other means", 4.0, 55,
         [](TNFe& n) {
             // Integration type set, yet no card group: the means of payment decides first.
             TpagCollectionItem& p = n.pag.New();
             p.tPag = fpOutro;
             p.xPag = "Permuta de Ação";
             p.vPag = 5;
             p.tpIntegra = tiPagIntegrado;
         },
         "<pag><detPag><tPag>99</tPag><xPag>Permuta de Acao</xPag><vPag>5.00</vPag></detPag></pag>", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        doc.Ide.modelo = c.modelo;
        c.mudar(doc);
        TNFeW W(doc);
        const std::string xml = GerarVerificado(W);
        EXPECT_EQ(Pagamentos(xml), c.pag) << xml;
        EXPECT_EQ(Alertas(W), c.alertas);
    }
}

// Runs for both payment shapes, the repeated pag of 3.10 and the single pag with its details of
// 4.00. Going over the cap cuts nothing off: 101 payments, one over the limit of 100, are all
// written and a single alert follows.
TEST(NFeWPag, AllPaymentsAreWrittenThenTheCapAlert) {
    for (const double versao : {3.1, 4.0}) {
        SCOPED_TRACE(versao);
        TNFe doc;
        PreencherNFe(doc, versao);
        doc.Ide.modelo = 65;
        for (int i = 0; i < 101; ++i) doc.pag.New().vPag = 1;
        doc.Dest.CNPJCPF = "";
        TNFeW W(doc);
        const std::string xml = GerarVerificado(W);
        // This fragment fits both layouts, since the two elements are adjacent whether or not a
        // detPag surrounds them.
        EXPECT_EQ(Contar(xml, "<tPag>01</tPag><vPag>1.00</vPag>"), 101);
        EXPECT_EQ(Alertas(W),
                  "TAG: ID:YA01/pag() - Número de ocorrências maior que o máximo permitido - Máximo 100.\n");
    }
}

TEST(NFeWPag, IntermediaryFromLayout400) {
    struct Caso {
        double versao;
        std::string CNPJ, id;
        std::string grupo;
        std::string alertas;
    };
    // Either field opens the group, and strings of blanks count as empty. An identifier without a
    // CNPJ gives an empty CNPJ element plus an alert. At 3.10 the filled group is dropped without
    // one.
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
        if (!c.grupo.empty()) {
            // No later group is filled here, so the intermediary must stand between the payments
            // and the end of infNFe. The closing pag tag is there even without payments, because
            // 4.00 writes the group empty.
            EXPECT_NE(xml.find("</pag>" + c.grupo + "</infNFe>"), std::string::npos) << xml;
        }
        EXPECT_EQ(Alertas(W), c.alertas);
    }
}

// --- Additional information, export, purchase and sugar cane ---

TEST(NFeWFinais, AdditionalInformation) {
    // Adds an observation of either kind or both. An empty name means that no entry is added,
    // whereas a name of blanks adds one, which is how the row with a blank field name gets its
    // alert. Names are captured by value because the change runs later.
    const auto observacao = [](const std::string& xCampoCont, const std::string& xCampoFisco) {
        return [=](TNFe& n) {
            if (!xCampoCont.empty()) n.InfAdic.obsCont.New() = {xCampoCont, "Ação 42"};
            if (!xCampoFisco.empty()) n.InfAdic.obsFisco.New() = {xCampoFisco, "Especial"};
        };
    };
    const std::string vinteUm(21, 'C');
    // The field name is an attribute and follows other rules than the text: obsCont keeps its
    // accents and outer blanks, while the text beside it is folded. The length is measured without
    // those blanks: 20 letters with a blank on each side make 22 characters and pass, while 21
    // letters raise an alert and are still written whole. A line break becomes a single semicolon,
    // whether it was written as one character or two.
    const Caso casos[] = {
        {"nothing", [](TNFe& n) { n.InfAdic.infCpl = "  "; }, "", ""},
        {"a line break becomes ;", [](TNFe& n) { n.InfAdic.infCpl = "Linha 1\r\nLinha 2\nAção"; },
         "<infAdic><infCpl>Linha 1;Linha 2;Acao</infCpl></infAdic>", ""},
        {"obsCont keeps its blank, obsFisco drops it", observacao("LOTE ", "LOTE "),
         "<infAdic><obsCont xCampo=\"LOTE \"><xTexto>Acao 42</xTexto></obsCont>"
         "<obsFisco xCampo=\"LOTE\"><xTexto>Especial</xTexto></obsFisco></infAdic>",
         ""},
        {"accents of the attribute are kept", observacao("Ação", ""),
         "<infAdic><obsCont xCampo=\"Ação\"><xTexto>Acao 42</xTexto></obsCont></infAdic>", ""},
        {"21 characters are written whole", observacao(vinteUm, vinteUm),
         "<infAdic><obsCont xCampo=\"" + vinteUm + "\"><xTexto>Acao 42</xTexto></obsCont><obsFisco xCampo=\"" +
             vinteUm + "\"><xTexto>Especial</xTexto></obsFisco></infAdic>",
         "TAG:<infAdic> ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido.\n"
         "TAG:<infAdic> ID:ZO8/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido.\n"},
        {"20 characters and blanks around them pass", observacao(" " + std::string(20, 'C') + " ", ""),
         "<infAdic><obsCont xCampo=\" " + std::string(20, 'C') + " \"><xTexto>Acao 42</xTexto></obsCont></infAdic>",
         ""},
        {"a blank obsFisco field name", observacao("", "  "),
         "<infAdic><obsFisco xCampo=\"\"><xTexto>Especial</xTexto></obsFisco></infAdic>",
         "TAG:<infAdic> ID:ZO8/xCampo(Identificação do Campo) - Nenhum valor informado.\n"},
        {"processes: the act's type of the tax office only",
         [](TNFe& n) {
             // P1 has an act type but comes from a court, so the type is dropped. P2 comes from
             // the tax office without a type and gets no element. P3 has both and is the one that
             // writes tpAto.
             n.InfAdic.procRef.New() = {"P1", ipJusticaFederal, taTermoAcordo};
             n.InfAdic.procRef.New() = {"P2", ipSEFAZ, taNenhum};
             n.InfAdic.procRef.New() = {"P3", ipSEFAZ, taRegimeEspecial};
         },
         "<infAdic><procRef><nProc>P1</nProc><indProc>1</indProc></procRef>"
         "<procRef><nProc>P2</nProc><indProc>0</indProc></procRef>"
         "<procRef><nProc>P3</nProc><indProc>0</indProc><tpAto>10</tpAto></procRef></infAdic>",
         ""},
    };
    for (const Caso& c : casos) Verificar(c, "infAdic");
}

// The field name is an attribute: markup characters in it are escaped, so the document stays well-formed and
// both parsers read the name back as it was.
TEST(NFeWFinais, FieldNameWithMarkupIsEscapedInsideItsAttribute) {
    // Holds a quote, a less-than sign and an ampersand: the first would end the attribute, the
    // other two would break the markup.
    const std::string nome = "a\"b<c&";
    TNFe doc;
    PreencherNFe(doc);
    doc.InfAdic.obsCont.New() = {nome, "x"};
    doc.InfAdic.obsFisco.New() = {nome, "y"};
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_NE(xml.find("<obsCont xCampo=\"a&quot;b&lt;c&amp;\"><xTexto>x</xTexto></obsCont>"), std::string::npos)
        << xml;
    // First reading, by libxml2, which shows that the text is well-formed for a parser other than
    // the project's own.
    const DocumentoXml lido = LerXml(xml);
    ASSERT_TRUE(lido);
    for (const char* tag : {"obsCont", "obsFisco"}) {
        SCOPED_TRACE(tag);
        xmlNode* obs = PrimeiroElemento(xmlDocGetRootElement(lido.get()), tag);
        ASSERT_NE(obs, nullptr);
        // xmlGetProp returns a copy that the caller must free. The comparison below is an EXPECT
        // so that xmlFree still runs after a mismatch; an ASSERT would leave the test before it.
        xmlChar* atributo = xmlGetProp(obs, reinterpret_cast<const xmlChar*>("xCampo"));
        ASSERT_NE(atributo, nullptr);
        EXPECT_EQ(reinterpret_cast<const char*>(atributo), nome);
        xmlFree(atributo);
    }
    // Second reading, by the project's reader into an empty model, so the names found there can
    // have come from the XML alone.
    TNFe relido;
    TNFeR R(relido);
    R.Leitor.Arquivo = xml;
    ASSERT_TRUE(R.LerXml());
    EXPECT_EQ(relido.InfAdic.obsCont[0].xCampo, nome);
    EXPECT_EQ(relido.InfAdic.obsFisco[0].xCampo, nome);
}

// Observations cap before their items; processes after theirs.
TEST(NFeWFinais, ObservationAndProcessCaps) {
    TNFe doc;
    PreencherNFe(doc);
    // Eleven is one over the cap. The text is left empty so that each entry raises an alert of its
    // own, which makes the position of the cap alert visible. The obsFisco entries have a text and
    // add just their cap alert.
    for (int i = 0; i < 11; ++i) doc.InfAdic.obsCont.New() = {"C", ""};
    for (int i = 0; i < 11; ++i) doc.InfAdic.obsFisco.New() = {"F", "f"};
    for (int i = 0; i < 101; ++i) doc.InfAdic.procRef.New() = {"P", ipOutros, taNenhum};
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Contar(xml, "<obsCont "), 11);
    EXPECT_EQ(Contar(xml, "<obsFisco "), 11);
    EXPECT_EQ(Contar(xml, "<procRef><nProc>P</nProc><indProc>9</indProc></procRef>"), 101);
    // Built in the order of writing: the obsCont cap, its eleven items, the obsFisco cap, the cap
    // of the processes. Comparing the full text also fixes this order.
    std::string esperado =
        "TAG:<infAdic> ID:Z04/obsCont(Observações de interesse do contribuite) - " + Maximo + "10.\n";
    for (int i = 0; i < 11; ++i)
        esperado += "TAG:<infAdic> ID:Z06/xTexto(Conteúdo do Campo) - Nenhum valor informado.\n";
    esperado += "TAG:<infAdic> ID:Z07/obsFisco(Observações de interesse do fisco) - " + Maximo + "10.\n";
    esperado += "TAG:<infAdic> ID:Z10/procRef() - " + Maximo + "100.\n";
    EXPECT_EQ(Alertas(W), esperado);
}

// Three small groups, each with its own table and the same check. In all of them the question is
// which field opens the group and what is then written for the fields left unset.
TEST(NFeWFinais, ExportPurchaseAndSugarCane) {
    const std::string semUF = "TAG:<exporta> ID:ZA02/UFSaidaPais(Sigla da UF onde ocorrerá o embarque dos produtos) - ";
    // At 4.00 the place of exit opens the group, the place of dispatch does not. A missing state
    // is reported twice, as having no value and as invalid, because the state check also runs on
    // the empty string.
    const Caso exporta[] = {
        {"4.00 dispatch alone is nothing", [](TNFe& n) { n.exporta.xLocDespacho = "Recinto"; }, "", ""},
        {"4.00 place of exit alone", [](TNFe& n) { n.exporta.xLocExporta = "Porto de Santos"; },
         "<exporta><UFSaidaPais/><xLocExporta>Porto de Santos</xLocExporta></exporta>",
         semUF + "Nenhum valor informado.\n" + semUF + "Conteúdo inválido.\n"},
        {"4.00 whole",
         [](TNFe& n) {
             // The structure serves two layouts: the first two values belong to the place of
             // shipment and are ignored at 4.00, which writes the last three.
             n.exporta = {"MG", "Belo Horizonte", "EX", "Porto", "Recinto Ação"};
         },
         "<exporta><UFSaidaPais>EX</UFSaidaPais><xLocExporta>Porto</xLocExporta>"
         "<xLocDespacho>Recinto Acao</xLocDespacho></exporta>",
         ""},
        {"2.00 place of shipment",
         [](TNFe& n) {
             // The other half of the same structure: 2.00 writes the first pair and ignores the
             // rest. XX is not a state, so it raises an alert but goes out unchanged.
             n.exporta = {"XX", "Santos", "SP", "Porto", ""};
         },
         "<exporta><UFEmbarq>XX</UFEmbarq><xLocEmbarq>Santos</xLocEmbarq></exporta>",
         "TAG:<exporta> ID:ZA02/UFEmbarq(Sigla da UF onde ocorrerá o embarque dos produtos) - Conteúdo "
         "inválido.\n",
         2.0},
    };
    for (const Caso& c : exporta) Verificar(c, "exporta");

    // Fields of blanks count as empty, so the first row writes no group at all. The second writes
    // its single filled field without empty companions or alerts.
    const Caso compra[] = {
        {"blank",
         [](TNFe& n) {
             n.compra = {" ", "", " "};
         },
         "", ""},
        {"order only", [](TNFe& n) { n.compra.xPed = "Pedido Ação"; }, "<compra><xPed>Pedido Acao</xPed></compra>", ""},
    };
    for (const Caso& c : compra) Verificar(c, "compra");

    // Once anything opens the group, its totals are written even at zero, quantities with ten
    // decimals and amounts with two. The supplies precede the quantity totals, and the deductions
    // stand between these and the amounts.
    const Caso cana[] = {
        {"nothing", [](TNFe&) {}, "", ""},
        {"harvest alone", [](TNFe& n) { n.cana.safra = "2022/2023"; },
         "<cana><safra>2022/2023</safra><qTotMes>0.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt>"
         "<qTotGer>0.0000000000</qTotGer><vFor>0.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>",
         ""},
        {"a supply and a deduction",
         [](TNFe& n) {
             // The totals are taken from the model, not added up by the writer: vTotDed stays 0.00
             // beside a deduction of 3, and qTotMes matches the supply of 1.25 because the row
             // sets it.
             n.cana.fordia.New() = {5, 1.25};
             n.cana.deduc.New() = {"Taxa de Ação", 3};
             n.cana.qTotMes = 1.25;
         },
         "<cana><forDia dia=\"5\"><qtde>1.2500000000</qtde></forDia><qTotMes>1.2500000000</qTotMes>"
         "<qTotAnt>0.0000000000</qTotAnt><qTotGer>0.0000000000</qTotGer>"
         "<deduc><xDed>Taxa de Acao</xDed><vDed>3.00</vDed></deduc>"
         "<vFor>0.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>",
         ""},
    };
    for (const Caso& c : cana) Verificar(c, "cana");
}

// Both lists of the sugar-cane group alert before their items: the cap alert precedes an item's alert. The
// daily supplies, groups with an attribute, leave no trace in the group path of the alerts after them.
TEST(NFeWFinais, SugarCaneCapsComeFirst) {
    TNFe doc;
    PreencherNFe(doc);
    // 32 supplies are one over the cap of 31. The day number 32 itself raises no alert.
    for (int dia = 1; dia <= 32; ++dia) doc.cana.fordia.New() = {dia, 1};
    // Index 31 is the last supply. Its amount is too long, which gives an item alert to follow the
    // cap alert, and it is still written in full.
    doc.cana.fordia[31].qtde = 1234567890123.5;
    // Just the eleventh deduction lacks a description, so a single item alert follows the cap
    // alert of this list.
    for (int i = 0; i < 11; ++i) doc.cana.deduc.New() = {i == 10 ? "" : "Taxa", 1};
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Contar(xml, "<forDia dia="), 32);
    EXPECT_NE(xml.find("<forDia dia=\"32\"><qtde>1234567890123.5000000000</qtde></forDia><qTotMes>"),
              std::string::npos);
    EXPECT_EQ(Contar(xml, "<deduc>"), 11);
    EXPECT_EQ(Alertas(W), "TAG:<cana> ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - " + Maximo + "31.\n" +
                              "TAG:<cana> ID:ZC06/qtde(Quantidade) - Tamanho maior que o máximo permitido "
                              "[1234567890123.5].\n" +
                              "TAG:<cana> ID:ZC10/deduc(Grupo de Deduções – Taxas e Contribuições) - " + Maximo +
                              "10.\n" +
                              "TAG:<cana><deduc> ID:ZC11/xDed(Descrição da Dedução) - Nenhum valor informado.\n");
}

// --- Technical responsible ---

TEST(NFeWFinais, TechnicalResponsibleWithTheHashOfItsCode) {
    // IdCSRT and CSRT are kept apart from the group's data because the test sets them on the
    // writer and not in the document.
    struct CasoTec {
        const char* nome;
        double versao;
        std::string CNPJ;
        int32_t IdCSRT;
        std::string CSRT;
        std::string grupo;
    };
    // The part shared by all rows that write the group; a row adds the identifier and hash or
    // closes it right away.
    const std::string contato =
        "<infRespTec><CNPJ>12345678000195</CNPJ><xContato>Responsavel Tecnico</xContato>"
        "<email>tecnico@example.com.br</email><fone>1132145678</fone>";
    const CasoTec casos[] = {
        // openssl dgst -sha1 -binary | base64 of the code followed by the key.
        {"code and identifier", 4.0, "12345678000195", 1, CSRTTeste,
         contato + "<idCSRT>01</idCSRT><hashCSRT>GhcobcGKoyH91IlqSWqGR814WIU=</hashCSRT></infRespTec>"},
        {"no code", 4.0, "12345678000195", 1, "", contato + "</infRespTec>"},
        {"no identifier", 4.0, "12345678000195", 0, CSRTTeste, contato + "</infRespTec>"},
        {"no CNPJ", 4.0, "", 1, CSRTTeste, ""},
        {"3.10", 3.1, "12345678000195", 1, CSRTTeste, ""},
    };
    for (const CasoTec& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        // The last two members are set to values that must not reach the output. The identifier
        // written comes from the writer: 1 gives 01, and 0 gives neither identifier nor hash,
        // although the model holds 9.
        doc.infRespTec = {c.CNPJ, "Responsável Técnico", "tecnico@example.com.br", "1132145678", 9, "modelo"};
        TNFeW W(doc);
        W.IdCSRT = c.IdCSRT;
        W.CSRT = c.CSRT;
        const std::string xml = GerarVerificado(W);
        // The expected hash was calculated over this key. If the fixture's key changes, the test
        // stops here with a clear cause instead of a hash that does not match.
        ASSERT_EQ(W.ChaveNFe, "35240312345678000195550010000001231123456789");
        EXPECT_EQ(Elemento(xml, "infRespTec"), c.grupo);
        if (!c.grupo.empty()) {
            EXPECT_TRUE(xml.find(c.grupo + "</infNFe>") != std::string::npos) << xml;
        }
        EXPECT_EQ(Alertas(W), "");
    }
}

// The code is a secret: with every group of the technical responsible in error, and the TXT text asked for, it
// is in none of the writer's outputs.
TEST(NFeWFinais, SecurityCodeIsInNoOutput) {
    // Puts as many alerts as possible around the code: contact and phone are empty, the e-mail is
    // malformed and the identifier has three digits. An alert that quoted its input could then
    // reveal it.
    TNFe doc;
    PreencherNFe(doc);
    PreencherGruposFinais(doc);
    doc.infRespTec = {"12345678000100", "", "x", "", 0, ""};
    TNFeW W(doc);
    W.IdCSRT = 100;
    W.CSRT = CSRTTeste;
    // Asks for the tag path, identifier, tag, description and message together, so that the alerts
    // are as wordy as this format allows.
    W.Gerador.Opcoes.FormatoAlerta = "%TAGNIVEL% %ID% %TAG% %DESCRICAO% %MSG%";
    for (const bool txt : {false, true}) {
        SCOPED_TRACE(txt);
        W.Opcoes.GerarTXTSimultaneamente = txt;
        const std::string xml = GerarVerificado(W);
        // Proves that the code was really used. Without a hash in the document, its absence from
        // the outputs would show nothing.
        EXPECT_NE(xml.find("<idCSRT>100</idCSRT><hashCSRT>"), std::string::npos) << xml;
        EXPECT_GE(W.Gerador.ListaDeAlertas.Count(), 5) << Alertas(W);
        for (const std::string& saida : {xml, Alertas(W), W.Gerador.ArquivoFormatoTXT}) {
            EXPECT_EQ(saida.find(CSRTTeste), std::string::npos) << saida;
            EXPECT_EQ(saida.find("CSRT0123"), std::string::npos) << saida;
        }
    }
}

// --- The groups after the items as a whole ---

TEST(NFeWFinais, GroupOrderAfterTheParties) {
    TNFe doc;
    PreencherNFe(doc);
    PreencherGruposFinais(doc);
    TNFeW W(doc);
    W.IdCSRT = 1;
    W.CSRT = CSRTTeste;
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Alertas(W), "");
    // Each tag must be found after the one before it, starting from the end of the recipient. If
    // that start were missing, find would give npos, the largest position, and the first
    // comparison would fail.
    size_t anterior = xml.find("</dest>");
    for (const char* tag : {"<total>", "<transp>", "<cobr>", "<pag>", "<infIntermed>", "<infAdic>", "<exporta>",
                            "<compra>", "<cana>", "<infRespTec>", "</infNFe>"}) {
        SCOPED_TRACE(tag);
        const size_t pos = xml.find(tag);
        ASSERT_NE(pos, std::string::npos);
        EXPECT_GT(pos, anterior);
        anterior = pos;
    }
}

// Compares texts and not models. The same final groups are filled for every version, and those
// that a layout does not write, such as infIntermed at 3.10, are lost in the first writing. The
// second text must still equal the first.
TEST(NFeWFinais, WriteReadWriteGivesTheSameBytes) {
    struct CasoIda {
        const char* nome;
        double versao;
        int modelo;
    };
    const CasoIda casos[] = {
        {"2.00", 2.0, 55}, {"3.10", 3.1, 55}, {"3.10 NFC-e", 3.1, 65}, {"4.00", 4.0, 55}, {"4.00 NFC-e", 4.0, 65}};
    for (const CasoIda& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        doc.Ide.modelo = c.modelo;
        PreencherGruposFinais(doc);
        TNFeW W(doc);
        W.IdCSRT = 1;
        W.CSRT = CSRTTeste;
        const std::string primeiro = GerarVerificado(W);
        EXPECT_EQ(Alertas(W), "");

        TNFe lido;
        TNFeR R(lido);
        R.Leitor.Arquivo = primeiro;
        ASSERT_TRUE(R.LerXml());
        TNFeW W2(lido);
        // The code is not part of the XML, so it cannot be read back. Without it the second writer
        // would leave out the identifier and the hash at 4.00, and the texts would differ.
        W2.IdCSRT = 1;
        W2.CSRT = CSRTTeste;
        EXPECT_EQ(GerarVerificado(W2), primeiro);
    }
}

}  // namespace pcn_nfe_w_finais_test
