// The modal block of the CT-e writer, generated alone through the writer's test hook: the infModal wrapper,
// the road modal of the CT-e and of the CT-e OS, and the air, water, rail, pipeline and multimodal groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CTeFixture.h"
#include "CTeFixtureModais.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "platform/rtl/DateTime.h"

namespace cte {

// Runs the modal block on its own, the way the normal content calls it in the middle of a generation.
class TCTeWModalTeste {
public:
    // Puts the writer into the state that GerarInfModal expects in the middle of a run. The layout
    // version is taken again from the document on each call, so a test may change infCTe.versao
    // between two calls. Alerts and output are emptied first, so a second call on the same writer
    // returns and reports its own block alone.
    static std::string GerarInfModal(TCTeW& W) {
        bool ok = false;
        W.VersaoDF = DblToVersaoCTe(ok, W.CTe.infCTe.versao);
        W.Gerador.ListaDeAlertas.Clear();
        W.Gerador.ArquivoFormatoXML.clear();
        W.GerarInfModal();
        return W.Gerador.ArquivoFormatoXML;
    }
};

}  // namespace cte

namespace pcte_cte_w_modais_test {
using namespace cte;
using namespace cte_teste;

namespace {

// The block comes out of the writer with no namespace of its own; Gerar adds this one to the
// opening tag so that the "c:" paths of the tests can match.
const std::string NS = "http://www.portalfiscal.inf.br/cte";
// Common start of the list-cap alerts. Tests append the cap and mostly its closing period, as in
// "10.", so that a longer number such as 100 would not match.
const std::string MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

// Holds one document, generates its modal block and keeps the result both as text and as a parsed
// tree. A test fills CTe through Preparar, changes what it is about, calls Gerar and then queries
// the tree. Alerts are read from the writer that Gerar returns.
class CTeWModaisTest : public ::testing::Test {
protected:
    TCTe CTe;

    // A document of the model and version with the modal filled by the fixture.
    void Preparar(int Modelo, double Versao, TpcteModal Modal) {
        // The document is filled first and the modal after it. Tests make their own changes after
        // Preparar, so their values are the ones that stand. Loops that alter the document mostly
        // assign a fresh TCTe before calling this, so that list items added for one case do not
        // reach the next.
        PreencherCTe(CTe, Modelo, Versao);
        PreencherModal(CTe, Modal);
    }

    // The modal block as written ("" when none), and parsed under the CT-e namespace for the "c:" look-ups.
    std::string Xml;
    // Tree of the last generation, null when no block was written. It is built from a copy of the
    // text with the namespace added, so checks on the exact output must use Xml instead.
    DocumentoXml Doc;
    // Builds a new writer with default options, runs the hook and parses the result. Tests that
    // need other writer options create their own TCTeW and call the hook directly, because options
    // set on the returned writer would come too late for this run.
    TCTeW& Gerar() {
        // Replacing the pointer destroys the previous writer, so a reference returned by an
        // earlier Gerar is dead after the next call. Read its alerts before generating again.
        W_ = std::make_unique<TCTeW>(CTe);
        W_->Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);  // Sao Paulo -03:00 on any computer
        Xml = TCTeWModalTeste::GerarInfModal(*W_);
        // Dropped before the parse, so that a run without a block does not leave the previous tree
        // for the look-ups.
        Doc.reset();
        if (!Xml.empty()) {
            std::string erro;
            // Puts the namespace into the opening tag: <infModal versaoModal="3.00"> is parsed as
            // <infModal xmlns="..." versaoModal="3.00">. This relies on the text starting with
            // "<infModal", whose length is cut off the front.
            Doc = LerXml("<infModal xmlns=\"" + NS + "\"" + Xml.substr(std::string("<infModal").size()), &erro);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
            // be used in a function that returns a reference. The parser's message and the text
            // are printed to help with a malformed block.
            EXPECT_TRUE(Doc) << erro << "\n" << Xml;
        }
        return *W_;
    }
    // Short forms for the look-ups on the last tree. V gives the text found at a path.
    std::string V(const std::string& XPath) { return Valor(Doc.get(), XPath); }
    // Gives the names of the child elements in document order, joined by spaces. Comparing that
    // string checks presence, repetition and order at once, which matters because the layouts
    // differ in order too.
    std::string F(const std::string& XPath) { return Filhos(Doc.get(), XPath); }
    int N(const std::string& XPath) { return Contar(Doc.get(), XPath); }

private:
    // Owned here so that the writer outlives Gerar and the caller can still read its alerts.
    std::unique_ptr<TCTeW> W_;
};

// --- The wrapper ---

TEST_F(CTeWModaisTest, WrapperCarriesTheLayoutVersionAndOneModalGroupPerModal) {
    struct {
        TpcteModal modal;
        const char* grupo;
    } casos[] = {{mdRodoviario, "rodo"},    {mdAereo, "aereo"},     {mdAquaviario, "aquav"},
                 {mdFerroviario, "ferrov"}, {mdDutoviario, "duto"}, {mdMultimodal, "multimodal"}};
    // Both values are exact in a double, so the comparisons with 3.0 below are reliable.
    for (double versao : {3.0, 2.0}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.grupo) + (versao == 3.0 ? " 3.00" : " 2.00"));
            CTe = TCTe();
            Preparar(57, versao, c.modal);
            Gerar();
            ASSERT_TRUE(Doc);
            // A search with rfind limited to position 0 is a prefix test: it gives 0 when the text
            // begins with the expected tags and npos otherwise. For the first case the prefix is
            // <infModal versaoModal="3.00"><rodo>.
            EXPECT_EQ(Xml.rfind(std::string("<infModal versaoModal=\"") + (versao == 3.0 ? "3.00" : "2.00") + "\"><" +
                                    c.grupo + ">",
                                0),
                      0u)
                << Xml;
            EXPECT_EQ(F("/c:infModal"), c.grupo);
            // The modal group carries neither namespace nor version of its own.
            EXPECT_EQ(Xml.find(std::string("<") + c.grupo + " "), std::string::npos);
        }
    }
}

// The block appears for model 67 when the modal is road and the service is not tsTranspValores.
// The rows vary one condition at a time: the service, then the modal, and at last model 64, which
// has no block even for road.
TEST_F(CTeWModaisTest, CTeOSHasAModalBlockOnlyForRoadTransportOtherThanCashInTransit) {
    struct {
        int modelo;
        TpcteModal modal;
        TpcteTipoServico tpServ;
        const char* grupo;  // null: no infModal at all
    } casos[] = {
        {67, mdRodoviario, tsTranspPessoas, "rodoOS"}, {67, mdRodoviario, tsExcessoBagagem, "rodoOS"},
        {67, mdRodoviario, tsTranspValores, nullptr},  {67, mdAereo, tsTranspPessoas, nullptr},
        {67, mdFerroviario, tsTranspPessoas, nullptr}, {64, mdRodoviario, tsGTV, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modelo) + " " + ModalToStr(c.modal) + " " + TipoServicoCTeToStr(c.tpServ));
        CTe = TCTe();
        Preparar(c.modelo, 3.0, c.modal);
        // Set after Preparar so that the case's service type replaces whatever the fixture filled
        // in.
        CTe.ide.tpServ = c.tpServ;
        Gerar();
        if (!c.grupo) {
            // Checked on the text, since a missing block leaves no tree to query.
            EXPECT_EQ(Xml, "");
            continue;
        }
        EXPECT_EQ(F("/c:infModal"), c.grupo);
    }
}

// --- Road, CT-e ---

TEST_F(CTeWModaisTest, RoadAt300WritesOnlyRNTRCAndCollectionOrders) {
    Preparar(57, 3.0, mdRodoviario);
    TRodo& rodo = CTe.infCTeNorm.rodo;
    // Everything of the older layout is left out, however filled.
    rodo.dPrev = EncodeDate(2023, 3, 12);
    // Full load is the value that brings vehicles and drivers into the 2.00 group. Their absence
    // here is therefore due to the version and not to the kind of load.
    rodo.lota = ltSim;
    rodo.CIOT = "123456789012";
    rodo.valePed.New().nCompra = "1";
    rodo.veic.New().placa = "ABC1234";
    rodo.lacRodo.New().nLacre = "L1";
    rodo.moto.New().xNome = "MOTORISTA";
    TCTeW& W = Gerar();
    // Fields that are left out are not checked either: the vehicle above has a plate and no state,
    // and still no alert is raised.
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Count() == 0) << Alertas(W);
    EXPECT_EQ(F("/c:infModal/c:rodo"), "RNTRC occ");
    EXPECT_EQ(V("//c:rodo/c:RNTRC"), "12345678");
    EXPECT_EQ(F("//c:occ"), "serie nOcc dEmi emiOcc");
    EXPECT_EQ(V("//c:occ/c:nOcc"), "4321");
    EXPECT_EQ(V("//c:occ/c:dEmi"), "2023-03-08");
    EXPECT_EQ(F("//c:emiOcc"), "CNPJ cInt IE UF fone");
    EXPECT_EQ(V("//c:emiOcc/c:CNPJ"), "11444777000161");
    EXPECT_EQ(V("//c:emiOcc/c:IE"), "110042490114");
    EXPECT_EQ(V("//c:emiOcc/c:fone"), "1144445555");
}

TEST_F(CTeWModaisTest, RoadAt200WritesTheWholeGroupAndVehiclesAndDriversOnlyForFullLoad) {
    Preparar(57, 2.0, mdRodoviario);
    TRodo& rodo = CTe.infCTeNorm.rodo;
    rodo.dPrev = EncodeDate(2023, 3, 12);
    rodo.CIOT = "123456789012";
    TValePedCollectionItem& vale = rodo.valePed.New();
    vale.CNPJForn = "11444777000161";
    vale.nCompra = "778899";
    vale.vValePed = 35.5;
    TVeicCollectionItem& veic = rodo.veic.New();
    veic.RENAVAM = "123456789";
    veic.placa = "ABC1234";
    veic.tara = 8000;
    veic.capKG = 25000;
    veic.capM3 = 90;
    // The vehicle and its owner both have a tpProp, with different types and codes. This one is
    // written as "T", while the owner's tpOutros below becomes "2".
    veic.tpProp = tpTerceiro;
    veic.tpRod = trTruck;
    veic.tpCar = tcFechada;
    veic.UF = "SP";
    veic.Prop.CNPJCPF = "11444777000161";
    veic.Prop.RNTRC = "ISENTO";
    veic.Prop.xNome = "PROPRIETÁRIO LTDA";
    veic.Prop.IE = "ISENTO";
    veic.Prop.UF = "SP";
    veic.Prop.tpProp = tpOutros;
    rodo.lacRodo.New().nLacre = "LAC-1";
    TMotoCollectionItem& moto = rodo.moto.New();
    moto.xNome = "JOÃO MOTORISTA";
    moto.CPF = "11144477735";

    // First pass with partial load. The vehicle and the driver are already filled, so their
    // absence shows that lota decides. The seals in lacRodo do not depend on it and stay.
    rodo.lota = ltNao;
    TCTeW& W = Gerar();
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Count() == 0) << Alertas(W);
    EXPECT_EQ(V("/c:infModal/@versaoModal"), "2.00");
    EXPECT_EQ(F("//c:rodo"), "RNTRC dPrev lota CIOT occ valePed lacRodo");
    EXPECT_EQ(V("//c:rodo/c:dPrev"), "2023-03-12");
    EXPECT_EQ(V("//c:rodo/c:lota"), "0");
    EXPECT_EQ(F("//c:valePed"), "CNPJForn nCompra vValePed");
    EXPECT_EQ(V("//c:valePed/c:vValePed"), "35.50");
    EXPECT_EQ(V("//c:lacRodo/c:nLacre"), "LAC-1");

    // Same data with full load. The vehicles go in between valePed and lacRodo and the drivers at
    // the end, so the change is not a plain addition after the old children.
    rodo.lota = ltSim;
    Gerar();
    EXPECT_EQ(F("//c:rodo"), "RNTRC dPrev lota CIOT occ valePed veic lacRodo moto");
    // tpVeic is written although the test never sets it, so the vehicle carries its default value.
    EXPECT_EQ(F("//c:veic"), "RENAVAM placa tara capKG capM3 tpProp tpVeic tpRod tpCar UF prop");
    EXPECT_EQ(V("//c:veic/c:tpProp"), "T");
    EXPECT_EQ(V("//c:veic/c:tpRod"), "01");
    EXPECT_EQ(V("//c:veic/c:tpCar"), "02");
    // The owner's single CNPJCPF field yields the tag: fourteen digits give CNPJ here.
    EXPECT_EQ(F("//c:veic/c:prop"), "CNPJ RNTRC xNome IE UF tpProp");
    EXPECT_EQ(V("//c:prop/c:RNTRC"), "ISENTO");
    EXPECT_EQ(V("//c:prop/c:IE"), "ISENTO");
    EXPECT_EQ(V("//c:prop/c:tpProp"), "2");
    EXPECT_EQ(F("//c:moto"), "xNome CPF");

    // An owner with no document, RNTRC or name is no owner.
    veic.Prop = TProp();
    veic.Prop.IE = "123";
    veic.Prop.UF = "SP";
    Gerar();
    EXPECT_EQ(N("//c:veic/c:prop"), 0);
}

// The word ISENTO is kept when it matches exactly, with no trimming and no change of case.
// Otherwise the digits are taken: "12.345.678" becomes "12345678", while " ISENTO" and "isento"
// have none, so the element is empty and alerted. Seven digits are written as they are, with an
// alert about the minimum size.
TEST_F(CTeWModaisTest, RNTRCKeepsIsentoAndIsOtherwiseItsEightDigits) {
    struct {
        const char* rntrc;
        const char* escrito;
        const char* alerta;  // null: none
    } casos[] = {
        {"ISENTO", "ISENTO", nullptr},
        {"12.345.678", "12345678", nullptr},
        {" ISENTO", "", "ID:#02/RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - Nenhum valor"},
        {"isento", "", "ID:#02/RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - Nenhum valor"},
        {"1234567", "1234567",
         "ID:#02/RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - Tamanho "
         "menor que o mínimo permitido [1234567]"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rntrc);
        CTe = TCTe();
        Preparar(57, 3.0, mdRodoviario);
        CTe.infCTeNorm.rodo.RNTRC = c.rntrc;
        TCTeW& W = Gerar();
        EXPECT_EQ(V("//c:rodo/c:RNTRC"), c.escrito);
        // Counted as well, so that the element must be present even where its text is empty.
        EXPECT_EQ(N("//c:rodo/c:RNTRC"), 1);
        if (c.alerta) {
            EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
            EXPECT_EQ(ContarAlertas(W, c.alerta), 1) << Alertas(W);
        } else {
            EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
        }
    }
}

// A cap does not cut the list: all items are written and one alert reports the excess. At 2.00 the
// caps tested are ten collection orders and four vehicles, each exceeded by one.
TEST_F(CTeWModaisTest, RoadListCapsWriteEveryItemAndAlertOnce) {
    Preparar(57, 2.0, mdRodoviario);
    TRodo& rodo = CTe.infCTeNorm.rodo;
    rodo.lota = ltSim;
    // With this date and the few vehicle fields below filled, the two cap alerts are the only
    // ones, which lets the test compare the total.
    rodo.dPrev = EncodeDate(2023, 3, 12);
    // The fixture provides one order, and ten copies of it make eleven.
    for (int i = 0; i < 10; ++i) rodo.occ.New() = rodo.occ[0];  // eleven orders
    for (int i = 0; i < 5; ++i) {
        TVeicCollectionItem& v = rodo.veic.New();
        v.RENAVAM = "123456789";
        v.placa = "ABC123" + std::to_string(i);
        v.tara = 1;
        v.capKG = 1;
        v.capM3 = 1;
        v.UF = "SP";
    }
    TCTeW& W = Gerar();
    EXPECT_EQ(N("//c:rodo/c:occ"), 11);
    EXPECT_EQ(N("//c:rodo/c:veic"), 5);
    EXPECT_EQ(ContarAlertas(W, "ID:#06/occ(Ordens de Coleta associados) - " + MsgMaximo + "10."), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#21/veic(Veiculos) - " + MsgMaximo + "4."), 1) << Alertas(W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 2) << Alertas(W);

    // At 3.00 the collection-order cap still holds.
    CTe.infCTe.versao = 3.0;
    // This call destroys the writer behind W, so only W3 may be used from here on. The vehicles
    // are not written at 3.00 and their cap alert goes with them, leaving one alert.
    TCTeW& W3 = Gerar();
    EXPECT_EQ(N("//c:rodo/c:occ"), 11);
    EXPECT_EQ(ContarAlertas(W3, MsgMaximo + "10"), 1) << Alertas(W3);
    EXPECT_EQ(W3.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W3);
}

TEST_F(CTeWModaisTest, RoadStateAndRegistrationChecks) {
    Preparar(57, 3.0, mdRodoviario);
    TEmiOCC& emi = CTe.infCTeNorm.rodo.occ[0].emiOcc;
    emi.UF = "XX";
    emi.IE = "123";
    TCTeW& W = Gerar();
    // The state check speaks of "Sigla da UF", whatever the field's own description.
    EXPECT_EQ(ContarAlertas(W, "ID:#14/UF(Sigla da UF) - Conteúdo inválido"), 1) << Alertas(W);
    // Registrations are checked only when the writer is asked to.
    EXPECT_EQ(ContarAlertas(W, "IE(Inscrição Estadual)"), 0) << Alertas(W);

    emi.UF = "SP";
    // Built by hand because Gerar would create a writer with default options. It goes on reading
    // the test's document, so the change of IE below is seen by the next call without a new
    // writer.
    TCTeW W2(CTe);
    W2.Opcoes.ValidarInscricoes = true;
    TCTeWModalTeste::GerarInfModal(W2);
    EXPECT_EQ(ContarAlertas(W2, "ID:#13/IE(Inscrição Estadual) - Conteúdo inválido"), 1) << Alertas(W2);
    // Punctuation does not make a registration wrong: the check accepts the dotted form. The hook
    // has cleared the alert of the previous call, so the total of zero belongs to this run.
    emi.IE = "110.042.490.114";
    TCTeWModalTeste::GerarInfModal(W2);
    EXPECT_EQ(W2.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W2);
}

// --- Road, CT-e OS ---

TEST_F(CTeWModaisTest, CTeOSRoadWritesTAFOrStateNumberAndTheOwnerByItsOwnTAF) {
    // The choice between TAF and NroRegEstadual is made twice, once for the road group and once
    // for the vehicle's owner, each from its own fields. The three passes give TAF to the group
    // alone, then to the owner alone, then to neither.
    Preparar(67, 3.0, mdRodoviario);
    TRodoOS& os = CTe.infCTeNorm.rodoOS;
    // Filled although the fixture already gives a TAF, to show which of the two wins.
    os.NroRegEstadual = "9999999999999999999999999";
    TCTeW& W = Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    // With a tourism authorization the state registration number is not written.
    EXPECT_EQ(F("/c:infModal/c:rodoOS"), "TAF veic infFretamento");
    EXPECT_EQ(V("//c:rodoOS/c:TAF"), "123456789012");
    EXPECT_EQ(F("//c:rodoOS/c:veic"), "placa RENAVAM prop UF");
    // The group above is written with its TAF, yet the owner has none and falls back to the state
    // number.
    EXPECT_EQ(F("//c:veic/c:prop"), "CPF NroRegEstadual xNome IE UF tpProp");
    EXPECT_EQ(V("//c:prop/c:CPF"), "11144477735");
    EXPECT_EQ(V("//c:prop/c:IE"), "ISENTO");
    EXPECT_EQ(V("//c:prop/c:tpProp"), "1");

    os.TAF.clear();
    os.veic.prop.TAF = "210987654321";
    Gerar();
    EXPECT_EQ(F("//c:rodoOS"), "NroRegEstadual veic infFretamento");
    EXPECT_EQ(V("//c:rodoOS/c:NroRegEstadual"), "9999999999999999999999999");
    EXPECT_EQ(F("//c:veic/c:prop"), "CPF TAF xNome IE UF tpProp");

    // Neither: the state number is written empty and required.
    os.NroRegEstadual.clear();
    os.veic.prop.TAF.clear();
    os.veic.prop.NroRegEstadual.clear();
    TCTeW& W2 = Gerar();
    EXPECT_EQ(F("//c:rodoOS"), "NroRegEstadual veic infFretamento");
    // The same field and message occur in two places. The numbers tell them apart: #03 is the road
    // group's and #11 the owner's.
    EXPECT_EQ(ContarAlertas(W2, "ID:#03/NroRegEstadual(Número do Registro Estadual) - Nenhum valor informado"), 1);
    EXPECT_EQ(ContarAlertas(W2, "ID:#11/NroRegEstadual(Número do Registro Estadual) - Nenhum valor informado"), 1);
}

TEST_F(CTeWModaisTest, CTeOSVehicleNeedsAPlateAndItsOwnerADocumentOrName) {
    Preparar(67, 3.0, mdRodoviario);
    TVeicOS& veic = CTe.infCTeNorm.rodoOS.veic;
    // Blanks count as no plate, and without a plate the whole vehicle group is left out.
    veic.placa = "   ";
    Gerar();
    EXPECT_EQ(N("//c:rodoOS/c:veic"), 0);

    veic.placa = "ABC1D23";
    // A blank document together with an empty name drops the owner. With the state cleared too,
    // the vehicle shrinks to its plate and RENAVAM and raises no alert.
    veic.prop.CNPJCPF = " ";
    veic.prop.xNome = "";
    veic.UF.clear();
    TCTeW& W = Gerar();
    EXPECT_EQ(F("//c:rodoOS/c:veic"), "placa RENAVAM");
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);

    // The vehicle's own state is optional and checked only when given.
    veic.UF = "ZZ";
    TCTeW& W2 = Gerar();
    EXPECT_EQ(ContarAlertas(W2, "ID:#16/UF(Sigla da UF) - Conteúdo inválido"), 1) << Alertas(W2);
}

TEST_F(CTeWModaisTest, CharterGroupOnlyForPassengersAndTripDateOnlyForEventualCharters) {
    // The group needs both a passenger service and a charter type other than tfNenhum. An
    // excess-baggage service has no group even with an eventual charter. Only the eventual type,
    // written as "1", adds the trip date; the continuous one is "2".
    struct {
        TpcteTipoServico tpServ;
        TtpFretamento tipo;
        const char* filhos;  // null: no infFretamento
    } casos[] = {
        {tsTranspPessoas, tfEventual, "tpFretamento dhViagem"},
        {tsTranspPessoas, tpContinuo, "tpFretamento"},
        {tsTranspPessoas, tfNenhum, nullptr},
        {tsExcessoBagagem, tfEventual, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(TipoServicoCTeToStr(c.tpServ) + " " + FretamentoCTeToStr(c.tipo));
        CTe = TCTe();
        Preparar(67, 3.0, mdRodoviario);
        CTe.ide.tpServ = c.tpServ;
        CTe.infCTeNorm.rodoOS.infFretamento.tpFretamento = c.tipo;
        TCTeW& W = Gerar();
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
        if (!c.filhos) {
            EXPECT_EQ(N("//c:infFretamento"), 0);
            continue;
        }
        EXPECT_EQ(F("//c:infFretamento"), c.filhos);
        EXPECT_EQ(V("//c:infFretamento/c:tpFretamento"), c.tipo == tfEventual ? "1" : "2");
        if (c.tipo == tfEventual) {
            // The offset comes from the time zone mode set in Gerar, not from the computer that
            // runs the test.
            EXPECT_EQ(V("//c:infFretamento/c:dhViagem"), "2023-03-10T08:00:00-03:00");
        }
    }
}

// --- Air ---

TEST_F(CTeWModaisTest, AirAt300WritesCargoNatureBeforeTariffAndEndsWithDangerousGoods) {
    Preparar(57, 3.0, mdAereo);
    // Filled so that the comparisons below prove these fields are ignored at 3.00, without an
    // alert.
    CTe.infCTeNorm.aereo.natCarga.cIMP = "ABC";  // a 2.00 field
    CTe.infCTeNorm.aereo.xLAgEmi = "AGENTE";     // a 2.00 field
    TCTeW& W = Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    EXPECT_EQ(F("//c:aereo"), "nMinu nOCA dPrevAereo natCarga tarifa peri");
    EXPECT_EQ(F("//c:aereo/c:peri"), "nONU qTotEmb infTotAP");
    // Compared as text, because the leading zeros are part of what is written.
    EXPECT_EQ(V("//c:aereo/c:nMinu"), "000012345");
    EXPECT_EQ(V("//c:aereo/c:dPrevAereo"), "2023-03-11");
    EXPECT_EQ(F("//c:natCarga"), "xDime cInfManu cInfManu");
    EXPECT_EQ(V("//c:natCarga/c:cInfManu[1]"), "01");
    EXPECT_EQ(V("//c:natCarga/c:cInfManu[2]"), "99");
    EXPECT_EQ(F("//c:tarifa"), "CL cTar vTar");
    EXPECT_EQ(V("//c:tarifa/c:vTar"), "1250.50");

    // Without dimensions and handling codes there is no cargo nature.
    CTe.infCTeNorm.aereo.natCarga.xDime = "  ";
    // With blank dimensions and no codes the group disappears, although cIMP is still filled from
    // above: at 3.00 that code does not count.
    CTe.infCTeNorm.aereo.natCarga.cinfManu.Clear();
    Gerar();
    EXPECT_EQ(F("//c:aereo"), "nMinu nOCA dPrevAereo tarifa peri");
}

TEST_F(CTeWModaisTest, AirAt200WritesTariffFirstAndOneDigitCodesAndLeavesOutCodesItLacks) {
    Preparar(57, 2.0, mdAereo);
    TAereo& aereo = CTe.infCTeNorm.aereo;
    aereo.xLAgEmi = "AGENTE SP";
    aereo.IdT = "TOM-1";
    aereo.natCarga.cIMP = "ABC";
    // A handling code without an equivalent in this layout is skipped silently. Three codes are
    // held, two are written, and the alert count stays at zero.
    aereo.natCarga.cinfManu.New().nInfManu = imPI965;  // no code in the 2.00 table
    TCTeW& W = Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    // The dangerous goods of layout 2.00 follow the modal block, not inside it.
    EXPECT_EQ(F("//c:aereo"), "nMinu nOCA dPrevAereo xLAgEmi IdT tarifa natCarga");
    EXPECT_EQ(F("//c:natCarga"), "xDime cInfManu cInfManu cIMP");
    // The code that is "01" at 3.00 has a single digit here, while "99" is the same in both
    // layouts.
    EXPECT_EQ(V("//c:natCarga/c:cInfManu[1]"), "1");
    EXPECT_EQ(V("//c:natCarga/c:cInfManu[2]"), "99");

    // The special-cargo code alone is enough for the group, where it is required.
    aereo.natCarga = TNatCarga();
    aereo.natCarga.cIMP = "XYZ";
    Gerar();
    EXPECT_EQ(F("//c:natCarga"), "cIMP");
}

// --- Water ---

TEST_F(CTeWModaisTest, WaterNavigationTypeMovesWithTheLayout) {
    Preparar(57, 3.0, mdAquaviario);
    TAquav& aquav = CTe.infCTeNorm.aquav;
    // Booking and port are filled for the 3.00 pass too, where they must not appear.
    aquav.nBooking = "BK1";
    aquav.prtEmb = "SANTOS";
    TCTeW& W = Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    // At 3.00 tpNav closes the group, after the containers. At 2.00 it stands between the ports
    // and irin, as the second comparison shows.
    EXPECT_EQ(F("//c:aquav"), "vPrest vAFRMM xNavio balsa nViag direc irin detCont detCont tpNav");
    EXPECT_EQ(V("//c:aquav/c:direc"), "S");
    EXPECT_EQ(V("//c:aquav/c:tpNav"), "1");
    EXPECT_EQ(F("//c:detCont[1]"), "nCont lacre infDoc");
    EXPECT_EQ(F("//c:detCont[1]/c:infDoc"), "infNFe");
    EXPECT_EQ(F("//c:detCont[2]/c:infDoc"), "infNF");
    EXPECT_EQ(F("//c:infDoc/c:infNF"), "serie nDoc unidRat");
    // Written with leading zeros to six digits.
    EXPECT_EQ(V("//c:infNF/c:nDoc"), "000123");
    EXPECT_EQ(V("//c:infNF/c:unidRat"), "1.50");
    EXPECT_EQ(V("//c:infNFe/c:chave"), ChaveNFeFixture());

    // The same document is generated again at 2.00, which brings in the booking and the ports
    // filled above.
    CTe.infCTe.versao = 2.0;
    aquav.prtTrans = "PARANAGUA";
    aquav.prtDest = "RIO GRANDE";
    Gerar();
    EXPECT_EQ(F("//c:aquav"),
              "vPrest vAFRMM nBooking xNavio balsa nViag direc prtEmb prtTrans prtDest tpNav irin detCont detCont");

    // Both kinds of document in one container are written as held, paper invoices first.
    aquav.detCont[0].infDoc.infNF.New() = aquav.detCont[1].infDoc.infNF[0];
    Gerar();
    EXPECT_EQ(F("//c:detCont[1]/c:infDoc"), "infNF infNFe");
}

TEST_F(CTeWModaisTest, WaterCapsOnBargesAndSealsAndNoDocumentsGroupWithoutInvoices) {
    Preparar(57, 3.0, mdAquaviario);
    TAquav& aquav = CTe.infCTeNorm.aquav;
    // Starts at 2 because the fixture already holds one barge; three more make four, one above the
    // cap.
    for (int i = 2; i <= 4; ++i) aquav.balsa.New().xBalsa = "BALSA " + std::to_string(i);
    // Third container after the fixture's two, which is why the paths below use detCont[3]. Its
    // four seals exceed the cap of three by one.
    TdetContCollectionItem& cont = aquav.detCont.New();
    cont.nCont = "MSCU0000001";
    for (int i = 1; i <= 4; ++i) cont.Lacre.New().nLacre = "S" + std::to_string(i);
    TCTeW& W = Gerar();
    EXPECT_EQ(N("//c:aquav/c:balsa"), 4);
    // The new container has no invoices, so no documents group.
    EXPECT_EQ(N("//c:detCont[3]/c:lacre"), 4);
    EXPECT_EQ(F("//c:detCont[3]"), "nCont lacre lacre lacre lacre");
    EXPECT_EQ(ContarAlertas(W, "ID:#07/balsa(Identificador da Balsa) - " + MsgMaximo + "3."), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#18/lacre(Número dos Lacres) - " + MsgMaximo + "3."), 1) << Alertas(W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 2) << Alertas(W);
}

TEST_F(CTeWModaisTest, WaterNFeKeyIsChecked) {
    Preparar(57, 3.0, mdAquaviario);
    std::string chave = ChaveNFeFixture();
    // Replaces the check digit with one that is sure to differ: a 0 becomes 1 and anything else
    // becomes 0. The key keeps its length, so only the digit is wrong.
    chave.back() = chave.back() == '0' ? '1' : '0';
    CTe.infCTeNorm.aquav.detCont[0].infDoc.infNFe[0].chave = chave;
    TCTeW& W = Gerar();
    // The wrong key is still written as held; the check adds an alert and changes nothing.
    EXPECT_EQ(V("//c:infNFe/c:chave"), chave);
    EXPECT_EQ(ContarAlertas(W, "ID:#26/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"), 1)
        << Alertas(W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
}

// --- Rail ---

TEST_F(CTeWModaisTest, RailAt300WritesRailwaysOnlyInsideMutualTraffic) {
    Preparar(57, 3.0, mdFerroviario);
    TFerrov& ferrov = CTe.infCTeNorm.ferrov;
    // Train and wagon belong to the 2.00 layout and are filled to show that they are left out
    // here.
    ferrov.idTrem = "TREM1";
    ferrov.detVag.New().nVag = 12345678;
    TCTeW& W = Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    EXPECT_EQ(F("//c:ferrov"), "tpTraf trafMut fluxo");
    EXPECT_EQ(V("//c:ferrov/c:tpTraf"), "1");
    EXPECT_EQ(F("//c:trafMut"), "respFat ferrEmi vFrete ferroEnv");
    EXPECT_EQ(V("//c:trafMut/c:ferrEmi"), "2");
    EXPECT_EQ(V("//c:trafMut/c:vFrete"), "8200.40");
    EXPECT_EQ(F("//c:ferroEnv"), "CNPJ cInt IE xNome enderFerro");
    EXPECT_EQ(F("//c:enderFerro"), "xLgr nro xBairro cMun xMun CEP UF");
    EXPECT_EQ(V("//c:enderFerro/c:CEP"), "01001000");

    // Without mutual traffic the trafMut group goes, and the railway and the freight value written
    // inside it go too. What remains is the traffic type and fluxo.
    ferrov.tpTraf = ttProprio;
    Gerar();
    EXPECT_EQ(F("//c:ferrov"), "tpTraf fluxo");
}

TEST_F(CTeWModaisTest, RailOriginKeyIsWrittenUnchangedAndChecked) {
    Preparar(57, 3.0, mdFerroviario);
    // An NF-e key is used as a well-formed key and passes this check without alert.
    CTe.infCTeNorm.ferrov.trafMut.chCTeFerroOrigem = ChaveNFeFixture();
    TCTeW& W = Gerar();
    EXPECT_EQ(F("//c:trafMut"), "respFat ferrEmi vFrete chCTeFerroOrigem ferroEnv");
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);

    // The hyphen survives in the output, unlike in fields that are reduced to their digits.
    CTe.infCTeNorm.ferrov.trafMut.chCTeFerroOrigem = "3523-0311";
    TCTeW& W2 = Gerar();
    EXPECT_EQ(V("//c:chCTeFerroOrigem"), "3523-0311");
    EXPECT_EQ(ContarAlertas(W2, "ID:#07/chCTeFerroOrigem(Chave do DFe) - Conteúdo inválido"), 1) << Alertas(W2);
}

TEST_F(CTeWModaisTest, RailAt200WritesRailwaysAndWagonsOutsideMutualTraffic) {
    Preparar(57, 2.0, mdFerroviario);
    TFerrov& ferrov = CTe.infCTeNorm.ferrov;
    ferrov.idTrem = "TREM1";
    TDetVagCollectionItem& vag = ferrov.detVag.New();
    vag.nVag = 1234;
    vag.cap = 80;
    vag.tpVag = "HFE";
    vag.pesoR = 75.25;
    vag.pesoBC = 80;
    ferrov.ferroEnv.New();  // neither CNPJ nor name: skipped without alert
    TCTeW& W = Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    // At 2.00 the freight value and the railways stand directly in the group, and trafMut is left
    // with two children. The wagons come last.
    EXPECT_EQ(F("//c:ferrov"), "tpTraf trafMut fluxo idTrem vFrete ferroEnv detVag");
    EXPECT_EQ(F("//c:trafMut"), "respFat ferrEmi");
    // Two railways are held, the fixture's and the blank one; one is written.
    EXPECT_EQ(N("//c:ferroEnv"), 1);
    EXPECT_EQ(F("//c:detVag"), "nVag cap tpVag pesoR pesoBC");
    // Padded to eight digits: 1234 becomes 00001234.
    EXPECT_EQ(V("//c:detVag/c:nVag"), "00001234");
    EXPECT_EQ(V("//c:detVag/c:pesoR"), "75.25");
}

TEST_F(CTeWModaisTest, RailwayAddressIsAdjustedAndChecked) {
    Preparar(57, 3.0, mdFerroviario);
    TEnderFerro& ender = CTe.infCTeNorm.ferrov.ferroEnv[0].enderFerro;
    // Seven digits, but not an existing municipality code. It is written unchanged and alerted.
    ender.cMun = 1234567;
    ender.UF = "XX";
    TCTeW& W = Gerar();
    EXPECT_EQ(V("//c:enderFerro/c:cMun"), "1234567");
    EXPECT_EQ(ContarAlertas(W, "ID:#19/cMun(Código do Município) - Conteúdo inválido"), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#22/UF(Sigla da UF) - Conteúdo inválido"), 1) << Alertas(W);

    // A railway without a registration leaves the element out; with the check on, a wrong one is alerted.
    ender.cMun = 3550308;
    ender.UF = "SP";
    // A blank registration is treated as none, so the element is missing instead of empty.
    CTe.infCTeNorm.ferrov.ferroEnv[0].IE = " ";
    Gerar();
    EXPECT_EQ(F("//c:ferroEnv"), "CNPJ cInt xNome enderFerro");
    CTe.infCTeNorm.ferrov.ferroEnv[0].IE = "123";
    TCTeW W2(CTe);
    W2.Opcoes.ValidarInscricoes = true;
    TCTeWModalTeste::GerarInfModal(W2);
    EXPECT_EQ(ContarAlertas(W2, "ID:#12/IE(Inscrição Estadual) - Conteúdo inválido"), 1) << Alertas(W2);
}

// --- Pipeline and multimodal ---

TEST_F(CTeWModaisTest, PipelineTariffHasSixDecimals) {
    struct {
        // The value is rounded at the sixth decimal: 0.0000125 becomes 0.000013 and 1234.1234567
        // becomes 1234.123457. Zero leaves the element out with no alert, and the two dates
        // remain.
        double vTar;
        const char* escrito;  // null: left out
    } casos[] = {{1.5, "1.500000"}, {0.0000125, "0.000013"}, {1234.1234567, "1234.123457"}, {0, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vTar);
        Preparar(57, 3.0, mdDutoviario);
        CTe.infCTeNorm.duto.vTar = c.vTar;
        TCTeW& W = Gerar();
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
        EXPECT_EQ(F("//c:duto"), c.escrito ? "vTar dIni dFim" : "dIni dFim");
        if (c.escrito) {
            EXPECT_EQ(V("//c:duto/c:vTar"), c.escrito);
        }
        EXPECT_EQ(V("//c:duto/c:dFim"), "2023-03-31");
    }
}

TEST_F(CTeWModaisTest, MultimodalInsuranceOnlyFrom300WithAnInsurerName) {
    Preparar(57, 3.0, mdMultimodal);
    TCTeW& W = Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    EXPECT_EQ(F("//c:multimodal"), "COTM indNegociavel seg");
    EXPECT_EQ(V("//c:multimodal/c:indNegociavel"), "1");
    EXPECT_EQ(F("//c:multimodal/c:seg"), "infSeg nApol nAver");
    EXPECT_EQ(F("//c:seg/c:infSeg"), "xSeg CNPJ");

    // No insurer name, no insurance group; below 3.00 there is none at all.
    CTe.infCTeNorm.multimodal.xSeg = "";
    Gerar();
    EXPECT_EQ(F("//c:multimodal"), "COTM indNegociavel");
    // The insurer's name is put back, so that the version alone explains the missing group.
    CTe.infCTeNorm.multimodal.xSeg = "SEGURADORA";
    CTe.infCTe.versao = 2.0;
    Gerar();
    EXPECT_EQ(F("//c:multimodal"), "COTM indNegociavel");
}

}  // namespace

}  // namespace pcte_cte_w_modais_test
