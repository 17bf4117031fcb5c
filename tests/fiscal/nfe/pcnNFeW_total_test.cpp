/*
 * Checks the total group that TNFeW writes: which ICMSTot elements each layout version holds and
 * in what order, how amounts are formatted, and when ISSQNtot and retTrib join them. Each test
 * fills a TNFe through the shared fixture, adjusts its totals where needed, generates the XML with
 * GerarVerificado and compares a group's text or its element names. The alerts are read after the
 * generation. The tables build a new document and writer for each row, so no amount or alert
 * carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "NFeWFixture.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DateTime.h"

namespace pcn_nfe_w_total_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// The names of the elements opened inside a group's text, in order, the group's own first.
std::vector<std::string> Tags(const std::string& Grupo) {
    std::vector<std::string> tags;
    // A closing tag does not match, because the slash after its "<" is not a letter. A name
    // containing a digit is skipped too, so this suits groups such as ICMSTot whose names are
    // letters only.
    static const std::regex abertura("<([A-Za-z]+)[ />]");
    for (std::sregex_iterator it(Grupo.begin(), Grupo.end(), abertura), fim; it != fim; ++it) tags.push_back((*it)[1]);
    return tags;
}

// The ICMSTot elements expected of a 2.00 document even when their amounts are zero. The lists for
// the other versions are built from this one by insertion.
const std::vector<std::string> Quatorze = {"vBC",   "vICMS", "vBCST", "vST",  "vProd",   "vFrete", "vSeg",
                                           "vDesc", "vII",   "vIPI",  "vPIS", "vCOFINS", "vOutro", "vNF"};

// Returns Base with each tag of Depois placed right after the element named beside it, or in front
// when that name is empty. Pairs apply in order, so one may name a tag that an earlier pair put
// in: {vST, vFCPST} then {vFCPST, vFCPSTRet} gives vST, vFCPST, vFCPSTRet. A non-empty name must
// already be in the list, since the tag goes one past the place found.
std::vector<std::string> Com(std::vector<std::string> Base,
                             const std::vector<std::pair<std::string, std::string>>& Depois) {
    for (const auto& [depoisDe, tag] : Depois) {
        auto pos = depoisDe.empty() ? Base.begin() : std::find(Base.begin(), Base.end(), depoisDe) + 1;
        Base.insert(pos, tag);
    }
    return Base;
}

}  // namespace

// Each row sets some amounts and gives the elements ICMSTot must hold, in order.
TEST(NFeWTotal, ICMSTotElementsByLayoutVersion) {
    struct Caso {
        const char* nome;
        double versao;
        std::function<void(TICMSTot&)> mudar;
        std::vector<std::string> tags;
    };
    // One insertion takes the fourteen elements to fifteen at 3.10, and four more make nineteen at
    // 4.00.
    const std::vector<std::string> v310 = Com(Quatorze, {{"vICMS", "vICMSDeson"}});
    const std::vector<std::string> v400 =
        Com(v310, {{"vICMSDeson", "vFCP"}, {"vST", "vFCPST"}, {"vFCPST", "vFCPSTRet"}, {"vIPI", "vIPIDevol"}});
    // Sets just the amounts whose presence depends on the version or on being nonzero. The
    // fourteen basic ones stay at zero and are expected all the same.
    const auto tudo = [](TICMSTot& t) {
        t.vICMSDeson = t.vFCPUFDest = t.vICMSUFDest = t.vICMSUFRemet = t.vFCP = t.vFCPST = t.vFCPSTRet = 1;
        t.vIPIDevol = t.vTotTrib = 1;
    };
    // The 3.00 row builds on the 2.00 list, so vICMSDeson first appears at 3.10. The
    // destination-state amounts and vTotTrib are expected only where a row sets them, while vFCP,
    // vFCPST, vFCPSTRet and vIPIDevol are expected at 4.00 even at zero.
    const Caso casos[] = {
        {"2.00 zeros", 2.0, [](TICMSTot&) {}, Quatorze},
        {"2.00 every amount: the later ones stay out but vTotTrib", 2.0, tudo, Com(Quatorze, {{"vNF", "vTotTrib"}})},
        {"3.00 with vTotTrib", 3.0, [](TICMSTot& t) { t.vTotTrib = 5; }, Com(Quatorze, {{"vNF", "vTotTrib"}})},
        {"3.10 zeros", 3.1, [](TICMSTot&) {}, v310},
        {"3.10 destination-state amounts", 3.1, [](TICMSTot& t) { t.vFCPUFDest = t.vICMSUFDest = t.vICMSUFRemet = 2; },
         Com(v310, {{"vICMSDeson", "vFCPUFDest"}, {"vFCPUFDest", "vICMSUFDest"}, {"vICMSUFDest", "vICMSUFRemet"}})},
        {"4.00 zeros", 4.0, [](TICMSTot&) {}, v400},
        {"4.00 every amount", 4.0, tudo,
         Com(v400, {{"vICMSDeson", "vFCPUFDest"},
                    {"vFCPUFDest", "vICMSUFDest"},
                    {"vICMSUFDest", "vICMSUFRemet"},
                    {"vNF", "vTotTrib"}})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        c.mudar(doc.Total.ICMSTot);
        TNFeW W(doc);
        const std::string grupo = Elemento(GerarVerificado(W), "ICMSTot");
        std::vector<std::string> esperado = c.tags;
        // Tags gives the group's own name first, so the expected list needs it as well.
        esperado.insert(esperado.begin(), "ICMSTot");
        EXPECT_EQ(Tags(grupo), esperado) << grupo;
        EXPECT_EQ(Alertas(W), "");
    }
}

// Comparing the whole total element also shows that zeros bring in neither ISSQNtot, retTrib,
// vTotTrib nor the destination-state amounts.
TEST(NFeWTotal, AllZerosGiveEveryElementAsZeroWithoutAlert) {
    TNFe doc;
    PreencherNFe(doc);
    TNFeW W(doc);
    const std::string xml = GerarVerificado(W);
    EXPECT_EQ(Elemento(xml, "total"),
              "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
              "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
              "<vProd>0.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII>"
              "<vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
              "<vOutro>0.00</vOutro><vNF>0.00</vNF></ICMSTot></total>");
    EXPECT_EQ(Alertas(W), "");
}

// The totals are the model's: nothing is summed, a third decimal is rounded half away from zero, and an amount
// of 14 integer digits no longer fits.
TEST(NFeWTotal, AmountsAreCopiedNotComputed) {
    TNFe doc;
    PreencherNFe(doc, 2.0);
    doc.Total.ICMSTot.vProd = 100;
    // 0.125 is exact in binary, so this is a true tie and the expected 0.13 depends on the
    // rounding rule alone.
    doc.Total.ICMSTot.vFrete = 0.125;
    // Far from the 100.13 that the other amounts add up to, yet the only alert is about its
    // length, and the value is still written in full.
    doc.Total.ICMSTot.vNF = 12345678901234;
    TNFeW W(doc);
    const std::string grupo = Elemento(GerarVerificado(W), "ICMSTot");
    EXPECT_NE(grupo.find("<vProd>100.00</vProd><vFrete>0.13</vFrete>"), std::string::npos) << grupo;
    EXPECT_NE(grupo.find("<vNF>12345678901234.00</vNF>"), std::string::npos) << grupo;
    EXPECT_EQ(Alertas(W),
              "TAG:<total><ICMSTot> ID:W16/vNF(Valor Total do DF-e) - Tamanho maior que o máximo "
              "permitido [12345678901234].\n");
}

// Positive vServ, vISS or vPIS is enough to bring in ISSQNtot; vDeducao, vISSRet and dCompet are
// not. Inside the group zero amounts are left out, unlike in ICMSTot.
TEST(NFeWTotal, ServiceAndWithheldTotals) {
    struct Caso {
        const char* nome;
        double versao;
        std::function<void(TTotal&)> mudar;
        std::string ISSQNtot;  // the group as written, empty when absent
        std::string retTrib;
        std::string alertas;
    };
    // Expected when the group is written at 4.00 without a date: dCompet is then an empty element
    // with this alert, not an omitted one.
    const std::string semData =
        "TAG:<total><ISSQNtot> ID:W22a/dCompet(Data da Prestação do Serviço) - Nenhum valor informado.\n";
    const Caso casos[] = {
        {"deduction and retention alone", 4.0,
         [](TTotal& t) {
             t.ISSQNtot.vDeducao = 10;
             t.ISSQNtot.vISSRet = 2;
             t.ISSQNtot.dCompet = EncodeDate(2024, 3, 4);
         },
         "", "", ""},
        {"services of 100 at 4.00", 4.0,
         [](TTotal& t) {
             // RTISSNenhum gives no cRegTrib element, and the unset date gives the empty dCompet
             // and its alert.
             t.ISSQNtot.vServ = 100;
             t.ISSQNtot.cRegTrib = RTISSNenhum;
         },
         "<ISSQNtot><vServ>100.00</vServ><dCompet/></ISSQNtot>", "", semData},
        {"special regime MEEPP", 3.1,
         [](TTotal& t) {
             t.ISSQNtot.vISS = 5;
             t.ISSQNtot.dCompet = EncodeDate(2024, 3, 4);
             t.ISSQNtot.cRegTrib = RTISSMEEPP;
         },
         "<ISSQNtot><vISS>5.00</vISS><dCompet>2024-03-04</dCompet><cRegTrib>6</cRegTrib></ISSQNtot>", "", ""},
        {"2.00: no date, deductions or regime", 2.0,
         [](TTotal& t) {
             // The deduction and the regime are set here but must not be written at 2.00, and the
             // missing date raises no alert in that version.
             t.ISSQNtot.vPIS = 1;
             t.ISSQNtot.vDeducao = 10;
             t.ISSQNtot.cRegTrib = RTISSMEEPP;
         },
         "<ISSQNtot><vPIS>1.00</vPIS></ISSQNtot>", "", ""},
        {"retTrib with only vIRRF", 4.0, [](TTotal& t) { t.retTrib.vIRRF = 10; }, "",
         "<retTrib><vIRRF>10.00</vIRRF></retTrib>", ""},
        {"negative amounts call neither group", 4.0,
         [](TTotal& t) {
             // A group is called by amounts above zero, so -1 in each of these fields leaves both
             // groups out.
             t.ISSQNtot.vServ = t.ISSQNtot.vBC = t.ISSQNtot.vISS = t.ISSQNtot.vPIS = t.ISSQNtot.vCOFINS = -1;
             t.retTrib.vRetPIS = t.retTrib.vRetCOFINS = t.retTrib.vRetCSLL = t.retTrib.vBCIRRF = -1;
             t.retTrib.vIRRF = t.retTrib.vBCRetPrev = t.retTrib.vRetPrev = -1;
         },
         "", "", ""},
        {"negative amounts of written groups are written", 4.0,
         [](TTotal& t) {
             // vServ opens ISSQNtot and vRetPIS opens retTrib. Once a group is open its other
             // amounts need only differ from zero, so -5, -1 and -2 are written with their sign.
             t.ISSQNtot.vServ = 50;
             t.ISSQNtot.vBC = -5;
             t.ISSQNtot.dCompet = EncodeDate(2024, 3, 4);
             t.ISSQNtot.vDeducao = -1;
             t.ISSQNtot.cRegTrib = RTISSNenhum;
             t.retTrib.vRetPIS = 1;
             t.retTrib.vRetPrev = -2;
         },
         "<ISSQNtot><vServ>50.00</vServ><vBC>-5.00</vBC><dCompet>2024-03-04</dCompet><vDeducao>-1.00</vDeducao>"
         "</ISSQNtot>",
         "<retTrib><vRetPIS>1.00</vRetPIS><vRetPrev>-2.00</vRetPrev></retTrib>", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        c.mudar(doc.Total);
        TNFeW W(doc);
        const std::string total = Elemento(GerarVerificado(W), "total");
        // An empty expected text stands for an absent group, for which Elemento must give an empty
        // string.
        EXPECT_EQ(Elemento(total, "ISSQNtot"), c.ISSQNtot) << total;
        EXPECT_EQ(Elemento(total, "retTrib"), c.retTrib) << total;
        // The groups follow ICMSTot in this order.
        EXPECT_NE(total.find("</ICMSTot>" + c.ISSQNtot + c.retTrib + "</total>"), std::string::npos) << total;
        EXPECT_EQ(Alertas(W), c.alertas);
    }
}

}  // namespace pcn_nfe_w_total_test
