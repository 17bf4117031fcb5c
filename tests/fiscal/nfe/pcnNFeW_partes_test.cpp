/*
 * Checks how the NF-e writer emits the parties, their addresses, the pick-up and delivery places
 * and the NFref and autXML lists. Each test fills a TNFe from the shared fixture, changes a few
 * fields, gives it to a TNFeW and then looks at the generated text, the alert list or the model
 * itself. The writer works on the caller's document, not on a copy, so some tests also read what
 * generation leaves in it. The last two tests put a stub behind the municipality lookup, which has
 * to be registered before generation and removed when the test ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NFeWFixture.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/xml/ConsultaIBGE.h"

namespace pcn_nfe_w_partes_test {
using namespace nfe;
using namespace nfe_teste;

// Each row changes the fixture and names one group and what that group must (or must not) hold.
TEST(NFeWPartes, PartyRules) {
    // The texts are searched only inside the element named by grupo, so a tag such as CNPJ in
    // another party can neither satisfy nor spoil a row. An empty list checks nothing.
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> mudar;
        const char* grupo;
        std::vector<std::string> contem;
        std::vector<std::string> naoContem;
    };
    // Neighbouring string literals are joined into one text, so a long entry also fixes the order
    // of the elements in it. Entries separated by commas are searched independently of each other.
    const Caso casos[] = {
        {"lower-case isento is no exemption",
         [](TNFe& n) { n.Emit.IE = "isento"; },
         "emit",
         {"</enderEmit><IE/><CRT>"},
         {}},
        {"dest IE as digits", [](TNFe& n) { n.Dest.IE = "123.456.789.110"; }, "dest", {"<IE>123456789110</IE>"}, {}},
        {"dest ISENTO unchanged", [](TNFe& n) { n.Dest.IE = "ISENTO"; }, "dest", {"<IE>ISENTO</IE>"}, {}},
        {"inIsento writes no IE",
         [](TNFe& n) { n.Dest.indIEDest = inIsento; },
         "dest",
         {"<indIEDest>2</indIEDest>"},
         {"<IE>"}},
        {"empty IE at 3.10: none",
         [](TNFe& n) {
             // The two rows with an empty IE show the switch between layouts: at 3.10 indIEDest is
             // written and the IE element is left out, while at 2.00 the indicator is missing and
             // an empty IE element is written.
             n.infNFe.Versao = 3.1;
             n.Dest.IE = "";
         },
         "dest",
         {"<indIEDest>1</indIEDest>"},
         {"<IE"}},
        {"empty IE at 2.00: empty element",
         [](TNFe& n) {
             n.infNFe.Versao = 2.0;
             n.Dest.IE = "";
         },
         "dest",
         {"</enderDest><IE/>"},
         {"indIEDest"}},
        {"foreign recipient without id",
         [](TNFe& n) { n.Dest.EnderDest.cPais = 1600; },
         "dest",
         {"<dest><idEstrangeiro/><xNome>",
          "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><CEP>30112000</CEP><cPais>1600</cPais>"},
         {"<CNPJ>"}},
        {"foreign recipient with id",
         [](TNFe& n) {
             // The country code is enough to make the recipient foreign: the fixture's CNPJ is no
             // longer written and idEstrangeiro opens the group, empty in the row above and filled
             // in this one.
             n.Dest.EnderDest.cPais = 1600;
             n.Dest.idEstrangeiro = "AB12345";
         },
         "dest",
         {"<dest><idEstrangeiro>AB12345</idEstrangeiro>"},
         {"<CNPJ>"}},
        {"country 0: abroad, but CNPJ",
         [](TNFe& n) { n.Dest.EnderDest.cPais = 0; },
         "dest",
         {"<dest><CNPJ>11222333000181</CNPJ>", "<UF>EX</UF><CEP>30112000</CEP><xPais>BRASIL</xPais>"},
         {"<cPais>", "idEstrangeiro"}},
        {"homologation name on an NFC-e",
         [](TNFe& n) {
             // The name is emptied to show that the fixed homologation text does not depend on the
             // model holding a name.
             n.Ide.modelo = 65;
             n.Ide.tpAmb = taHomologacao;
             n.Dest.xNome = "";
         },
         "dest",
         {"<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"},
         {}},
        {"pick-up place abroad keeps its municipality",
         [](TNFe& n) {
             // This address has the same foreign country code as the recipient rows above, where
             // code, name and state turned into 9999999, EXTERIOR and EX. Here they stay as given,
             // apart from the accent removed from the name.
             n.Retirada.CNPJCPF = "12345678909";
             n.Retirada.xLgr = "Calle Florida";
             n.Retirada.nro = "100";
             n.Retirada.xBairro = "Centro";
             n.Retirada.cMun = 3550308;
             n.Retirada.xMun = "São Paulo";
             n.Retirada.UF = "SP";
             n.Retirada.cPais = 1600;
         },
         "retirada",
         {"<retirada><CPF>12345678909</CPF><xLgr>Calle Florida</xLgr>",
          "<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><cPais>1600</cPais></retirada>"},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new document for each row keeps one row's changes out of the next.
        TNFe doc;
        PreencherNFe(doc);
        c.mudar(doc);
        TNFeW W(doc);
        const std::string grupo = Elemento(GerarVerificado(W), c.grupo);
        // A missing group comes back as an empty string, in which no forbidden text can be found,
        // so a row with only naoContem entries would pass without testing anything. The check is
        // fatal and ends the whole test, not just this row.
        ASSERT_FALSE(grupo.empty()) << W.Gerador.ArquivoFormatoXML;
        for (const std::string& t : c.contem) EXPECT_NE(grupo.find(t), std::string::npos) << t << "\n" << grupo;
        for (const std::string& t : c.naoContem) EXPECT_EQ(grupo.find(t), std::string::npos) << t << "\n" << grupo;
    }
}

TEST(NFeWPartes, NFCeWithoutRecipientDocumentHasNoDest) {
    struct Caso {
        int modelo;
        std::string UF;
        bool dest;
    };
    // The group disappears only when both conditions meet, model 65 and a state other than EX. The
    // second and third rows change one condition each and get the group back.
    for (const Caso& c : {Caso{65, "MG", false}, Caso{65, "EX", true}, Caso{55, "MG", true}}) {
        SCOPED_TRACE(std::to_string(c.modelo) + c.UF);
        TNFe doc;
        PreencherNFe(doc);
        doc.Ide.modelo = c.modelo;
        doc.Dest.CNPJCPF = "";
        doc.Dest.EnderDest.UF = c.UF;
        TNFeW W(doc);
        EXPECT_EQ(GerarVerificado(W).find("<dest>") != std::string::npos, c.dest);
    }
}

TEST(NFeWPartes, DeliveryWithBadMunicipalityIsAlertedAsG07) {
    TNFe doc;
    PreencherNFe(doc);
    doc.Entrega.CNPJCPF = "11222333000181";
    doc.Entrega.xLgr = "Rua Ação";
    doc.Entrega.nro = "1";
    doc.Entrega.xBairro = "Centro";
    // The code has seven digits like 3550308, so its length alone does not make it acceptable.
    doc.Entrega.cMun = 1234567;
    doc.Entrega.xMun = "Lugar";
    doc.Entrega.UF = "SP";
    TNFeW W(doc);
    GerarVerificado(W);
    // The whole alert list is compared, so an additional alert from another field would fail the
    // test as well.
    EXPECT_EQ(Alertas(W), "TAG:<entrega> ID:G07/cMun(Código do Município) - Conteúdo inválido.\n");
}

TEST(NFeWPartes, BelowLayout310TheModelBecomesAContributor) {
    TNFe doc;
    PreencherNFe(doc, 2.0);
    doc.Dest.indIEDest = inNaoContribuinte;
    TNFeW W(doc);
    EXPECT_EQ(GerarVerificado(W).find("indIEDest"), std::string::npos);
    // Generation rewrites the caller's document: inNaoContribuinte goes in and inContribuinte is
    // there afterwards, although the output of 2.00 has no indIEDest at all. Code that uses the
    // document again sees the changed value.
    EXPECT_EQ(doc.Dest.indIEDest, inContribuinte);
}

TEST(NFeWPartes, RepeatedGroupsAboveTheirCapAreWrittenWithOneAlert) {
    TNFe doc;
    PreencherNFe(doc);
    // Each list gets one entry more than its cap, 501 against 500 and 11 against 10, the smallest
    // counts that exceed it.
    for (int i = 0; i < 501; ++i) doc.Ide.NFref.New().refNFe = ChaveReferenciada("55");
    for (int i = 0; i < 11; ++i) doc.autXML.New().CNPJCPF = "11222333000181";
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Contar(xml, "<NFref>"), 501);
    EXPECT_EQ(Contar(xml, "<autXML><CNPJ>11222333000181</CNPJ></autXML>"), 11);
    // The exact comparison also fixes the order of the two alerts. The one for autXML has nothing
    // between TAG: and ID:, unlike the one raised inside ide.
    EXPECT_EQ(Alertas(W),
              "TAG:<ide> ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo "
              "permitido - Máximo 500.\n"
              "TAG: ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10.\n");
}

// --- Municipality of addresses ---

namespace {

// A lookup that knows one municipality, counts nothing and fails the test when Falhar is set.
class ConsultaStub : public IConsultaIBGE {
public:
    explicit ConsultaStub(bool Falhar) : falhar(Falhar) {}
    std::string CacheArquivo() const override { return ""; }
    void SetCacheArquivo(const std::string&) override {}
    int BuscarPorCodigo(int cod) override {
        // ADD_FAILURE marks the test as failed without leaving the function, so the caller still
        // gets a valid count.
        if (falhar) ADD_FAILURE() << "lookup by code " << cod;
        // The previous results are dropped first, so the returned count and CidadesEncontradas
        // describe the latest search only.
        achadas.clear();
        if (cod == 3106200) achadas.push_back({"MG", "Belo Horizonte", 3106200});
        return static_cast<int>(achadas.size());
    }
    int BuscarPorNome(const std::string& nome, const std::string& uf, bool) override {
        if (falhar) ADD_FAILURE() << "lookup by name " << nome;
        achadas.clear();
        if (nome == "São Paulo" && uf == "SP") achadas.push_back({"SP", "São Paulo", 3550308});
        return static_cast<int>(achadas.size());
    }
    // The reference leads to the list that the next search clears, so it has to be read before
    // searching again.
    const std::vector<TCidadeConsultaIBGE>& CidadesEncontradas() const override { return achadas; }

private:
    bool falhar;
    std::vector<TCidadeConsultaIBGE> achadas;
};

// Keeps the stub registered for exactly the lifetime of this object. The destructor also runs when
// a fatal assertion leaves the test early, so later tests do not get the stub.
struct RegistroStub {
    explicit RegistroStub(bool Falhar) {
        // Falhar is captured by value because the factory is called after this constructor has
        // returned.
        RegistrarConsultaIBGE([Falhar] { return std::make_unique<ConsultaStub>(Falhar); });
    }
    ~RegistroStub() { RegistrarConsultaIBGE(nullptr); }
};

}  // namespace

TEST(NFeWPartes, MunicipalityIsCompletedThroughTheLookupWhenAsked) {
    RegistroStub registro(false);
    TNFe doc;
    PreencherNFe(doc);
    // The two addresses take different ways through the lookup. The issuer has no code and is
    // found by name and state; the recipient has no name and is found by its code, which also
    // replaces the wrong state SP with MG.
    doc.Emit.EnderEmit.cMun = 0;
    doc.Dest.EnderDest.xMun = "";
    doc.Dest.EnderDest.UF = "SP";
    TNFeW W(doc);
    W.Opcoes.NormatizarMunicipios = true;
    const std::string xml = GerarVerificado(W);
    EXPECT_NE(Elemento(xml, "enderEmit").find("<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF>"),
              std::string::npos)
        << xml;
    EXPECT_NE(Elemento(xml, "enderDest").find("<cMun>3106200</cMun><xMun>Belo Horizonte</xMun><UF>MG</UF>"),
              std::string::npos)
        << xml;
    // The model keeps what it held.
    EXPECT_EQ(doc.Emit.EnderEmit.cMun, 0);
    EXPECT_EQ(doc.Dest.EnderDest.UF, "SP");
}

TEST(NFeWPartes, MunicipalityLookupIsNotCalledAbroadOrWithTheOptionOff) {
    // With true, a lookup by code or by name is itself a test failure, so nothing else is needed
    // to prove that none took place.
    RegistroStub registro(true);
    struct Caso {
        bool opcao;
        int cPais;
    };
    for (const Caso& c : {Caso{true, 1600}, Caso{false, 1058}}) {
        SCOPED_TRACE(c.cPais);
        TNFe doc;
        PreencherNFe(doc);
        // Code and name are both missing, so there is something to complete and only the country
        // or the option can hold the lookup back.
        doc.Dest.EnderDest.cMun = 0;
        doc.Dest.EnderDest.xMun = "";
        doc.Dest.EnderDest.cPais = c.cPais;
        TNFeW W(doc);
        W.Opcoes.NormatizarMunicipios = c.opcao;
        const std::string ender = Elemento(GerarVerificado(W), "enderDest");
        // With the option off the gaps are written as they are, 0 and an empty xMun. Abroad the
        // code becomes 9999999 without a lookup.
        EXPECT_NE(ender.find(c.cPais == 1058 ? "<cMun>0</cMun><xMun/>" : "<cMun>9999999</cMun>"), std::string::npos)
            << ender;
    }
}

}  // namespace pcn_nfe_w_partes_test
