// The MDF-e INI text's lists and groups: where a list ends, the alternative sections and the gates of the reader,
// the counters' limits, the sections documents of two kinds would share, and the round trip of every modal.
// Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "ManifestoIniFixture.h"
#include "TestMensagem.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_manifestos_ini_listas_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

// A type of its own gives these tests their own suite name, so the instantiation below applies to
// them and not to other suites built on SeparadorDecimal.
class MDFeIniListas : public SeparadorDecimal {};

// The text with the given sections read into a new manifest of a fresh component.
struct CasoLeitura {
    const char* Nome;
    std::string Secoes;
    // Receives the manifest just read. A failed ASSERT inside it leaves the lambda alone, so the
    // following cases still run.
    std::function<void(const TMDFe&)> Confere;
};

// Each case gets a fresh component, so Items(0) is the manifest of that case and nothing carries
// over from the one before.
void ConferirLeituras(const std::vector<CasoLeitura>& Casos) {
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteMDFeTeste t;
        // A text that does not load ends the whole helper here, because ASSERT returns from the
        // enclosing function; the remaining cases are then not run.
        ASSERT_TRUE(t.Componente.Manifestos().LoadFromIni(IniMinimo(c.Secoes)));
        c.Confere(t.Componente.Manifestos().Items(0).MDFe);
    }
}

// Count items of prefix Prefixo, Digitos digits, with the key Chave.
std::string Itens(const std::string& Prefixo, int Quantidade, int Digitos, const std::string& Chave) {
    // The index serves as both section number and value: prefix reboque with two digits and the
    // key placa starts with [reboque01] holding placa=1.
    std::string texto;
    for (int i = 1; i <= Quantidade; ++i)
        texto +=
            "[" + Prefixo + PadLeft(std::to_string(i), Digitos) + "]\r\n" + Chave + "=" + std::to_string(i) + "\r\n";
    return texto;
}

// A filled RNTRC is one of the things that open the payment lists. The cases below put this text
// first so that their [infPag001] is read at all.
const std::string ANTT = "[infANTT]\r\nRNTRC=12345678\r\n";

INSTANTIATE_TEST_SUITE_P(Separadores, MDFeIniListas, ::testing::Values(',', '.'));

// ---------------------------------------------------------------------------------------------------------------
// Where a list ends, and the alternatives the reader takes

TEST_P(MDFeIniListas, AListEndsAtItsFirstGapOrEndMark) {
    // What ends a list depends on the list. An empty xMunCarrega stops the loading municipalities
    // although cMunCarrega is filled, while a seal section with an empty nLacre still counts as a
    // seal. The value FIM ends the seals, so lacres003 is not reached.
    ConferirLeituras({
        {"empty loading municipality", "[CARR001]\r\ncMunCarrega=3106200\r\nxMunCarrega=\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.Ide.infMunCarrega.Count(), 0); }},
        {"a gap after the first", "[CARR001]\r\nxMunCarrega=BH\r\n[CARR003]\r\nxMunCarrega=SP\r\n",
         [](const TMDFe& m) {
             // CARR002 is missing, so the search stops there and CARR003 is not read, although it
             // is filled.
             ASSERT_EQ(m.Ide.infMunCarrega.Count(), 1);
             EXPECT_EQ(m.Ide.infMunCarrega[0].xMunCarrega, "BH");
         }},
        {"the end mark", "[lacres001]\r\nnLacre=L1\r\n[lacres002]\r\nnLacre=FIM\r\n[lacres003]\r\nnLacre=L3\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.lacres.Count(), 1); }},
        {"an empty seal is a seal", "[lacres001]\r\nnLacre=\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.lacres.Count(), 1); }},
        {"two-digit authorised party", "[autXML01]\r\nCNPJCPF=11222333000181\r\n",
         [](const TMDFe& m) {
             ASSERT_EQ(m.autXML.Count(), 1);
             EXPECT_EQ(m.autXML[0].CNPJCPF, "11222333000181");
         }},
        {"three-digit authorised party", "[autXML001]\r\nCNPJCPF=11222333000181\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.autXML.Count(), 1); }},
        {"insurance by its endorsement alone", "[seg001]\r\nrespSeg=2\r\n[aver001001]\r\nnAver=A1\r\n[seg002]\r\n",
         [](const TMDFe& m) {
             // The digits of aver001001 name insurance 001 and its endorsement 001. That
             // endorsement is enough to keep seg001, whereas seg002 has neither data nor
             // endorsement and ends the list.
             ASSERT_EQ(m.seg.Count(), 1);
             EXPECT_EQ(m.seg[0].respSeg, rsTomadorServico);
             EXPECT_EQ(m.seg[0].aver.Count(), 1);
         }},
    });
}

TEST_P(MDFeIniListas, TheIssuerIsReadFromCNPJCPFElseFromCNPJ) {
    // When both keys are filled CNPJCPF wins; CNPJ serves as the fallback.
    const struct {
        const char* Caso;
        std::string Chaves, CNPJCPF;
    } casos[] = {
        {"both", "CNPJCPF=12345678909\r\nCNPJ=12345678000195\r\n", "12345678909"},
        {"CNPJ alone", "CNPJ=12345678000195\r\n", "12345678000195"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        // The text is built by hand because IniMinimo already brings an [emit] section with the
        // test company's data.
        ASSERT_TRUE(t.Componente.Manifestos().LoadFromIni("[ide]\r\n[emit]\r\n" + c.Chaves));
        EXPECT_EQ(t.Componente.Manifestos().Items(0).MDFe.emit.CNPJCPF, c.CNPJCPF);
    }
}

TEST_P(MDFeIniListas, TheRoadListsFollowTheirOwnRules) {
    // Many of these cases hold a filled section that must be ignored because another key rules it
    // out, so the expected result is often an empty value or a count of 0.
    ConferirLeituras({
        {"vouchers from valePed sections", "[valePed]\r\ncategCombVeic=07\r\n[valePed001]\r\nCNPJForn=111\r\n",
         [](const TMDFe& m) {
             // The voucher comes from [valePed001] here, an alternative to the [disp001] section
             // used further down, and it is read without any RNTRC in the text.
             ASSERT_EQ(m.rodo.infANTT.valePed.disp.Count(), 1);
             EXPECT_EQ(m.rodo.infANTT.valePed.disp[0].CNPJForn, "111");
             EXPECT_EQ(m.rodo.infANTT.valePed.categCombVeic, tcVeicCom5Eixos);
         }},
        {"no instalments for a payment in cash",
         ANTT + "[infPag001]\r\nCNPJCPF=111\r\nindPag=0\r\n[infPrazo001001]\r\nvParcela=10\r\n",
         [](const TMDFe& m) {
             // The payment itself is kept. Its indPag of 0 means cash, so the instalment section
             // is passed over although it is there.
             ASSERT_EQ(m.rodo.infANTT.infPag.Count(), 1);
             EXPECT_EQ(m.rodo.infANTT.infPag[0].infPrazo.Count(), 0);
         }},
        {"instalments of a payment in instalments",
         ANTT + "[infPag001]\r\nCNPJCPF=111\r\nindPag=1\r\n[infPrazo001001]\r\nvParcela=10\r\n",
         [](const TMDFe& m) {
             ASSERT_EQ(m.rodo.infANTT.infPag[0].infPrazo.Count(), 1);
             // The text gives no nParcela, yet the first instalment comes out with number 1.
             EXPECT_EQ(m.rodo.infANTT.infPag[0].infPrazo[0].nParcela, 1);
         }},
        {"PIX alone",
         ANTT + "[infPag001]\r\nCNPJCPF=111\r\n[infBanc001]\r\nPIX=chave\r\nCNPJIPEF=222\r\ncodBanco=001\r\n",
         [](const TMDFe& m) {
             // The bank data are alternatives with a fixed precedence: PIX first, then the payment
             // institution, then the bank code. With PIX filled, the other two stay empty although
             // the text holds them.
             const TinfBanc& b = m.rodo.infANTT.infPag[0].infBanc;
             EXPECT_EQ(b.PIX, "chave");
             EXPECT_EQ(b.CNPJIPEF, "");
             EXPECT_EQ(b.codBanco, "");
         }},
        {"payment institution alone",
         ANTT + "[infPag001]\r\nCNPJCPF=111\r\n[infBanc001]\r\nCNPJIPEF=222\r\ncodBanco=001\r\n",
         [](const TMDFe& m) {
             // One step down the same precedence: without PIX the institution's CNPJ is taken and
             // codBanco is dropped.
             const TinfBanc& b = m.rodo.infANTT.infPag[0].infBanc;
             EXPECT_EQ(b.CNPJIPEF, "222");
             EXPECT_EQ(b.codBanco, "");
         }},
        {"a foreign payer keeps no CNPJ",
         ANTT + "[infPag001]\r\nidEstrangeiro=EX1\r\nCNPJCPF=111\r\n[infContratante001]\r\nidEstrangeiro=EX2\r\n",
         [](const TMDFe& m) {
             // idEstrangeiro rules out the CNPJCPF of the same section, so 111 is dropped. For the
             // contractor, the foreign identifier alone is enough to make an item.
             EXPECT_EQ(m.rodo.infANTT.infPag[0].CNPJCPF, "");
             ASSERT_EQ(m.rodo.infANTT.infContratante.Count(), 1);
             EXPECT_EQ(m.rodo.infANTT.infContratante[0].idEstrangeiro, "EX2");
         }},
        {"no payment lists without RNTRC, CIOT or contractor",
         "[infPag001]\r\nCNPJCPF=111\r\n[disp001]\r\nCNPJForn=111\r\n",
         [](const TMDFe& m) {
             // Both sections are filled, but nothing in the text opens the road lists, so neither
             // payment nor voucher is read.
             EXPECT_EQ(m.rodo.infANTT.infPag.Count(), 0);
             EXPECT_EQ(m.rodo.infANTT.valePed.disp.Count(), 0);
         }},
        {"the vehicle and its owner only when filled",
         "[veicTracao]\r\nplaca=\r\nRENAVAM=123\r\n[reboque01]\r\nplaca=ABC\r\nCNPJCPF=\r\nxNome=DONO\r\n",
         [](const TMDFe& m) {
             // The empty plate closes the whole section, so RENAVAM stays empty although the text
             // gives 123.
             EXPECT_EQ(m.rodo.veicTracao.RENAVAM, "");
             ASSERT_EQ(m.rodo.veicReboque.Count(), 1);
             // The trailer is kept for its plate, but its owner depends on CNPJCPF: with that
             // empty, the name DONO is not read.
             EXPECT_EQ(m.rodo.veicReboque[0].prop.xNome, "");
         }},
        {"an owner's default IE", "[veicTracao]\r\nplaca=ABC\r\nCNPJCPF=111\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.rodo.veicTracao.prop.IE, "ISENTO"); }},
    });
}

TEST_P(MDFeIniListas, TheOtherGroupsAreReadOnlyWhenTheirKeyIsFilled) {
    // A group's key decides for its dependent lists as well: without it the vessel loses its
    // convoy items and the train its wagons, however well those sections are filled.
    ConferirLeituras({
        {"aircraft without nationality", "[aereo]\r\nnac=\r\nmatr=X\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.aereo.matr, ""); }},
        {"vessel by its IRIN", "[aquav]\r\nirin=PP1\r\nxEmbar=NAVIO\r\n[infEmbComb01]\r\ncEmbComb=B1\r\n",
         [](const TMDFe& m) {
             // The agency's key is absent here, so the IRIN alone opens the vessel and its list.
             EXPECT_EQ(m.aquav.xEmbar, "NAVIO");
             EXPECT_EQ(m.aquav.infEmbComb.Count(), 1);
         }},
        {"vessel without agency or IRIN", "[aquav]\r\nxEmbar=NAVIO\r\n[infEmbComb01]\r\ncEmbComb=B1\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.aquav.infEmbComb.Count(), 0); }},
        {"train without prefix", "[ferrov]\r\nxOri=BHZ\r\n[vag001]\r\nserie=A\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.ferrov.vag.Count(), 0); }},
        {"product without its section", "[infLocalCarrega]\r\nCEP=30130000\r\n",
         [](const TMDFe& m) { EXPECT_EQ(m.prodPred.infLocalCarrega.CEP, 0); }},
        {"partial delivery where its section is",
         "[DESC001]\r\nxMunDescarga=SP\r\n[infCTe001001]\r\nchCTe=1\r\n[infEntregaParcial001001]\r\nqtdTotal=" +
             std::string("10,5") + "\r\n",
         [](const TMDFe& m) {
             // The value is written with a comma in both runs, so it must be read as 10.5
             // whichever decimal separator is in force.
             EXPECT_DOUBLE_EQ(m.infDoc.infMunDescarga[0].infCTe[0].infEntregaParcial.qtdTotal, 10.5);
         }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Counters and shared sections

TEST_P(MDFeIniListas, AListLongerThanItsCounterIsRefused) {
    // Limite follows from the digits of the section's counter: one digit holds 9 items and three
    // digits hold 999. Encher brings the list to the given number of items.
    const struct {
        const char* Caso;
        TModalMDFe Modal;
        std::function<void(TMDFe&, int)> Encher;
        int Limite;
        std::string Mensagem;
    } casos[] = {
        {"loading terminals", moAquaviario,
         [](TMDFe& m, int n) {
             // Clearing first makes the count exactly n, whatever the filled manifest already had
             // in this list.
             m.aquav.infTermCarreg.Clear();
             for (int i = 0; i < n; ++i) m.aquav.infTermCarreg.New().cTermCarreg = "T" + std::to_string(i);
         },
         9, "A lista infTermCarreg tem 10 itens; o formato INI comporta no máximo 9."},
        {"seals", moRodoviario,
         [](TMDFe& m, int n) {
             // The seals are added without clearing, so this relies on PreencherMDFe leaving them
             // empty; one seal there would turn the expected 1000 of the message into 1001.
             for (int i = 0; i < n; ++i) m.lacres.New().nLacre = "L" + std::to_string(i);
         },
         999, "A lista lacres tem 1000 itens; o formato INI comporta no máximo 999."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        Manifesto& longo = t.Componente.Manifestos().Add();
        PreencherMDFe(longo.MDFe, c.Modal, 3.0);
        c.Encher(longo.MDFe, c.Limite + 1);
        longo.GerarXML();
        // The writer raises an error naming the list, its size and the limit, so a list that is
        // too long is not cut short silently.
        EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { longo.GerarMDFeIni(); }), c.Mensagem);

        // A second manifest filled exactly to the limit must pass. It is read into another
        // component and written again, so losing the last item would make the two texts differ.
        Manifesto& cheio = t.Componente.Manifestos().Add();
        PreencherMDFe(cheio.MDFe, c.Modal, 3.0);
        c.Encher(cheio.MDFe, c.Limite);
        cheio.GerarXML();
        const std::string texto = cheio.GerarMDFeIni();
        ComponenteMDFeTeste leitor;
        ASSERT_TRUE(leitor.Componente.Manifestos().LoadFromIni(texto));
        EXPECT_EQ(leitor.Componente.Manifestos().GerarIni(), texto);
    }
}

TEST_P(MDFeIniListas, TheReaderStopsAtTheCountersLimit) {
    // Unlike the writer, the reader raises nothing here: the text still loads, and the items past
    // the counter are left out, so ten terminals give 9 and a hundred trailers give 99.
    ConferirLeituras({
        {"ten terminals of one digit", "[aquav]\r\nirin=PP1\r\n" + Itens("infTermCarreg", 10, 1, "cTermCarreg"),
         [](const TMDFe& m) { EXPECT_EQ(m.aquav.infTermCarreg.Count(), 9); }},
        {"a hundred trailers of two digits", Itens("reboque", 100, 2, "placa"),
         [](const TMDFe& m) { EXPECT_EQ(m.rodo.veicReboque.Count(), 99); }},
    });
}

TEST_P(MDFeIniListas, DocumentsOfTwoKindsMayNotShareTheirGroupsSections) {
    // A group's section is named by municipality, document position and item, as in peri001001001,
    // with no mark of the document's kind. A CT-e and a transported manifest that are both first
    // in a municipality would therefore claim the same section.
    const struct {
        const char* Caso;
        std::function<void(TinfMunDescargaCollectionItem&)> Preparar;
        std::string Secao;  // "" when the text can be written
    } casos[] = {
        // The filled CT-e has dangerous goods and a unit, the transported manifest a unit.
        {"both with groups", [](TinfMunDescargaCollectionItem&) {}, "peri001001001"},
        {"the second kind alone with groups",
         [](TinfMunDescargaCollectionItem& d) {
             // The unit now belongs to the transported manifest alone, and the text is still
             // refused, because the section name would not tell whose it is.
             d.infCTe[0].peri.Clear();
             d.infCTe[0].infUnidTransp.Clear();
         },
         "infUnidTransp001001001"},
        {"the first kind alone with groups",
         [](TinfMunDescargaCollectionItem& d) { d.infMDFeTransp[0].infUnidTransp.Clear(); }, "peri001001001"},
        {"neither with groups",
         [](TinfMunDescargaCollectionItem& d) {
             // With no groups on either side there is no section to share, so two documents at the
             // same position are allowed.
             d.infCTe[0].peri.Clear();
             d.infCTe[0].infUnidTransp.Clear();
             d.infMDFeTransp[0].infUnidTransp.Clear();
         },
         ""},
        {"groups only where one kind stands",
         [](TinfMunDescargaCollectionItem& d) {
             d.infCTe[0].peri.Clear();
             d.infCTe[0].infUnidTransp.Clear();
             // Inserting a manifest without groups at the front moves the filled one to position
             // 002, where no CT-e stands. Its unit section then has a single possible owner and
             // the text can be written.
             d.infMDFeTransp.Insert(0).chMDFe = "31240312345678000195580010000000991100000038";
         },
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        Manifesto& m = t.Componente.Manifestos().Add();
        // PreencherTudo puts the kinds of document in the same municipality, which this test
        // needs; PreencherListas would keep them apart.
        PreencherTudo(m.MDFe, moRodoviario, 3.0);
        c.Preparar(m.MDFe.infDoc.infMunDescarga[0]);
        m.GerarXML();
        // MensagemDe gives a fixed text when nothing is raised, so one call serves both the
        // refused and the accepted rows.
        const std::string mensagem = MensagemDe<EROZuMDFeException>([&] { m.GerarMDFeIni(); });
        if (c.Secao.empty())
            EXPECT_EQ(mensagem, "(sem exceção)");
        else
            EXPECT_EQ(mensagem, "Documentos de tipos diferentes na posição 001 do município 001 dividiriam a seção " +
                                    c.Secao + "; o formato INI não separa os grupos de cada um.");
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Round trip

TEST_P(MDFeIniListas, EveryModalWithEveryListComesBackWhole) {
    for (TModalMDFe modal : {moRodoviario, moAereo, moAquaviario, moFerroviario}) {
        SCOPED_TRACE(ModalMDFeToStr(modal));
        ComponenteMDFeTeste t;
        Manifesto& m = t.Componente.Manifestos().Add();
        // PreencherListas is needed here instead of PreencherTudo: documents sharing a position
        // would be refused by the writer, and a time of day would be lost, since the format keeps
        // dates alone.
        PreencherListas(m.MDFe, modal);
        m.GerarXML();
        // Filled in before the text is written, so that the checks below can show the protocol
        // going out and not coming back.
        PreencherProtocolo(m.MDFe.procMDFe);
        const IdaEVolta r = EscreverELer(m);

        // The protocol is written only.
        EXPECT_NE(LinhasDaSecao(r.Texto, "procMDFe").find("nProt=931240000000123\r\n"), std::string::npos);
        // The second text still has the key, but with no value, since the reader left the protocol
        // out of the model.
        EXPECT_NE(LinhasDaSecao(r.TextoLido, "procMDFe").find("nProt=\r\n"), std::string::npos);
        // Cuts the text at the protocol section, the one part expected to differ. This relies on
        // the section being the last: whatever followed it would go uncompared.
        const auto semProtocolo = [](const std::string& Texto) { return Texto.substr(0, Texto.find("[procMDFe]")); };
        EXPECT_EQ(semProtocolo(r.TextoLido), semProtocolo(r.Texto));
        // Comparing the texts alone would miss a value that the writer leaves out, as it would be
        // absent from both; the XML reveals it.
        EXPECT_EQ(r.XmlLido, r.Xml);
    }
}

TEST_P(MDFeIniListas, TheFormatsLossesAreTheListedOnes) {
    ComponenteMDFeTeste t;
    Manifesto& m = t.Componente.Manifestos().Add();
    PreencherMDFe(m.MDFe, moRodoviario, 3.0);
    m.MDFe.tot.qCT = 2;
    // The empty state ends the route list on reading, so the added item does not come back.
    m.MDFe.Ide.infPercurso.New().UFPer = "";
    // A zero global value costs the whole contract: its number is empty after reading as well, as
    // checked below.
    m.MDFe.rodo.infANTT.infContratante[0].infContrato.vContratoGlobal = 0;
    m.GerarXML();
    const IdaEVolta r = EscreverELer(m);
    // EscreverELer hands back texts, not the model, so the written text is read once more to look
    // at single fields.
    ComponenteMDFeTeste leitor;
    ASSERT_TRUE(leitor.Componente.Manifestos().LoadFromIni(r.Texto));
    const TMDFe& lido = leitor.Componente.Manifestos().Items(0).MDFe;

    EXPECT_EQ(lido.Ide.dhEmi, EncodeDate(2024, 3, 9));  // written without its time
    EXPECT_EQ(lido.tot.qCT, 0);
    EXPECT_EQ(lido.Ide.infPercurso.Count(), 0);
    EXPECT_EQ(lido.rodo.infANTT.infContratante[0].infContrato.NroContrato, "");
    EXPECT_EQ(lido.procMDFe.nProt, "");

    // Without RNTRC, CIOT or contractor the road lists stay out.
    m.MDFe.rodo.infANTT.RNTRC.clear();
    // All three have to go, because any one of RNTRC, CIOT or contractor would be enough to keep
    // the road lists.
    m.MDFe.rodo.infANTT.infCIOT.Clear();
    m.MDFe.rodo.infANTT.infContratante.Clear();
    const IdaEVolta semANTT = EscreverELer(m);
    ComponenteMDFeTeste outro;
    ASSERT_TRUE(outro.Componente.Manifestos().LoadFromIni(semANTT.Texto));
    // Payments and vouchers depend on the same condition, so both lists must be empty in the
    // manifest read back.
    EXPECT_EQ(outro.Componente.Manifestos().Items(0).MDFe.rodo.infANTT.infPag.Count(), 0);
    EXPECT_EQ(outro.Componente.Manifestos().Items(0).MDFe.rodo.infANTT.valePed.disp.Count(), 0);
}

}  // namespace

}  // namespace rozu_mdfe_manifestos_ini_listas_test
