// The NF-e writer's TXT rendering: one generation with GerarTXTSimultaneamente writes the XML and the document's
// records in the TXT layout of its version, and leaves the XML exactly as without the option.
#include "fiscal/nfe/pcnNFeW.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "NFeFixture.h"
#include "NFeWFixture.h"
#include "NFeWFixtureItens.h"
#include "RelogioFixo.h"
#include "TestCertificates.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

namespace pcn_nfe_w_txt_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// The records of the TXT, each of which must end in CR LF, with no other CR or LF in it.
std::vector<std::string> Registros(const std::string& Txt) {
    std::vector<std::string> r;
    size_t inicio = 0;
    while (inicio < Txt.size()) {
        const size_t fim = Txt.find("\r\n", inicio);
        EXPECT_NE(fim, std::string::npos) << "last record without CR LF: " << Txt.substr(inicio);
        if (fim == std::string::npos) break;
        r.push_back(Txt.substr(inicio, fim - inicio));
        EXPECT_EQ(r.back().find_first_of("\r\n"), std::string::npos) << r.back();
        inicio = fim + 2;
    }
    return r;
}

// The records whose name (the text before the first "|") is Nome.
std::vector<std::string> DeNome(const std::vector<std::string>& Registros, const std::string& Nome) {
    std::vector<std::string> r;
    for (const std::string& registro : Registros)
        if (registro.substr(0, registro.find('|')) == Nome) r.push_back(registro);
    return r;
}

// Generates the document with the TXT asked for; the records of the TXT.
std::vector<std::string> GerarTXT(TNFeW& W) {
    W.Opcoes.GerarTXTSimultaneamente = true;
    GerarVerificado(W);
    return Registros(W.Gerador.ArquivoFormatoTXT);
}

// The 4.00 document of the writer fixtures with thirteen normal-regime items (an ICMSPart among them, products
// with NVE codes) and every group after the items (a carrier with a CNPJ, a sealed volume, notes).
void DocumentoCompleto(TNFe& NFe) {
    PreencherNFe(NFe);
    const RelogioFixo relogio(DataDosRegistros());
    PreencherItensRegimeNormal(NFe);
    PreencherGruposFinais(NFe);
}

class NFeWTXT : public ::testing::Test {
protected:
    void SetUp() override {
        DocumentoCompleto(NFe);
        const RelogioFixo relogio(DataDosRegistros());
        registros = GerarTXT(W);
    }

    TNFe NFe;
    TNFeW W{NFe};
    std::vector<std::string> registros;
};

TEST_F(NFeWTXT, StartsWithTheARecordAndTheIdentification) {
    ASSERT_GE(registros.size(), 2u);
    EXPECT_EQ(registros[0], "A|4.00|NFe" + ChaveFixture());
    EXPECT_EQ(W.Gerador.ArquivoFormatoTXT.rfind("A|4.00|NFe" + ChaveFixture() + "\r\n", 0), 0u);
    // The fields in the template's order, accents kept; indIntermed has no place in the record.
    EXPECT_EQ(registros[1],
              "B|35|12345678|Venda de produção do estabelecimento|55|1|123|2024-03-05T10:00:00-03:00|"
              "2024-03-06T00:00:00-03:00|1|2|3550308|1|1|" +
                  ChaveFixture().substr(43) + "|1|1|1|1|0|TALVI 1.0||");
    EXPECT_EQ(DeNome(registros, "NOTA FISCAL").size(), 0u);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
}

// Records C and E take the party's fields written after its address, since the writer selects the party's record
// again when the address closes.
TEST_F(NFeWTXT, PartiesCarryTheirFieldsAfterTheAddress) {
    struct Caso {
        const char* nome;
        std::vector<std::string> registros;
    };
    const Caso casos[] = {
        {"C", {"C|Comércio de Peças Ação Ltda|Peças Ação|111222333444||||3"}},
        {"C02", {"C02|12345678000195"}},
        {"C02a", {}},
        {"C05", {"C05|Rua da Consolação|1200||Consolação|3550308|São Paulo|SP|01302001|1058|BRASIL|1132145678"}},
        {"E", {"E|Transportes Ação Mineira S.A.|1|0623079040081|||compras@example.com.br"}},
        {"E02", {"E02|11222333000181"}},
        {"E03", {}},
        {"E05", {"E05|Avenida Getúlio Vargas|45|Galpão 2|Centro|3106200|Belo Horizonte|MG|30112000|1058|BRASIL|"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DeNome(registros, c.nome), c.registros);
    }
}

TEST_F(NFeWTXT, ItemsGiveTheirRecordsInOrder) {
    // One H record per item, with its number, before the item's other records.
    const std::vector<std::string> itens = DeNome(registros, "H");
    ASSERT_EQ(itens.size(), static_cast<size_t>(NFe.Det.Count()));
    EXPECT_EQ(itens[0], "H|1|Informação adicional do item");
    for (int i = 1; i < NFe.Det.Count(); ++i) EXPECT_EQ(itens[i], "H|" + std::to_string(i + 1) + "|") << i;
    size_t h = 0;
    for (size_t i = 0; i < registros.size(); ++i)
        if (registros[i].rfind("H|", 0) == 0) {
            SCOPED_TRACE(registros[i]);
            ASSERT_LT(i + 1, registros.size());
            EXPECT_EQ(registros[i + 1].rfind("I|", 0), 0u) << "the product follows its item";
            ++h;
        }
    EXPECT_EQ(h, itens.size());

    // The partition items' records, named as in the layout, each value as its XML element holds it; the NVE
    // record's selector is opened by no group.
    EXPECT_EQ(DeNome(registros, "N10a"),
              (std::vector<std::string>{
                  "N10a|0|10|3|21.00|10.00|12.0000|2.52|4|40.0000|10.0000|26.46|18.0000|2.24|100.0000|MG",
                  "N10a|0|90|3|21.00||12.0000|2.52|4|40.00|10.0000|26.46|18.0000|2.24|90.0000|RJ"}));
    EXPECT_EQ(DeNome(registros, "I05a").size(), 0u);
    EXPECT_EQ(DeNome(registros, "N02").size(), 1u);
    EXPECT_EQ(DeNome(registros, "N").size(), static_cast<size_t>(NFe.Det.Count()));
    EXPECT_EQ(DeNome(registros, "M").size(), static_cast<size_t>(NFe.Det.Count()));
}

TEST_F(NFeWTXT, TransportAndClosingRecords) {
    struct Caso {
        const char* nome;
        std::vector<std::string> registros;
    };
    const Caso casos[] = {
        {"X", {"X|1"}},
        // The carrier has a CNPJ: its record is filled and the CPF's record is gone.
        {"X03", {"X03|Transportadora Ação Ltda|ISENTO|Rodovia Anhanguera, km 20|São Paulo|SP"}},
        {"X04", {"X04|11444777000161"}},
        {"X05", {}},
        // Each volume gives its record; the seal record of this layout is never filled, so never kept.
        {"X26", {"X26|2|CAIXA|AÇÃO|1/2|18.500|20.000", "X26||||||12.500"}},
        {"X33", {}},
        {"Y07", {"Y07|001|2024-04-05|150.00", "Y07|002|2024-05-05|150.00"}},
        {"Z", {"Z|Redução de base conforme regulamento|Entrega após as 18h"}},
        // Each observation of the taxpayer with its field name from the group's attribute.
        {"Z04", {"Z04|LOTE|Lote ação 42"}},
        {"Z07", {"Z07|Regime|Especial"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DeNome(registros, c.nome), c.registros);
    }
}

// Only what the template holds: every record name is one of the layout's, and no placeholder or selector is left.
TEST_F(NFeWTXT, NoTemplateMarkLeft) {
    for (const std::string& registro : registros) {
        SCOPED_TRACE(registro);
        EXPECT_EQ(registro.find("\xC2\xA8"), std::string::npos);
        EXPECT_EQ(registro.find('<'), std::string::npos);
        EXPECT_EQ(registro.find("^ID^"), std::string::npos);
    }
}

TEST(NFeWTXTRendering, AccentsStayInTheTxtWhileTheXmlFoldsThem) {
    TNFe doc;
    PreencherNFe(doc);
    NovoItem(doc, "Válvula de Ação");
    TNFeW W(doc);
    const std::vector<std::string> registros = GerarTXT(W);
    const std::vector<std::string> produtos = DeNome(registros, "I");
    ASSERT_EQ(produtos.size(), 1u);
    EXPECT_EQ(produtos[0],
              "I|P-1|SEM GTIN|Válvula de Ação|84212300||6102|UN|2.0000|10.5000000000|21.00|SEM GTIN|UN|"
              "2.0000|10.5000000000|||||1||||||");
    EXPECT_NE(W.Gerador.ArquivoFormatoXML.find("<xProd>Valvula de Acao</xProd>"), std::string::npos);
}

// The item's other taxes fill their records through the same groups: IPI by percentage, PIS and COFINS by rate.
// An IPI amount fills every record of its selector that has a place for it, so the quantity form's record is
// kept with it; the empty frames of PIS and COFINS stay as they are.
TEST(NFeWTXTRendering, IpiPisAndCofinsOfAnItem) {
    TNFe doc;
    PreencherNFe(doc);
    TImposto& imposto = NovoItem(doc).Imposto;
    imposto.IPI.CNPJProd = "11222333000181";
    imposto.IPI.CST = ipi50;
    imposto.IPI.vBC = 21;
    imposto.IPI.pIPI = 10;
    imposto.IPI.vIPI = 2.1;
    imposto.PIS = {pis01, 21, 1.65, 0.35, 0, 0};
    imposto.COFINS.CST = cof01;
    imposto.COFINS.vBC = 21;
    imposto.COFINS.pCOFINS = 7.6;
    imposto.COFINS.vCOFINS = 1.6;
    TNFeW W(doc);
    const std::vector<std::string> registros = GerarTXT(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    struct Caso {
        const char* nome;
        std::vector<std::string> registros;
    };
    const Caso casos[] = {
        {"O", {"O|11222333000181|||999"}},
        {"O07", {"O07|50|2.10"}},
        {"O10", {"O10|21.00|10.0000|2.10"}},
        {"O11", {"O11|||2.10"}},
        {"O08", {}},
        {"Q", {"Q"}},
        {"Q02", {"Q02|01|21.00|1.6500|0.35"}},
        {"Q03", {}},
        {"S", {"S"}},
        {"S02", {"S02|01|21.00|7.6000|1.60"}},
        {"S04", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DeNome(registros, c.nome), c.registros);
    }
}

// Fields follow the template of the document's own version, here 2.00: the first record, then the carrier with its
// state before its municipality although the XML writes them the other way round.
TEST(NFeWTXTRendering, A200DocumentFollowsItsOwnTemplate) {
    TNFe doc;
    PreencherNFe(doc, 2.0);
    NovoItem(doc);
    doc.Transp.Transporta = {
        "11444777000161", "Transportadora Ação Ltda", "ISENTO", "Rodovia Anhanguera, km 20", "Campinas", "SP"};
    TNFeW W(doc);
    const std::vector<std::string> registros = GerarTXT(W);
    ASSERT_GE(registros.size(), 2u);
    EXPECT_EQ(registros[0], "NOTA FISCAL|1");
    EXPECT_EQ(registros[1], "A|2.00|" + doc.infNFe.ID);
    EXPECT_EQ(DeNome(registros, "X03"),
              std::vector<std::string>{"X03|Transportadora Ação Ltda|ISENTO|Rodovia Anhanguera, km 20|SP|Campinas"});
    const std::string& xml = W.Gerador.ArquivoFormatoXML;
    EXPECT_LT(xml.find("<xMun>Campinas</xMun>"), xml.find("<UF>SP</UF>", xml.find("<transporta>")));
}

// Each item emits its records again; a placeholder that an earlier item left unfilled, because that item does not
// write the field at all, is filled by the later item's field as well.
TEST(NFeWTXTRendering, ARepeatedGroupFillsWhatAnEarlierRepetitionLeft) {
    TNFe doc;
    PreencherNFe(doc);
    NovoItem(doc, "Sem CEST");
    TProd& escala = NovoItem(doc, "Com CEST").Prod;
    escala.CEST = "2803800";
    escala.indEscala = ieRelevante;
    escala.CNPJFab = "11222333000181";
    TNFeW W(doc);
    const std::vector<std::string> produtos = DeNome(GerarTXT(W), "I");
    ASSERT_EQ(produtos.size(), 2u);
    const std::string fim = "|1||||S|11222333000181|";
    for (const std::string& produto : produtos) {
        SCOPED_TRACE(produto);
        EXPECT_EQ(produto.substr(produto.size() - fim.size()), fim);
    }
    EXPECT_EQ(Contar(W.Gerador.ArquivoFormatoXML, "<indEscala>"), 1);
}

// A line break inside a value becomes ";" (as in the XML), so the record stays one line; a "|" inside a value
// would shift the record's fields, so it is an alert naming the field, and only when the TXT is asked for.
TEST(NFeWTXTRendering, ValuesThatWouldBreakARecord) {
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> mudar;
        std::string registro;  // the record expected, found by the name before its first "|"
        std::vector<std::string> alertas;
    };
    const Caso casos[] = {
        {"line break in infCpl",
         [](TNFe& n) { n.InfAdic.infCpl = "Entrega após\r\nas 18h\nportão 2"; },
         "Z||Entrega após;as 18h;portão 2",
         {}},
        {"pipe in xProd",
         [](TNFe& n) { n.Det[0].Prod.xProd = "Parafuso | porca"; },
         "I|P-1|SEM GTIN|Parafuso | porca|",
         {"/xProd(", TGerador::MsgSeparadorTXT}},
        {"pipe in the name of an observation",
         [](TNFe& n) {
             n.InfAdic.obsCont.New() = {"A|B", "Texto"};
         },
         "Z04|A|B|Texto",
         {"xCampo", TGerador::MsgSeparadorTXT}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc);
        NovoItem(doc);
        c.mudar(doc);
        TNFeW W(doc);
        const std::vector<std::string> registros = GerarTXT(W);
        const std::vector<std::string> achados = DeNome(registros, c.registro.substr(0, c.registro.find('|')));
        ASSERT_EQ(achados.size(), 1u);
        EXPECT_EQ(achados[0].substr(0, c.registro.size()), c.registro);
        if (c.alertas.empty()) {
            EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        } else {
            ASSERT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
            for (const std::string& trecho : c.alertas) EXPECT_EQ(ContarAlertas(W, trecho), 1) << trecho;
        }
        W.Opcoes.GerarTXTSimultaneamente = false;
        GerarVerificado(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    }
}

// Only the four layout versions have a TXT: a 3.00 document writes its XML as usual and an empty TXT.
TEST(NFeWTXTRendering, AVersionWithoutLayoutGivesAnEmptyTxt) {
    TNFe doc;
    PreencherNFe(doc, 3.0);
    NovoItem(doc);
    TNFeW W(doc);
    W.Opcoes.GerarTXTSimultaneamente = true;
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(W.Versao, "3.00");
    EXPECT_NE(xml.find("<infNFe versao=\"3.00\""), std::string::npos);
    EXPECT_NE(xml.find("<xProd>"), std::string::npos);
    EXPECT_EQ(W.Gerador.LayoutArquivoTXT.Count(), 0);
    EXPECT_EQ(W.Gerador.ArquivoFormatoTXT, "");
}

// The option changes nothing in the XML or its alerts; off, no template is loaded and the TXT stays empty, also
// after a generation that had it on.
TEST(NFeWTXTRendering, TheXmlIsTheSameWithTheOptionOnOrOff) {
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> preencher;
    };
    const Caso casos[] = {
        {"complete NF-e", DocumentoCompleto},
        {"2.00 NF-e",
         [](TNFe& n) {
             PreencherNFe(n, 2.0);
             NovoItem(n);
         }},
        // The QR code holds "|", but no record takes it.
        {"NFC-e with a ?p= QR code",
         [](TNFe& n) {
             PreencherNFe(n);
             n.Ide.modelo = 65;
             n.Ide.tpImp = tiNFCe;
             n.Ide.idDest = doInterna;
             n.Dest = TDest{};
             n.pag.New().vPag = 21;
             n.infNFeSupl.qrCode = "https://www.nfce.fazenda.sp.gov.br/qrcode?p=" + ChaveFixture() + "|2|1|1|ABCDEF";
             n.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
             NovoItem(n);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        c.preencher(doc);
        const RelogioFixo relogio(DataDosRegistros());
        TNFeW W(doc);
        const std::string semTXT = GerarVerificado(W);
        const std::string alertasSemTXT = Alertas(W);
        EXPECT_EQ(W.Gerador.ArquivoFormatoTXT, "");
        EXPECT_EQ(W.Gerador.LayoutArquivoTXT.Count(), 0);

        W.Opcoes.GerarTXTSimultaneamente = true;
        EXPECT_EQ(GerarVerificado(W), semTXT);
        EXPECT_EQ(Alertas(W), alertasSemTXT);
        EXPECT_GT(W.Gerador.LayoutArquivoTXT.Count(), 0);
        EXPECT_GT(Registros(W.Gerador.ArquivoFormatoTXT).size(), 5u);

        W.Opcoes.GerarTXTSimultaneamente = false;
        EXPECT_EQ(GerarVerificado(W), semTXT);
        EXPECT_EQ(W.Gerador.ArquivoFormatoTXT, "");
        EXPECT_EQ(W.Gerador.LayoutArquivoTXT.Count(), 0);
    }
}

// The XML written alongside the TXT is still a valid NF-e once signed.
TEST(NFeWTXTRendering, TheXmlWrittenWithTheTxtValidatesOnceSigned) {
    TNFe doc;
    DocumentoCompleto(doc);
    const RelogioFixo relogio(DataDosRegistros());
    TNFeW W(doc);
    W.Opcoes.GerarTXTSimultaneamente = true;
    const std::string xml = GerarVerificado(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    EXPECT_FALSE(W.Gerador.ArquivoFormatoTXT.empty());

    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    const std::string assinado = ssl.Assinar(xml, "NFe", "infNFe");
    ASSERT_NE(assinado.find("<SignatureValue>"), std::string::npos) << assinado;
    EXPECT_EQ(ErrosDeEsquema(assinado, std::string(EsquemasNFe) + "nfe_v4.00.xsd"), "") << assinado;
}

}  // namespace

}  // namespace pcn_nfe_w_txt_test
