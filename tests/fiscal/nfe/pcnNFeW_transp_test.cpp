/*
 * Checks the transp and cobr groups that TNFeW writes, comparing the text of the whole group and
 * the alerts it raises. Most cases are rows of a table run by Verificar, which fills a document,
 * builds the writer, applies the row's change and only then generates. The limits on trailers and
 * instalments have tests of their own, because there the number of elements and the order of the
 * alerts matter. Many rows show that a bad value is still written and is reported by an alert
 * beside it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NFeWFixture.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DateTime.h"

namespace pcn_nfe_w_transp_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// A state registration of SP with correct check digits, for the issuer when registrations are checked.
const std::string IEValidaSP = "110.042.490.114";

// The start of the alert for too many occurrences; each test adds its limit and the final ".\n".
const std::string Maximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

// A case of the transport or billing group: how the document changes, and the group text and alerts expected.
struct Caso {
    const char* nome;
    // Receives the writer as well as the document, because some cases switch on an option of the
    // writer.
    std::function<void(TNFe&, TNFeW&)> mudar;
    std::string grupo;  // the whole group as written ("" when absent)
    std::string alertas;
    // Last and with a default, so that a row names a version only when it is not 4.00.
    double versao = 4.0;
};

// Runs one case on a new document and writer and compares the group Tag and all the alerts. An
// alert from any other part of the document would fail the case too, so the filled document must
// raise none by itself.
void Verificar(const Caso& c, const std::string& Tag) {
    SCOPED_TRACE(c.nome);
    TNFe doc;
    PreencherNFe(doc, c.versao);
    TNFeW W(doc);
    // The change comes after the writer is built on the document and before the generation, so the
    // writer has to read the document when it generates, not when it is constructed.
    c.mudar(doc, W);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Elemento(xml, Tag), c.grupo) << xml;
    EXPECT_EQ(Alertas(W), c.alertas);
}

}  // namespace

// Covers the carrier's registration and state, the retained ICMS, the vehicle, and the volumes
// with their seals. modFrete is expected in each row, even when nothing else of the group is
// filled.
TEST(NFeWTransp, TransportGroup) {
    const auto transportadora = [](const std::string& IE, const std::string& UF) {
        // Captures copies, because the returned function runs after the call that received IE and
        // UF by reference has ended.
        return [IE, UF](TNFe& n, TNFeW&) {
            // The accents are there on purpose: the XML is expected to hold "Transportes Acao".
            n.Transp.Transporta.xNome = "Transportes Ação";
            n.Transp.Transporta.IE = IE;
            n.Transp.Transporta.UF = UF;
        };
    };
    const std::string carrier = "<transp><modFrete>0</modFrete><transporta><xNome>Transportes Acao</xNome>";
    // For retTransp, vServ of 50 alone brings the whole group, with the other amounts as 0.00, and
    // the missing CFOP and municipality raise two alerts each. With "5.351" and 9999999 the CFOP
    // becomes 5351 and there is no alert.
    const Caso casos[] = {
        {"bare document", [](TNFe&, TNFeW&) {}, "<transp><modFrete>0</modFrete></transp>", ""},
        {"no freight", [](TNFe& n, TNFeW&) { n.Transp.modFrete = mfSemFrete; },
         "<transp><modFrete>9</modFrete></transp>", ""},
        {"ISENTO unchanged", transportadora("ISENTO", "SP"),
         carrier + "<IE>ISENTO</IE><UF>SP</UF></transporta></transp>", ""},
        {"blanks around ISENTO", transportadora(" ISENTO ", "SP"),
         carrier + "<IE>ISENTO</IE><UF>SP</UF></transporta></transp>", ""},
        {"lower-case isento is left out", transportadora("isento", "SP"), carrier + "<UF>SP</UF></transporta></transp>",
         ""},
        {"IE as its digits, unchecked by default", transportadora("123.456.789-00", "SP"),
         carrier + "<IE>12345678900</IE><UF>SP</UF></transporta></transp>", ""},
        {"IE checked on request",
         [&](TNFe& n, TNFeW& W) {
             transportadora("123.456.789-00", "SP")(n, W);
             // With the option on, the issuer's registration is checked as well, so it needs a
             // valid one here to leave the carrier's alert as the only one.
             n.Emit.IE = IEValidaSP;
             W.Opcoes.ValidarInscricoes = true;
         },
         carrier + "<IE>12345678900</IE><UF>SP</UF></transporta></transp>",
         "TAG:<transp><transporta> ID:X07/IE(Inscrição Estadual) - Conteúdo inválido.\n"},
        {"ISENTO is never checked",
         [&](TNFe& n, TNFeW& W) {
             transportadora("ISENTO", "SP")(n, W);
             // A valid issuer again, so that the empty alert list expected speaks for the
             // carrier's ISENTO.
             n.Emit.IE = IEValidaSP;
             W.Opcoes.ValidarInscricoes = true;
         },
         carrier + "<IE>ISENTO</IE><UF>SP</UF></transporta></transp>", ""},
        {"UF XX", [](TNFe& n, TNFeW&) { n.Transp.Transporta.UF = "XX"; },
         "<transp><modFrete>0</modFrete><transporta><UF>XX</UF></transporta></transp>",
         "TAG:<transp><transporta> ID:X10/UF(Sigla da UF) - Conteúdo inválido.\n"},
        {"UF EX", [](TNFe& n, TNFeW&) { n.Transp.Transporta.UF = "EX"; },
         "<transp><modFrete>0</modFrete><transporta><UF>EX</UF></transporta></transp>", ""},
        {"CPF zero-filled", [](TNFe& n, TNFeW&) { n.Transp.Transporta.CNPJCPF = "191"; },
         "<transp><modFrete>0</modFrete><transporta><CPF>00000000191</CPF></transporta></transp>", ""},
        {"retTransp called by vServ alone", [](TNFe& n, TNFeW&) { n.Transp.retTransp.vServ = 50; },
         "<transp><modFrete>0</modFrete><retTransp><vServ>50.00</vServ><vBCRet>0.00</vBCRet>"
         "<pICMSRet>0.00</pICMSRet><vICMSRet>0.00</vICMSRet><CFOP/><cMunFG>0</cMunFG></retTransp></transp>",
         "TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - Conteúdo inválido.\n"
         "TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - Nenhum valor informado.\n"
         "TAG:<transp><retTransp> ID:X17/cMunFG(Código do Município FG) - Tamanho menor que o mínimo permitido "
         "[0].\n"
         "TAG:<transp><retTransp> ID:X17/cMunFG(Código do Município FG) - Conteúdo inválido.\n"},
        {"retTransp CFOP digits and the foreign municipality",
         [](TNFe& n, TNFeW&) { n.Transp.retTransp = {0, 0, 0, 0, "5.351", 9999999}; },
         "<transp><modFrete>0</modFrete><retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet>"
         "<pICMSRet>0.00</pICMSRet><vICMSRet>0.00</vICMSRet><CFOP>5351</CFOP><cMunFG>9999999</cMunFG>"
         "</retTransp></transp>",
         ""},
        {"vehicle with a bad UF, wagon and barge",
         [](TNFe& n, TNFeW&) {
             // The empty third field gives no element, while the unknown state XX is written and
             // reported.
             n.Transp.veicTransp = {"ABC1D23", "XX", ""};
             n.Transp.vagao = "V-1";
             n.Transp.balsa = "B-2";
         },
         "<transp><modFrete>0</modFrete><veicTransp><placa>ABC1D23</placa><UF>XX</UF></veicTransp>"
         "<vagao>V-1</vagao><balsa>B-2</balsa></transp>",
         "TAG:<transp><veicTransp> ID:X20/UF(Sigla da UF) - Conteúdo inválido.\n"},
        {"volume with only pesoB, no count invented", [](TNFe& n, TNFeW&) { n.Transp.Vol.New().pesoB = 12.5; },
         "<transp><modFrete>0</modFrete><vol><pesoB>12.500</pesoB></vol></transp>", ""},
        {"volume with its seals",
         [](TNFe& n, TNFeW&) {
             // A reference to the volume held by the document, so the changes below, including the
             // seals added to its own list, reach the XML.
             TVolCollectionItem& v = n.Transp.Vol.New();
             v.qVol = 3;
             v.esp = "Caixa";
             v.Lacres.New().nLacre = "L1";
             // An empty seal is not dropped: it gives an empty nLacre and an alert.
             v.Lacres.New().nLacre = "";
         },
         "<transp><modFrete>0</modFrete><vol><qVol>3</qVol><esp>Caixa</esp><lacres><nLacre>L1</nLacre></lacres>"
         "<lacres><nLacre/></lacres></vol></transp>",
         "TAG:<transp><vol><lacres> ID:X34/nLacre(Número dos Lacres) - Nenhum valor informado.\n"},
    };
    for (const Caso& c : casos) Verificar(c, "transp");
}

// The cap alert comes before the trailers' own alerts, and every trailer is written.
TEST(NFeWTransp, SixTrailersAreWrittenAfterTheCapAlert) {
    TNFe doc;
    PreencherNFe(doc);
    // A plate of five characters, too short, so that this trailer raises an alert of its own to
    // compare in order with the one for the limit.
    doc.Transp.Reboque.New() = {"ABC12", "SP", ""};
    // Five more make six trailers, one above the limit of 5.
    for (int i = 0; i < 5; ++i) doc.Transp.Reboque.New() = {"DEF4G56", "MG", "RNTC"};
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Contar(xml, "<reboque>"), 6);
    EXPECT_NE(xml.find("<reboque><placa>ABC12</placa><UF>SP</UF></reboque><reboque><placa>DEF4G56</placa>"
                       "<UF>MG</UF><RNTC>RNTC</RNTC></reboque>"),
              std::string::npos)
        << xml;
    // The exact text fixes the order: the limit is reported on transp first, then the plate of the
    // first trailer. The other five raise nothing.
    EXPECT_EQ(Alertas(W), "TAG:<transp> ID:X22/reboque(Reboque) - " + Maximo + "5.\n" +
                              "TAG:<transp><reboque> ID:X23/placa(Placa do Veículo) - Tamanho menor que o mínimo "
                              "permitido [ABC12].\n");
}

// Covers the invoice and its instalments. The cobr group is absent when there is neither, and
// either one alone is enough to bring it in.
TEST(NFeWCobr, BillingGroup) {
    const auto fatura = [](double versao) {
        return [versao](TNFe& n, TNFeW&) {
            // Replaces the version Verificar filled in, so these rows leave versao at its default
            // and still generate at the version given to fatura.
            n.infNFe.Versao = versao;
            n.Cobr.Fat.nFat = "123";
        };
    };
    // Used at two versions: at 3.10 the missing number and date are simply left out, while at 4.00
    // both are written as empty elements, each with an alert.
    const auto parcela = [](TNFe& n, TNFeW&) { n.Cobr.Dup.New().vDup = 10; };
    const Caso casos[] = {
        {"nothing to bill", [](TNFe&, TNFeW&) {}, "", ""},
        {"instalments alone",
         [](TNFe& n, TNFeW&) {
             // The values are the number, the due date and the amount. No invoice is set, so no
             // fat element is expected before the instalments.
             n.Cobr.Dup.New() = {"001", EncodeDate(2024, 4, 5), 50};
             n.Cobr.Dup.New() = {"002", EncodeDate(2024, 5, 5), 50};
         },
         "<cobr><dup><nDup>001</nDup><dVenc>2024-04-05</dVenc><vDup>50.00</vDup></dup>"
         "<dup><nDup>002</nDup><dVenc>2024-05-05</dVenc><vDup>50.00</vDup></dup></cobr>",
         ""},
        // The invoice's fields are optional in the schema: neither an empty number nor zeros are written.
        {"invoice number at 4.00", fatura(4.0), "<cobr><fat><nFat>123</nFat></fat></cobr>", ""},
        {"invoice number at 3.10", fatura(3.1), "<cobr><fat><nFat>123</nFat></fat></cobr>", ""},
        {"invoice called by its net value", [](TNFe& n, TNFeW&) { n.Cobr.Fat.vLiq = 90; },
         "<cobr><fat><vLiq>90.00</vLiq></fat></cobr>", ""},
        {"instalment without number or date at 3.10", parcela, "<cobr><dup><vDup>10.00</vDup></dup></cobr>", "", 3.1},
        {"instalment without number or date at 4.00", parcela,
         "<cobr><dup><nDup/><dVenc/><vDup>10.00</vDup></dup></cobr>",
         "TAG:<cobr><dup> ID:Y08/nDup(Número da duplicata) - Nenhum valor informado.\n"
         "TAG:<cobr><dup> ID:Y09/dVenc(Data de vencimento) - Nenhum valor informado.\n"},
    };
    for (const Caso& c : casos) Verificar(c, "cobr");
}

TEST(NFeWCobr, AllInstalmentsAreWrittenThenOneCapAlert) {
    TNFe doc;
    PreencherNFe(doc);
    // One more than the limit of 120, each complete, so that the limit is the only thing to
    // report.
    for (int i = 1; i <= 121; ++i) doc.Cobr.Dup.New() = {std::to_string(i), EncodeDate(2024, 4, 5), 1};
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Contar(xml, "<dup>"), 121);
    // The last instalment must close the group, which shows that the writing does not stop at the
    // limit.
    EXPECT_NE(xml.find("<dup><nDup>121</nDup><dVenc>2024-04-05</dVenc><vDup>1.00</vDup></dup></cobr>"),
              std::string::npos);
    EXPECT_EQ(Alertas(W), "TAG:<cobr> ID:Y07/dup(Numero do item) - " + Maximo + "120.\n");
}

}  // namespace pcn_nfe_w_transp_test
