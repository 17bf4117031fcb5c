// The GTV-e groups of the CT-e writer: origin and destination addresses and the detail with its cash kinds and
// vehicles, written in place of the values, taxes and normal content.
#include <gtest/gtest.h>

#include <string>

#include "CTeFixture.h"
#include "fiscal/cte/pcteCTeW.h"

namespace pcte_cte_w_gtve_test {
using namespace cte;
using namespace cte_teste;

namespace {

class CTeWGTVeTest : public ::testing::Test {
protected:
    TCTe CTe;
};

TEST_F(CTeWGTVeTest, GTVeWritesItsGroupsAndNoValuesTaxesOrNormalContent) {
    PreencherCTe(CTe, 64);
    // Values, taxes and a normal-content item held by the model are not GTV-e content.
    CTe.vPrest.vTPrest = 100;
    CTe.imp.ICMS.SituTrib = cst00;
    CTe.imp.ICMSUFFim.vICMSUFFim = 5;
    CTe.infCTeNorm.infCarga.vCarga = 1000;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    // The child list is exact, so it also fixes the order, while the counts below look for the
    // left-out groups at any depth.
    EXPECT_EQ(Filhos(xml.get(), "/c:GTVe/c:infCte"), "ide emit rem dest origem destino detGTV autXML infRespTec");
    for (const char* ausente : {"//c:vPrest", "//c:imp", "//c:infCTeNorm", "//c:infCteComp", "//c:infCteAnu"})
        EXPECT_EQ(Contar(xml.get(), ausente), 0) << ausente;

    EXPECT_EQ(Filhos(xml.get(), "//c:origem"), "xLgr nro xBairro cMun xMun CEP UF fone");
    EXPECT_EQ(Valor(xml.get(), "//c:origem/c:xLgr"), "RUA DO COFRE");
    EXPECT_EQ(Valor(xml.get(), "//c:origem/c:cMun"), "3550308");
    EXPECT_EQ(Valor(xml.get(), "//c:origem/c:CEP"), "01001000");
    EXPECT_EQ(Valor(xml.get(), "//c:origem/c:fone"), "1132221111");
    EXPECT_EQ(Valor(xml.get(), "//c:destino/c:xMun"), "CURITIBA");
    EXPECT_EQ(Valor(xml.get(), "//c:destino/c:UF"), "PR");

    EXPECT_EQ(Filhos(xml.get(), "//c:detGTV"), "infEspecie qCarga infVeiculo");
    // The filled entry is in national currency, tpNumerario 1, and xMoedaEstr is written all the
    // same.
    EXPECT_EQ(Filhos(xml.get(), "//c:infEspecie"), "tpEspecie vEspecie tpNumerario xMoedaEstr");
    EXPECT_EQ(Valor(xml.get(), "//c:infEspecie/c:tpEspecie"), "1");
    EXPECT_EQ(Valor(xml.get(), "//c:infEspecie/c:vEspecie"), "250000.00");
    EXPECT_EQ(Valor(xml.get(), "//c:infEspecie/c:tpNumerario"), "1");
    // The load quantity takes four decimals, where the cash value above takes two.
    EXPECT_EQ(Valor(xml.get(), "//c:detGTV/c:qCarga"), "12.0000");
    EXPECT_EQ(Filhos(xml.get(), "//c:infVeiculo"), "placa UF RNTRC");
    EXPECT_EQ(Valor(xml.get(), "//c:infVeiculo/c:RNTRC"), "12345678");
}

TEST_F(CTeWGTVeTest, CashKindsAndCurrenciesAreWrittenAsTheirCodes) {
    struct Caso {
        TEspecie especie;
        TtpNumerario numerario;
        const char* tpEspecie;
        const char* tpNumerario;
    } casos[] = {
        {teNumerario, tnNacional, "1", "1"},
        {teCheque, tnNacional, "2", "1"},
        {teMoeda, tnEstrangeiro, "3", "2"},
        {teOutros, tnEstrangeiro, "4", "2"},
    };
    PreencherCTe(CTe, 64);
    // Removes the entry PreencherCTe adds, so that the entries in the XML line up with casos.
    CTe.detGTV.infEspecie.Clear();
    for (const auto& c : casos) {
        auto& e = CTe.detGTV.infEspecie.New();
        e.tpEspecie = c.especie;
        e.tpNumerario = c.numerario;
        // The third decimal tests the rounding: 10.005 must come out as 10.01, where cutting it
        // off would give 10.00.
        e.vEspecie = 10.005;
        e.xMoedaEstr = "DOLAR";
    }
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    // Stops the test if the count is off, because the loop would then compare against missing
    // elements.
    ASSERT_EQ(Contar(xml.get(), "//c:detGTV/c:infEspecie"), 4);
    for (int i = 0; i < 4; ++i) {
        // XPath positions start at 1 and casos at 0, hence the shift.
        const std::string item = "//c:detGTV/c:infEspecie[" + std::to_string(i + 1) + "]";
        EXPECT_EQ(Valor(xml.get(), item + "/c:tpEspecie"), casos[i].tpEspecie) << i;
        EXPECT_EQ(Valor(xml.get(), item + "/c:tpNumerario"), casos[i].tpNumerario) << i;
        EXPECT_EQ(Valor(xml.get(), item + "/c:vEspecie"), "10.01") << i;
    }
}

TEST_F(CTeWGTVeTest, AddressesWithoutStreetAreLeftOutButTheDetailIsAlwaysWritten) {
    PreencherCTe(CTe, 64);
    // Only the street is emptied. The rest of the origin stays as filled, which shows that xLgr
    // alone decides whether the address is written. The destination is reset whole.
    CTe.origem.xLgr = "";
    CTe.destino = TEnderEmit{};
    // A default detail has no cash kinds or vehicles and a zero quantity. qCarga is still written,
    // as 0.0000, so detGTV has a child even then.
    CTe.detGTV = TdetGTV{};
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "/c:GTVe/c:infCte"), "ide emit rem dest detGTV autXML infRespTec");
    EXPECT_EQ(Filhos(xml.get(), "//c:detGTV"), "qCarga");
    EXPECT_EQ(Valor(xml.get(), "//c:detGTV/c:qCarga"), "0.0000");
    // Leaving an address out is not a fault: neither its absence nor its reset fields raise an
    // alert.
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
}

TEST_F(CTeWGTVeTest, AddressChecksAlertOnTheirOwnIDs) {
    struct Caso {
        const char* nome;
        // Lambdas without captures convert to this plain function pointer, so each case can carry
        // its one change to an otherwise correct document.
        void (*alterar)(TCTe&);
        const char* alerta;
    } casos[] = {
        {"origin municipality", [](TCTe& c) { c.origem.cMun = 1234567; },
         "ID:#122/cMun(Código do Município) - Conteúdo inválido"},
        {"destination municipality", [](TCTe& c) { c.destino.cMun = 0; },
         "ID:#132/cMun(Código do Município) - Conteúdo inválido"},
        {"origin state", [](TCTe& c) { c.origem.UF = "XX"; }, "ID:#125/UF(Sigla da UF) - Conteúdo inválido"},
        {"destination state", [](TCTe& c) { c.destino.UF = "ZZ"; }, "ID:#135/UF(Sigla da UF) - Conteúdo inválido"},
        {"foreign currency without name", [](TCTe& c) { c.detGTV.infEspecie[0].xMoedaEstr = ""; },
         "ID:#142/xMoedaEstr(Nome da Moeda Estrangeira) - Nenhum valor informado"},
        {"plate too long", [](TCTe& c) { c.detGTV.infVeiculo[0].placa = "ABC1D234"; },
         "ID:#145/placa(Placa do Veículo) - Tamanho maior que o máximo permitido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc, 64);
        c.alterar(doc);
        TCTeW W(doc);
        // The XML is dropped, as only the alerts matter here.
        Gerar(W);
        // Exactly one alert shows that the change disturbs no other check. Origin and destination
        // have separate numbers: a municipality is #122 in one and #132 in the other, a state #125
        // and #135.
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
        EXPECT_EQ(ContarAlertas(W, c.alerta), 1) << Alertas(W);
    }
}

TEST_F(CTeWGTVeTest, ListsAboveTheirCapAreWrittenWholeWithOneAlert) {
    struct Caso {
        // Numbers of entries wanted in each list. The first case sits on the cap of 999 and must
        // stay quiet. 1000 is the first count to alert, in one list at a time so that each alert
        // can be told apart.
        int especies, veiculos;
        const char* alerta;  // "" : none
    } casos[] = {
        {999, 999, ""},
        {1000, 1, "ID:#138/infEspecie() - Número de ocorrências maior que o máximo permitido - Máximo 999"},
        // The vehicle list's alert carries its own ID, not the group's.
        {1, 1000, "ID:#148/infVeiculo() - Número de ocorrências maior que o máximo permitido - Máximo 999"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.especies) + " " + std::to_string(c.veiculos));
        TCTe doc;
        PreencherCTe(doc, 64);
        // Copies rather than references, so the source of each assignment does not lie in the list
        // that New() is growing.
        const TinfEspecieCollectionItem especie = doc.detGTV.infEspecie[0];
        const TinfVeiculoCollectionItem veiculo = doc.detGTV.infVeiculo[0];
        while (doc.detGTV.infEspecie.Count() < c.especies) doc.detGTV.infEspecie.New() = especie;
        while (doc.detGTV.infVeiculo.Count() < c.veiculos) doc.detGTV.infVeiculo.New() = veiculo;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        // Going over the cap cuts nothing: 1000 entries are written as 1000 elements, and the
        // alert is the only sign.
        EXPECT_EQ(Contar(xml.get(), "//c:detGTV/c:infEspecie"), c.especies);
        EXPECT_EQ(Contar(xml.get(), "//c:detGTV/c:infVeiculo"), c.veiculos);
        if (*c.alerta == '\0') {
            EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        } else {
            EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
            EXPECT_EQ(ContarAlertas(W, c.alerta), 1) << Alertas(W);
        }
    }
}

}  // namespace

}  // namespace pcte_cte_w_gtve_test
