// The CT-e as INI exchange text, modal groups: the road groups both ways, the other modals as the reader takes
// them, the rail keys by the layout version and the conversion error that stops a read. Every case runs under ","
// and "." as decimal separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CTeIniFixture.h"
#include "ConhecimentoFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_cte_conhecimentos_ini_modais_test {
using namespace cte;
using namespace cte_teste;

namespace {

// SeparadorDecimal supplies the parameter and this class adds nothing to it. A suite name of its
// own lets these cases be instantiated with their own list of separators.
class CTeIniModais : public SeparadorDecimal {};

// Position of a section in the written text; -1 when it is missing.
int Posicao(const std::vector<std::string>& Secoes, const std::string& Secao) {
    // The match is exact, case included, and a repeated section gives its first position. Callers
    // must spell the name as the writer does, "RodoOS" and not "rodoOS".
    const auto it = std::find(Secoes.begin(), Secoes.end(), Secao);
    return it == Secoes.end() ? -1 : static_cast<int>(it - Secoes.begin());
}

INSTANTIATE_TEST_SUITE_P(Separadores, CTeIniModais, ::testing::Values(',', '.'));

// ---------------------------------------------------------------------------------------------------------------
// Road

TEST_P(CTeIniModais, TheRoadGroupIsWrittenOnlyWithItsRNTRCAndItsOrdersAlways) {
    // Both cases run the same steps. ComRodo says whether the [Rodo] section should be written and
    // its values read back.
    struct Caso {
        std::string RNTRC;
        bool ComRodo;
    } casos[] = {{"12345678", true}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE("RNTRC " + c.RNTRC);
        ComponenteCTeTeste t;
        Conhecimento& doc = t.NovoDocumento();
        doc.CTe.infCTeNorm.rodo.RNTRC = c.RNTRC;
        // Set in both cases on purpose: when the RNTRC is empty, ltNao after the read shows that
        // this value did not travel through the text.
        doc.CTe.infCTeNorm.rodo.lota = ltSim;
        // The XML comes first because it gives the document its key, and GerarCTeIni raises an
        // error for a document that has none.
        doc.GerarXML();
        const std::string texto = doc.GerarCTeIni();

        // An empty result stands for a text without the [Rodo] section. Dates are written day
        // first, so 12/03/2023 is 12 March.
        EXPECT_EQ(LinhasDaSecao(texto, "Rodo"), c.ComRodo ? "RNTRC=12345678\r\ndPrev=12/03/2023\r\nlota=1\r\n" : "");
        // This check stands outside the RNTRC condition: the order is written even when [Rodo] is
        // not.
        EXPECT_EQ(LinhasDaSecao(texto, "occ001"),
                  "serie=1\r\nnOcc=4321\r\ndEmi=08/03/2023\r\nCNPJ=11.444.777/0001-61\r\n"
                  "cInt=COL01\r\nIE=110.042.490.114\r\nUF=SP\r\nfone=(11) 4444-5555\r\n");

        // A second component does the reading, so the values checked below can come only from the
        // text and not from the document that wrote it.
        ComponenteCTeTeste u;
        ASSERT_TRUE(u.Componente.Conhecimentos().LoadFromIni(texto));
        const TRodo& rodo = u.Componente.Conhecimentos().Items(0).CTe.infCTeNorm.rodo;
        EXPECT_EQ(rodo.RNTRC, c.RNTRC);
        EXPECT_EQ(rodo.lota, c.ComRodo ? ltSim : ltNao);
        EXPECT_EQ(rodo.dPrev, c.ComRodo ? EncodeDate(2023, 3, 12) : 0);
        // The text holds [occ001] in both cases, but the reader takes it only with an RNTRC, so
        // the empty case writes one order and reads none. ASSERT stops the test before occ[0] is
        // indexed on an empty list.
        ASSERT_EQ(rodo.occ.Count(), c.ComRodo ? 1 : 0);
        if (c.ComRodo) {
            EXPECT_EQ(rodo.occ[0].nOcc, 4321);
            EXPECT_EQ(rodo.occ[0].emiOcc.fone, "(11) 4444-5555");
        }
    }
}

TEST_P(CTeIniModais, TheRoadListsAreReadInsideTheRoadGroup) {
    // A filled RNTRC opens the group for the reader. Cases that expect list items start with this
    // prefix, and the last case brings its own [Rodo] with an empty RNTRC.
    const std::string rodo = "[Rodo]\r\nRNTRC=12345678\r\nCIOT=123456789012\r\n";
    // Each entry joins a name, a text and a check on the document read. An ASSERT inside a check
    // returns from that lambda only.
    ConferirLeituras({
        {"owner's state from the vehicle",
         IniMinimo(rodo + "[veic001]\r\nRENAVAM=12345678901\r\nplaca=ABC1D23\r\ntara=8000\r\nUF=SP\r\n"),
         [](const TCTe& c) {
             ASSERT_EQ(c.infCTeNorm.rodo.veic.Count(), 1);
             const TVeicCollectionItem& v = c.infCTeNorm.rodo.veic[0];
             EXPECT_EQ(v.tara, 8000);
             // With no tpProp in the section the vehicle counts as the carrier's own, and with no
             // PropUF the owner takes the vehicle's UF, here SP.
             EXPECT_EQ(v.tpProp, tpProprio);
             EXPECT_EQ(v.Prop.UF, "SP");
             EXPECT_EQ(c.infCTeNorm.rodo.CIOT, "123456789012");
         }},
        {"owner's type from the vehicle's text",
         IniMinimo(rodo + "[veic001]\r\nRENAVAM=1\r\ntpProp=T\r\nUF=SP\r\nPropUF=PR\r\nxNome=Proprietário Ação\r\n"
                          "[veic002]\r\nRENAVAM=2\r\ntpProp=T\r\nProptpProp=1\r\ntpVeic=1\r\ntpRod=03\r\ntpCar=02\r\n"),
         [](const TCTe& c) {
             ASSERT_EQ(c.infCTeNorm.rodo.veic.Count(), 2);
             const TVeicCollectionItem& v1 = c.infCTeNorm.rodo.veic[0];
             EXPECT_EQ(v1.tpProp, tpTerceiro);
             // There is no ProptpProp here, so the owner's type comes from the vehicle's tpProp.
             // The same text "T" gives tpTerceiro for the vehicle and tpTACAgregado for the owner.
             EXPECT_EQ(v1.Prop.tpProp, tpTACAgregado);
             // PropUF wins over UF: the section has UF=SP and PropUF=PR, and the owner gets PR.
             EXPECT_EQ(v1.Prop.UF, "PR");
             EXPECT_EQ(v1.Prop.xNome, "Proprietário Ação");
             const TVeicCollectionItem& v2 = c.infCTeNorm.rodo.veic[1];
             // Here ProptpProp=1 is present and decides the owner's type, although tpProp is again
             // "T".
             EXPECT_EQ(v2.Prop.tpProp, tpTACIndependente);
             EXPECT_EQ(v2.tpVeic, tvReboque);
             EXPECT_EQ(v2.tpRod, trCavaloMecanico);
             EXPECT_EQ(v2.tpCar, tcFechada);
         }},
        {"vouchers, seals and drivers",
         IniMinimo(rodo + "[valePed001]\r\nCNPJForn=11222333000181\r\nnCompra=99\r\n"
                          "[lacre001]\r\nnLacre=L1\r\n[lacre002]\r\nnLacre=L2\r\n"
                          "[moto001]\r\nxNome=João Motorista\r\nCPF=11144477735\r\n"),
         [](const TCTe& c) {
             const TRodo& r = c.infCTeNorm.rodo;
             ASSERT_EQ(r.valePed.Count(), 1);
             EXPECT_EQ(r.valePed[0].nCompra, "99");
             // The seals come from sections named lacre001, lacre002 and so on, while the list
             // that receives them is lacRodo.
             EXPECT_EQ(r.lacRodo.Count(), 2);
             ASSERT_EQ(r.moto.Count(), 1);
             EXPECT_EQ(r.moto[0].xNome, "João Motorista");
         }},
        {"no lists without an RNTRC",
         IniMinimo("[Rodo]\r\nRNTRC=\r\n[occ001]\r\nnOcc=1\r\n[veic001]\r\nRENAVAM=1\r\n[moto001]\r\nxNome=M\r\n"),
         [](const TCTe& c) {
             // The order, vehicle and driver sections are in the text with filled keys. The empty
             // RNTRC alone keeps them out.
             EXPECT_EQ(c.infCTeNorm.rodo.occ.Count(), 0);
             EXPECT_EQ(c.infCTeNorm.rodo.veic.Count(), 0);
             EXPECT_EQ(c.infCTeNorm.rodo.moto.Count(), 0);
         }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Road of a CT-e OS

TEST_P(CTeIniModais, TheRoadGroupOfACTeOSComesAfterItsInsuranceAndReadsBack) {
    ComponenteCTeTeste t(moCTeOS);
    Conhecimento& doc = t.NovoDocumento();
    // Supplies the [Seg001] section that the order check below compares with [RodoOS].
    doc.CTe.infCTeNorm.seg.New().xSeg = "Seguradora";
    doc.GerarXML();
    const std::string texto = doc.GerarCTeIni();

    const std::vector<std::string> secoes = Secoes(texto);
    EXPECT_LT(Posicao(secoes, "Seg001"), Posicao(secoes, "RodoOS"));
    // The vehicle and the charter must follow [RodoOS] directly, at offsets 1 and 2. A new section
    // written between them breaks these two checks.
    EXPECT_EQ(Posicao(secoes, "veic001"), Posicao(secoes, "RodoOS") + 1);
    EXPECT_EQ(Posicao(secoes, "infFretamento"), Posicao(secoes, "RodoOS") + 2);
    EXPECT_EQ(LinhasDaSecao(texto, "RodoOS"), "TAF=123456789012\r\nNroRegEstadual=\r\n");
    // One section holds the vehicle and its owner. UF is the vehicle's and propUF the owner's, and
    // xNome reads back into prop.xNome. Empty values such as TAF are still written as a key with
    // nothing after the sign.
    EXPECT_EQ(LinhasDaSecao(texto, "veic001"),
              "placa=ABC1D23\r\nRENAVAM=12345678901\r\nUF=SP\r\nCNPJCPF=111.444.777-35\r\nTAF=\r\n"
              "NroRegEstadual=1234567890123456789012345\r\nxNome=PROPRIETÁRIO DO ÔNIBUS\r\nIE=ISENTO\r\npropUF=SP\r\n"
              "tpProp=1\r\n");
    EXPECT_EQ(LinhasDaSecao(texto, "infFretamento"), "tpFretamento=1\r\ndhViagem=10/03/2023 08:00:00\r\n");

    ComponenteCTeTeste u(moCTeOS);
    ASSERT_TRUE(u.Componente.Conhecimentos().LoadFromIni(texto));
    const TRodoOS& os = u.Componente.Conhecimentos().Items(0).CTe.infCTeNorm.rodoOS;
    EXPECT_EQ(os.TAF, "123456789012");
    EXPECT_EQ(os.veic.placa, "ABC1D23");
    EXPECT_EQ(os.veic.UF, "SP");
    EXPECT_EQ(os.veic.prop.UF, "SP");
    EXPECT_EQ(os.veic.prop.xNome, "PROPRIETÁRIO DO ÔNIBUS");
    EXPECT_EQ(os.veic.prop.tpProp, tpTACIndependente);
    EXPECT_EQ(os.infFretamento.tpFretamento, tfEventual);
    // The charter date keeps its time of day through the text, unlike dhEmi, which is written as a
    // date alone.
    EXPECT_EQ(os.infFretamento.dhViagem, EncodeDateTime(2023, 3, 10, 8, 0, 0));
}

TEST_P(CTeIniModais, TheRoadGroupOfACTeOSIsReadByItsKeys) {
    ConferirLeituras({
        {"only NroRegEstadual",
         IniMinimo("[RodoOS]\r\nNroRegEstadual=NR1\r\n[veic001]\r\nplaca=ABC1D23\r\nRENAVAM=1\r\n"
                   "[veic002]\r\nplaca=XYZ9K87\r\nProptpProp=2\r\n[infFretamento]\r\ndhViagem=0\r\n"),
         [](const TCTe& c) {
             const TRodoOS& os = c.infCTeNorm.rodoOS;
             EXPECT_EQ(os.NroRegEstadual, "NR1");
             // There is one vehicle, not a list, so [veic002] replaces [veic001] as a whole.
             // RENAVAM=1 of the first section does not survive, because the second has no such
             // key.
             EXPECT_EQ(os.veic.placa, "XYZ9K87");
             EXPECT_EQ(os.veic.RENAVAM, "");
             EXPECT_EQ(os.veic.prop.tpProp, tpOutros);
             // The section is there without a tpFretamento, which reads as tfEventual. When the
             // section itself is missing, as in the last entry, the type stays tfNenhum.
             EXPECT_EQ(os.infFretamento.tpFretamento, tfEventual);
         }},
        {"both keys empty",
         IniMinimo("[RodoOS]\r\nTAF=\r\nNroRegEstadual=NR1\r\n[veic001]\r\nplaca=ABC1D23\r\n"
                   "[infFretamento]\r\ntpFretamento=2\r\n"),
         [](const TCTe& c) {
             const TRodoOS& os = c.infCTeNorm.rodoOS;
             // The TAF line is present but empty, and that closes the group even though
             // NroRegEstadual has a value. In the first entry there is no TAF line at all, so
             // NroRegEstadual opens the group.
             EXPECT_EQ(os.NroRegEstadual, "");
             EXPECT_EQ(os.veic.placa, "");
             // tpFretamento=2 is in the text but is not reached, since the charter is read only
             // inside an open road group.
             EXPECT_EQ(os.infFretamento.tpFretamento, tfNenhum);
         }},
        {"no charter section", IniMinimo("[RodoOS]\r\nTAF=T1\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.rodoOS.infFretamento.tpFretamento, tfNenhum); }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// The other modals, read only

TEST_P(CTeIniModais, TheOtherModalsAreRead) {
    ConferirLeituras({
        {"air",
         IniMinimo("[aereo]\r\nCL=M\r\nnMinu=123456789\r\ndPrevAereo=11/03/2023\r\nvTar=" + Dec("1.250,5") +
                   "\r\nxDime=0100X0050X0030\r\ncInfManu001=01\r\ncInfManu002=99\r\ncInfManu004=02\r\n"),
         [](const TCTe& c) {
             const TAereo& a = c.infCTeNorm.aereo;
             EXPECT_EQ(a.nMinu, 123456789);
             EXPECT_EQ(a.tarifa.CL, "M");
             // The dot groups thousands and the comma marks decimals in the argument of Dec, so
             // "1.250,5" stands for 1250.5.
             EXPECT_DOUBLE_EQ(a.tarifa.vTar, 1250.5);
             EXPECT_EQ(a.dPrevAereo, EncodeDate(2023, 3, 11));
             EXPECT_EQ(a.natCarga.xDime, "0100X0050X0030");
             // These are numbered keys inside [aereo], not sections. 001 and 002 are read, the
             // missing 003 ends the list, and 004 is left out.
             ASSERT_EQ(a.natCarga.cinfManu.Count(), 2);
             EXPECT_EQ(a.natCarga.cinfManu[0].nInfManu, imCEEAV);
             EXPECT_EQ(a.natCarga.cinfManu[1].nInfManu, imOUTRO);
         }},
        {"air without CL", IniMinimo("[aereo]\r\nnMinu=5\r\ncInfManu001=01\r\n"),
         [](const TCTe& c) {
             // CL opens the air group. Without it neither nMinu=5 nor the handling code is taken.
             EXPECT_EQ(c.infCTeNorm.aereo.nMinu, 0);
             EXPECT_EQ(c.infCTeNorm.aereo.natCarga.cinfManu.Count(), 0);
         }},
        {"pipeline", IniMinimo("[duto]\r\npesoRat=1,5\r\nvTar=9\r\ndIni=01/03/2023\r\ndFim=05/03/2023\r\n"),
         [](const TCTe& c) {
             // The value comes from the pesoRat key, 1,5, and not from the vTar=9 beside it. The
             // text is not passed through Dec, so the comma must work under both separators.
             EXPECT_DOUBLE_EQ(c.infCTeNorm.duto.vTar, 1.5);
             // dIni opens the pipeline group: the next entry has the same pesoRat but no dIni, and
             // vTar stays 0.
             EXPECT_EQ(c.infCTeNorm.duto.dIni, EncodeDate(2023, 3, 1));
             EXPECT_EQ(c.infCTeNorm.duto.dFim, EncodeDate(2023, 3, 5));
         }},
        {"pipeline without dIni", IniMinimo("[duto]\r\npesoRat=1,5\r\n"),
         [](const TCTe& c) { EXPECT_DOUBLE_EQ(c.infCTeNorm.duto.vTar, 0); }},
        {"waterway, dangerous goods and new vehicles",
         IniMinimo("[aquav]\r\nxNavio=Navio Ação\r\nvPrest=" + Dec("3000,5") +
                   "\r\ntpNav=1\r\ndirec=S\r\n"
                   "[balsa001]\r\nxBalsa=B1\r\n[balsa002]\r\nxBalsa=B2\r\n"
                   "[peri001]\r\nnONU=1203\r\nxNomeAE=Gasolina\r\n[peri002]\r\nnONU=1005\r\n"
                   "[veicNovos001]\r\nchassi=9BWZZZ377VT004251\r\nxCor=Azul\r\nvUnit=" +
                   Dec("45000,9") + "\r\n"),
         [](const TCTe& c) {
             const TAquav& a = c.infCTeNorm.aquav;
             // A filled xNavio opens the waterway group. The last entry leaves it empty, and its
             // [balsa001] is not read.
             EXPECT_EQ(a.xNavio, "Navio Ação");
             EXPECT_DOUBLE_EQ(a.vPrest, 3000.5);
             // The text has no nBooking, yet the field ends as "0" and not as an empty string.
             EXPECT_EQ(a.nBooking, "0");
             EXPECT_EQ(a.tpNav, tnCabotagem);
             EXPECT_EQ(a.direc, drSul);
             ASSERT_EQ(a.balsa.Count(), 2);
             EXPECT_EQ(a.balsa[1].xBalsa, "B2");
             // Dangerous goods and new vehicles belong to infCTeNorm itself and not to the
             // waterway group, though they share this text.
             ASSERT_EQ(c.infCTeNorm.peri.Count(), 2);
             EXPECT_EQ(c.infCTeNorm.peri[0].xNomeAE, "Gasolina");
             ASSERT_EQ(c.infCTeNorm.veicNovos.Count(), 1);
             EXPECT_DOUBLE_EQ(c.infCTeNorm.veicNovos[0].vUnit, 45000.9);
         }},
        {"waterway without a ship", IniMinimo("[aquav]\r\nxNavio=\r\n[balsa001]\r\nxBalsa=B1\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.aquav.balsa.Count(), 0); }},
    });
}

TEST_P(CTeIniModais, TheRailKeysFollowTheLayoutVersion) {
    // One text carries the keys of both layouts, so the version line alone decides which of them
    // are taken: idTrem and the wagons under 2.00, chCTeFerroOrigem under 3.00.
    const std::string ferrov = "[ferrov]\r\ntpTraf=1\r\nfluxo=F1\r\nidTrem=T9\r\nvFrete=" + Dec("800,25") +
                               "\r\nrespFat=2\r\nchCTeFerroOrigem=K1\r\n"
                               "[ferroEnv001]\r\nCNPJ=11222333000181\r\nxNome=Ferrovia Ação\r\ncMun=3550308\r\n"
                               "[detVag001]\r\nnVag=12\r\ncap=" +
                               Dec("60,5") + "\r\n";
    struct Caso {
        std::string Versao;
        std::string idTrem, chCTeFerroOrigem;
        int Vagoes;
    } casos[] = {{"2.00", "T9", "", 1}, {"3.00", "", "K1", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Versao);
        ComponenteCTeTeste t;
        Conhecimento& doc = t.Componente.Conhecimentos().Add();
        ASSERT_TRUE(doc.LerArqIni("[infCTe]\r\nversao=" + c.Versao + "\r\n" + IniMinimo(ferrov)));
        const TFerrov& f = doc.CTe.infCTeNorm.ferrov;
        // From here to vFrete and the traffic parties the result is the same for both versions.
        EXPECT_EQ(f.tpTraf, ttMutuo);
        EXPECT_EQ(f.fluxo, "F1");
        EXPECT_DOUBLE_EQ(f.vFrete, 800.25);
        EXPECT_EQ(f.trafMut.respFat, tmDestino);
        // The text has no ferrEmi, so this is the default, while respFat=2 was read as tmDestino.
        EXPECT_EQ(f.trafMut.ferrEmi, tmOrigem);
        EXPECT_EQ(f.idTrem, c.idTrem);
        EXPECT_EQ(f.trafMut.chCTeFerroOrigem, c.chCTeFerroOrigem);
        ASSERT_EQ(f.ferroEnv.Count(), 1);
        EXPECT_EQ(f.ferroEnv[0].xNome, "Ferrovia Ação");
        EXPECT_EQ(f.ferroEnv[0].enderFerro.cMun, 3550308);
        // The count must hold before detVag[0] is touched; under 3.00 the list is empty and the
        // wagon checks are skipped.
        ASSERT_EQ(f.detVag.Count(), c.Vagoes);
        if (c.Vagoes) {
            EXPECT_EQ(f.detVag[0].nVag, 12);
            EXPECT_DOUBLE_EQ(f.detVag[0].cap, 60.5);
        }
    }
}

TEST_P(CTeIniModais, AWagonNumberThatIsNoIntegerStopsTheRead) {
    ComponenteCTeTeste t;
    Conhecimento& doc = t.Componente.Conhecimentos().Add();
    // Version 2.00 is needed because 3.00 does not read wagons and would pass over nVag=abc. The
    // pipeline and the invoice line after it show how far the read went.
    const std::string texto =
        "[infCTe]\r\nversao=2.00\r\n" + IniMinimo(
                                            "[ferrov]\r\ntpTraf=1\r\n[detVag001]\r\nnVag=abc\r\n"
                                            "[duto]\r\npesoRat=2\r\ndIni=01/03/2023\r\n[dup001]\r\nnDup=1\r\n");
    EXPECT_EQ(Mensagem([&] { doc.LerArqIni(texto); }), "'abc' não é um número inteiro válido");
    // The second read runs on the document the first one left half filled, and must fail in the
    // same way.
    EXPECT_THROW(doc.LerArqIni(texto), EConvertError);
    // tpTraf was read before the wagon and stays: a failed LerArqIni does not undo what it has
    // already stored in the document.
    EXPECT_EQ(doc.CTe.infCTeNorm.ferrov.tpTraf, ttMutuo);
    // The pipeline and the invoice lines are read after the wagons, so the error leaves them at
    // their initial values, even though their sections are well formed.
    EXPECT_DOUBLE_EQ(doc.CTe.infCTeNorm.duto.vTar, 0);
    EXPECT_EQ(doc.CTe.infCTeNorm.cobr.dup.Count(), 0);
    // A read that succeeds ends by generating the XML. This one stopped earlier, so there is none.
    EXPECT_TRUE(doc.XMLOriginal().empty());
    // The text asked for 2.00, but the component's version must not change when the read fails.
    EXPECT_EQ(t.Config().Geral().VersaoDF, ve300);
}

}  // namespace

}  // namespace rozu_cte_conhecimentos_ini_modais_test
