// The ICMS group of an item: the inner group by regime and situation, its fields by layout version, the shared
// blocks and when they are written, the percentages' decimals and the forced retained-tax fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NFeWFixture.h"
#include "NFeWFixtureImpostos.h"
#include "NFeWFixtureItens.h"
#include "fiscal/nfe/pcnNFeW.h"

namespace pcn_nfe_w_icms_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// The base of every row: ICMS00 of the item of NovoItem.
const std::string Base00 = "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>21.00</vBC>";
// The retained-tax block with all amounts at zero, as a 4.00 document writes it. pMVAST is not in
// it, because at zero that field is left out. A row of a layout below 3.10 can't use it, since the
// rate there has two decimals; the ICMS70 row at 3.00 therefore spells its block out.
const std::string ST0 = "<modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST>";

// One row of a table: what to change in the standard item and what the writer must then produce.
// The fields are filled by position, so their order has to match the rows.
struct Caso {
    const char* nome;
    double versao;
    // Runs on the finished standard item, so a row names just its differences. It gets the whole
    // document as well as the item's ICMS, because some results depend on the issuer's regime or
    // the environment.
    std::function<void(TNFe&, TICMS&)> mudar;
    // Without the outer ICMS element, which Verificar puts around it together with the rest of the
    // item's taxes.
    std::string esperado;  // the inner group of ICMS
    // Searched for as a part of the alert, so a row can give the ID, tag and message and leave out
    // the text around them.
    std::string alerta;    // a text of the one expected alert; empty for none
};

// One item of the row's layout version; the writer's options and the document changed by the row.
void Escrever(const Caso& c, std::string& Icms, std::string& AlertasEscritos, TForcarGeracaoTag Forcar = fgtNunca) {
    TNFe doc;
    // The version goes in before the item is made and the row's change runs, so the change has the
    // last word on any field.
    PreencherNFe(doc, c.versao);
    TDetCollectionItem& item = NovoItem(doc);
    // The change is made before the writer is built on the document, so it counts whether the
    // writer reads a value at once or while generating.
    c.mudar(doc, item.Imposto.ICMS);
    TNFeW W(doc);
    // Set before the generation below, which is where the option takes effect. With the default
    // argument, fgtNunca, no zero field is forced out.
    W.Opcoes.ForcarGerarTagRejeicao938 = Forcar;
    // The item's taxes: the ICMS group of a situation without a group of its own holds a group named ICMS too.
    Icms = Elemento(GerarVerificado(W), "imposto");
    // Read after the generation, since the alerts are collected while the fields are being
    // written.
    AlertasEscritos = Alertas(W);
}

// Compares the complete imposto element as text, so an extra, missing or reordered tag fails the
// row. The 5.25 of vTotTrib comes from the fixture's item, and the zeroed contributions depend on
// the version, hence the call with c.versao.
void Verificar(const Caso& c, TForcarGeracaoTag Forcar = fgtNunca) {
    SCOPED_TRACE(c.nome);
    std::string icms, alertas;
    Escrever(c, icms, alertas, Forcar);
    EXPECT_EQ(icms, "<imposto><vTotTrib>5.25</vTotTrib><ICMS>" + c.esperado + "</ICMS>" +
                        ContribuicoesZeradas(c.versao) + "</imposto>");
    // A row without an expected text demands silence: an unexpected alert fails it even when the
    // XML is right.
    if (c.alerta.empty()) {
        EXPECT_EQ(alertas, "");
    } else {
        // Each alert ends in a line break, so one break means one alert. The text is then looked
        // up inside it; both checks print the alerts on failure.
        EXPECT_EQ(Contar(alertas, "\n"), 1) << alertas;
        EXPECT_NE(alertas.find(c.alerta), std::string::npos) << alertas;
    }
}

}  // namespace

// Rows start from CST 00 with base 21.00, rate 12 and tax 2.52 (21.00 x 12%). The writer copies
// amounts and does not recompute them: the rows that set pICMS to 18 still expect 2.52, not 3.78.
// Values a row leaves alone stay in the item, so a tag absent from the expected text often shows
// that the group ignores a value that is set.
TEST(NFeWICMS, GroupByRegimeSituationAndLayoutVersion) {
    const Caso casos[] = {
        {"regime 2 writes the CST group, not ICMSSN", 4.0,
         [](TNFe& n, TICMS& i) {
             // The CSOSN is filled in as well, to show that the regime picks the group and not the
             // presence of a CSOSN.
             n.Emit.CRT = crtSimplesExcessoReceita;
             i.CSOSN = csosn101;
         },
         "<ICMS00>" + Base00 + "<pICMS>12.0000</pICMS><vICMS>2.52</vICMS></ICMS00>", ""},
        {"Simples Nacional writes the CSOSN group", 4.0,
         [](TNFe& n, TICMS& i) {
             n.Emit.CRT = crtSimplesNacional;
             i.CSOSN = csosn101;
             // The credit matches the item's base: 21.00 x 2.5% = 0.525, written as 0.53.
             i.pCredSN = 2.5;
             i.vCredICMSSN = 0.53;
         },
         "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.5000</pCredSN><vCredICMSSN>0.53</vCredICMSSN>"
         "</ICMSSN101>",
         ""},
        {"repasse of CST 60 at 3.10: named ICMS60, fields of ICMSST", 3.1,
         [](TNFe&, TICMS& i) {
             // cstRep60 is a separate value from cst60, though both write 60 in CST. The vBCSTDest
             // and vICMSSTDest fields in the result tell this group from the ordinary ICMS60.
             i.CST = cstRep60;
             i.vBCSTRet = 10;
             i.vICMSSTRet = 1.8;
             i.vBCSTDest = 10;
             i.vICMSSTDest = 1.2;
         },
         "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.80</vICMSSTRet>"
         "<vBCSTDest>10.00</vBCSTDest><vICMSSTDest>1.20</vICMSSTDest></ICMS60>",
         ""},
        {"repasse of CST 60 at 4.00", 4.0,
         [](TNFe&, TICMS& i) {
             // The same values as in the row before, so the version alone changes the group's name
             // from ICMS60 to ICMSST.
             i.CST = cstRep60;
             i.vBCSTRet = 10;
             i.vICMSSTRet = 1.8;
             i.vBCSTDest = 10;
             i.vICMSSTDest = 1.2;
         },
         "<ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.80</vICMSSTRet>"
         "<vBCSTDest>10.00</vBCSTDest><vICMSSTDest>1.20</vICMSSTDest></ICMSST>",
         ""},
        {"ICMSST writes its FCP and effective amounts below 4.00 too", 3.1,
         [](TNFe&, TICMS& i) {
             i.CST = cstRep41;
             // The two blocks behave differently. The FCP amount goes out alone, without its base
             // or rate, while one effective amount brings its three zero companions along.
             i.vFCPSTRet = 0.4;
             i.vICMSEfet = 3;
         },
         "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
         "<vFCPSTRet>0.40</vFCPSTRet><vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest>"
         "<pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet>"
         "<vICMSEfet>3.00</vICMSEfet></ICMSST>",
         ""},
        {"ICMS00 at 4.00 without FCP", 4.0, [](TNFe&, TICMS&) {},
         "<ICMS00>" + Base00 + "<pICMS>12.0000</pICMS><vICMS>2.52</vICMS></ICMS00>", ""},
        {"ICMS00 at 4.00 with the FCP amount only", 4.0, [](TNFe&, TICMS& i) { i.vFCP = 0.42; },
         "<ICMS00>" + Base00 + "<pICMS>12.0000</pICMS><vICMS>2.52</vICMS><pFCP>0.0000</pFCP><vFCP>0.42</vFCP></ICMS00>",
         ""},
        {"ICMS00 at 3.10 keeps the FCP out", 3.1, [](TNFe&, TICMS& i) { i.vFCP = 0.42; },
         "<ICMS00>" + Base00 + "<pICMS>12.0000</pICMS><vICMS>2.52</vICMS></ICMS00>", ""},
        {"pICMS 18 at 3.10 has four decimals", 3.1, [](TNFe&, TICMS& i) { i.pICMS = 18; },
         "<ICMS00>" + Base00 + "<pICMS>18.0000</pICMS><vICMS>2.52</vICMS></ICMS00>", ""},
        {"pICMS 18 at 2.00 has two", 2.0, [](TNFe&, TICMS& i) { i.pICMS = 18; },
         "<ICMS00>" + Base00 + "<pICMS>18.00</pICMS><vICMS>2.52</vICMS></ICMS00>", ""},
        {"partition from CST 10 without reduction", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cstPart10;
             // Set so that its absence can be seen: the partition group has no FCP field even at
             // 4.00.
             i.vFCP = 1;
             i.pBCOp = 100;
             i.UFST = "MG";
         },
         "<ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>21.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMS>2.52</vICMS>" +
             ST0 + "<pBCOp>100.0000</pBCOp><UFST>MG</UFST></ICMSPart>",
         ""},
        {"partition from CST 10: the reduction with two decimals", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cstPart10;
             // The reduction gets two decimals while the other percentages of the same group get
             // four, so a common format for all of them would break this row.
             i.pRedBC = 10;
             i.pBCOp = 100;
             i.UFST = "MG";
         },
         "<ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>21.00</vBC><pRedBC>10.00</pRedBC>"
         "<pICMS>12.0000</pICMS><vICMS>2.52</vICMS>" +
             ST0 + "<pBCOp>100.0000</pBCOp><UFST>MG</UFST></ICMSPart>",
         ""},
        {"partition with the state only writes both fields", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cstPart90;
             // Either value is enough to open the pair: with the state alone, pBCOp goes out as
             // 0.0000. The zero retained-tax block is absent here, while CST 10 writes it.
             i.UFST = "SP";
         },
         "<ICMSPart><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>21.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMS>2.52</vICMS><pBCOp>0.0000</pBCOp><UFST>SP</UFST></ICMSPart>",
         ""},
        {"partition with the percentage only: the empty state alerts", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cstPart90;
             // The rate stays at 12, yet modBC, vBC, pICMS and vICMS all disappear: a rate alone
             // does not open the group's own-tax block.
             i.vBC = i.vICMS = 0;
             i.pBCOp = 50;
         },
         "<ICMSPart><orig>0</orig><CST>90</CST><pBCOp>50.0000</pBCOp><UFST/></ICMSPart>",
         "ID:N24/UFST(UF para qual é devido o ICMS ST) - Nenhum valor informado."},
        {"ICMS10 never writes the partition", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst10;
             // Both partition values are filled in and still ignored, because the partition
             // belongs to cstPart10 and not to cst10, though both write 10 in CST.
             i.pBCOp = 50;
             i.UFST = "SP";
         },
         "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>21.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMS>2.52</vICMS>" +
             ST0 + "</ICMS10>",
         ""},
        {"ICMS90 never writes the partition", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst90;
             // The counterpart for CST 90: cstPart90 would write these two values, cst90 does not.
             i.pBCOp = 50;
             i.UFST = "SP";
         },
         "<ICMS90><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>21.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMS>2.52</vICMS></ICMS90>",
         ""},
        {"ICMS90 with nothing of its own at 4.00 writes only the blocks set", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst90;
             i.vBC = i.vICMS = 0;
             // Here the FCP amount goes out without pFCP, whereas ICMS00 writes the rate as 0.0000
             // beside the same amount.
             i.vFCP = 0.42;
             i.vICMSSTDeson = 1;
             i.motDesICMSST = mdiOutros;
         },
         "<ICMS90><orig>0</orig><CST>90</CST><vFCP>0.42</vFCP><vICMSSTDeson>1.00</vICMSSTDeson>"
         "<motDesICMSST>9</motDesICMSST></ICMS90>",
         ""},
        {"pMVAST 40 in ICMS90 has two decimals", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst90;
             // The margin has two decimals next to a pICMSST with four. Once the retained-tax
             // block is opened, its mode, rate and tax are written even at zero.
             i.pMVAST = 40;
             i.vBCST = 26.46;
         },
         "<ICMS90><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>21.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMS>2.52</vICMS><modBCST>0</modBCST><pMVAST>40.00</pMVAST><vBCST>26.46</vBCST>"
         "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMS90>",
         ""},
        {"ICMS40 at 2.00 without tax writes nothing after CST", 2.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst40;
             // The standard item has a tax of 2.52, so it must be cleared. At 2.00 the tax decides
             // whether vICMS and motDesICMS appear, as the next row shows with the tax left in
             // place.
             i.vICMS = 0;
         },
         "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>", ""},
        {"ICMS41 at 2.00 with tax: the tax and its reason", 2.0, [](TNFe&, TICMS& i) { i.CST = cst41; },
         "<ICMS40><orig>0</orig><CST>41</CST><vICMS>2.52</vICMS><motDesICMS>1</motDesICMS></ICMS40>", ""},
        {"ICMS50 at 3.10 without relief writes nothing after CST", 3.1, [](TNFe&, TICMS& i) { i.CST = cst50; },
         "<ICMS40><orig>0</orig><CST>50</CST></ICMS40>", ""},
        {"ICMS40 at 3.10 with relief", 3.1,
         [](TNFe&, TICMS& i) {
             i.CST = cst40;
             // At 3.10 the relief amount takes over that role: the 2.52 still in vICMS is not
             // written, and the reason follows vICMSDeson.
             i.vICMSDeson = 1;
             i.motDesICMS = mdiOlimpiadaRio2016;
         },
         "<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>1.00</vICMSDeson><motDesICMS>16</motDesICMS></ICMS40>", ""},
        {"ICMS51 without a base mode leaves modBC out", 4.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst51;
             // The same missing mode is handled in two ways: ICMS51 drops the tag without an
             // alert, while ICMS00 in the next row writes it empty and alerts.
             i.modBC = dbiNenhum;
         },
         "<ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>21.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>2.52</vICMS></ICMS51>",
         ""},
        {"ICMS00 without a base mode writes it empty", 4.0, [](TNFe&, TICMS& i) { i.modBC = dbiNenhum; },
         "<ICMS00><orig>0</orig><CST>00</CST><modBC/><vBC>21.00</vBC><pICMS>12.0000</pICMS><vICMS>2.52</vICMS>"
         "</ICMS00>",
         "ID:N13/modBC(Modalidade de determinação da BC do ICMS) - Nenhum valor informado."},
        {"ICMS60 at 4.00 all zero", 4.0, [](TNFe&, TICMS& i) { i.CST = cst60; },
         "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", ""},
        {"ICMS70 with stored version 3.00 writes the relief", 3.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst70;
             // Together with the ICMS20 row below, this fixes a difference between groups: at
             // 3.00, the same relief and reason are written in ICMS70 and left out of ICMS20.
             // Percentages still have two decimals at this version.
             i.vICMSDeson = 1;
             i.motDesICMS = mdiOutros;
         },
         "<ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>0.00</pRedBC><vBC>21.00</vBC>"
         "<pICMS>12.00</pICMS><vICMS>2.52</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.00</pICMSST>"
         "<vICMSST>0.00</vICMSST><vICMSDeson>1.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS70>",
         ""},
        {"ICMS20 needs 3.10 for the relief", 3.0,
         [](TNFe&, TICMS& i) {
             i.CST = cst20;
             i.vICMSDeson = 1;
             i.motDesICMS = mdiOutros;
         },
         "<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>0.00</pRedBC><vBC>21.00</vBC>"
         "<pICMS>12.00</pICMS><vICMS>2.52</vICMS></ICMS20>",
         ""},
        {"ICMSSN900 without a credit rate has no credit", 4.0,
         [](TNFe& n, TICMS& i) {
             n.Emit.CRT = crtSimplesNacional;
             i.CSOSN = csosn900;
             // pCredSN is left at zero, and in ICMSSN900 the rate decides: the amount of 1 is
             // dropped with it. ICMSSN101 in the next row writes both fields even at zero.
             i.vCredICMSSN = 1;
         },
         "<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><modBC>3</modBC><vBC>21.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMS>2.52</vICMS></ICMSSN900>",
         ""},
        {"ICMSSN101 always writes its credit", 4.0,
         [](TNFe& n, TICMS& i) {
             n.Emit.CRT = crtSimplesNacional;
             i.CSOSN = csosn101;
         },
         "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>0.0000</pCredSN><vCredICMSSN>0.00</vCredICMSSN>"
         "</ICMSSN101>",
         ""},
        {"ICMSSN102 for CSOSN 300", 4.0,
         [](TNFe& n, TICMS& i) {
             n.Emit.CRT = crtSimplesNacional;
             // The group's name is shared, but the CSOSN inside keeps the item's own code, 300.
             i.CSOSN = csosn300;
         },
         "<ICMSSN102><orig>0</orig><CSOSN>300</CSOSN></ICMSSN102>", ""},
        {"a CST without a group of its own", 4.0, [](TNFe&, TICMS& i) { i.CST = cst45; },
         "<ICMS><orig>0</orig><CST>45</CST></ICMS>", ""},
        {"Simples Nacional without a CSOSN", 4.0,
         [](TNFe& n, TICMS& i) {
             n.Emit.CRT = crtSimplesNacional;
             // The group falls back to the bare name ICMSSN, and the empty CSOSN is written and
             // alerted rather than skipped.
             i.CSOSN = csosnVazio;
         },
         "<ICMSSN><orig>0</orig><CSOSN/></ICMSSN>",
         "ID:N12a/CSOSN(Código de Situação da Operação – Simples Nacional) - Nenhum valor informado."},
    };
    // Run with the default fgtNunca, so a zero retained-tax field in these rows comes from its
    // group's own rules and not from the option.
    for (const Caso& c : casos) Verificar(c);
}

// The retained-tax fields that the option forces, by the document's environment.
TEST(NFeWICMS, ForcedRetainedTaxFieldsByEnvironment) {
    // Four fields are forced at zero. The retained FCP and the effective amounts are not among
    // them and stay out.
    const std::string forcado =
        "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
        "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60>";
    const std::string livre = "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>";
    struct Linha {
        TForcarGeracaoTag opcao;
        TpcnTipoAmbiente ambiente;
        std::string esperado;
    };
    // Each of the two environment-bound options is tried in its own environment and in the other
    // one, so swapping the two would fail. For example, fgtSomenteProducao with taHomologacao must
    // give the bare group.
    const Linha linhas[] = {
        {fgtSomenteHomologacao, taHomologacao, forcado},
        {fgtSomenteHomologacao, taProducao, livre},
        {fgtSomenteProducao, taProducao, forcado},
        {fgtSomenteProducao, taHomologacao, livre},
        {fgtSempre, taHomologacao, forcado},
        {fgtNunca, taProducao, livre},
    };
    for (const Linha& l : linhas) {
        // The lambda holds a reference to the loop's row, which is fine because the case is built
        // and used within the same pass.
        const Caso c{"ICMS60 at 4.00 all zero", 4.0,
                     [&](TNFe& n, TICMS& i) {
                         n.Ide.tpAmb = l.ambiente;
                         i.CST = cst60;
                     },
                     l.esperado, ""};
        // The case name is the same for all rows, so the option and environment numbers are what
        // identify a failing one.
        SCOPED_TRACE(std::to_string(l.opcao) + " " + std::to_string(l.ambiente));
        Verificar(c, l.opcao);
    }
    // In the repasse groups the rate and the substitute's tax are forced; the others always go out.
    const Caso repasse{"ICMSST forced", 4.0,
                       [](TNFe& n, TICMS& i) {
                           // The environment must match the option passed below; with taProducao,
                           // fgtSomenteHomologacao would force nothing.
                           n.Ide.tpAmb = taHomologacao;
                           i.CST = cstRep41;
                       },
                       "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
                       "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet>"
                       "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST>",
                       ""};
    Verificar(repasse, fgtSomenteHomologacao);
}

// The same tag carries the item ID of its group: a value too long shows it in its alert.
TEST(NFeWICMS, FieldIdsOfTheGroup) {
    // Sixteen digits before the decimal point, too long for amounts and for the percentage pST
    // alike, so one value serves all rows.
    const double Enorme = 1e15;
    struct Linha {
        const char* nome;
        std::function<void(TNFe&, TICMS&)> mudar;
        const char* id;
    };
    // Sets the regime together with the CSOSN, since without crtSimplesNacional the writer would
    // choose a group by CST and the row would test the wrong ID.
    const auto sn = [](TNFe& n, TICMS& i, TpcnCSOSNIcms CSOSN) {
        n.Emit.CRT = crtSimplesNacional;
        i.CSOSN = CSOSN;
    };
    // The IDs differ by group for one tag: vBCFCPSTRet is N23a in ICMS60 but N27a in ICMSST and
    // ICMSSN500, and vICMSDeson is N13a in ICMS40 but N27a in ICMS20. A text that stops at the
    // opening bracket checks the ID and the full tag name and leaves the description open.
    const Linha linhas[] = {
        {"vBCFCPSTRet of ICMS60",
         [&](TNFe&, TICMS& i) {
             i.CST = cst60;
             i.vBCFCPSTRet = Enorme;
         },
         "ID:N23a/vBCFCPSTRet(Valor da Base de Cálculo do FCP por Substituição Tributária)"},
        {"vFCPSTRet of ICMS60",
         [&](TNFe&, TICMS& i) {
             i.CST = cst60;
             i.vFCPSTRet = Enorme;
         },
         "ID:N27d/vFCPSTRet("},
        {"pST of ICMS60",
         [&](TNFe&, TICMS& i) {
             i.CST = cst60;
             i.pST = Enorme;
         },
         "ID:N26a/pST("},
        {"vBCFCPSTRet of ICMSST",
         [&](TNFe&, TICMS& i) {
             // The repasse value is needed to reach ICMSST at 4.00; cst60 would give the ICMS60
             // IDs of the rows above.
             i.CST = cstRep60;
             i.vBCFCPSTRet = Enorme;
         },
         "ID:N27a/vBCFCPSTRet(Valor da Base de Cálculo do FCP)"},
        {"vFCPSTRet of ICMSST",
         [&](TNFe&, TICMS& i) {
             i.CST = cstRep60;
             i.vFCPSTRet = Enorme;
         },
         "ID:N27c/vFCPSTRet(Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP))"},
        {"vBCSTRet of ICMSST",
         [&](TNFe&, TICMS& i) {
             i.CST = cstRep41;
             i.vBCSTRet = Enorme;
         },
         "ID:N26/vBCSTRet(BC do ICMS ST retido)"},
        {"pST of ICMSSN500",
         [&](TNFe& n, TICMS& i) {
             sn(n, i, csosn500);
             i.pST = Enorme;
         },
         "ID:N26.1/pST(Alíquota suportada pelo Consumidor Final)"},
        {"vBCFCPSTRet of ICMSSN500",
         [&](TNFe& n, TICMS& i) {
             sn(n, i, csosn500);
             i.vBCFCPSTRet = Enorme;
         },
         "ID:N27a/vBCFCPSTRet("},
        {"vICMSDeson of ICMS40",
         [&](TNFe&, TICMS& i) {
             i.CST = cst40;
             i.vICMSDeson = Enorme;
         },
         "ID:N13a/vICMSDeson(Valor do ICMS Desoneração)"},
        {"vICMSDeson of ICMS20",
         [&](TNFe&, TICMS& i) {
             i.CST = cst20;
             i.vICMSDeson = Enorme;
         },
         "ID:N27a/vICMSDeson("},
        {"vFCPEfet of ICMS51",
         [&](TNFe&, TICMS& i) {
             i.CST = cst51;
             i.vFCPEfet = Enorme;
         },
         "ID:N17f/vFCPEfet("},
        {"vCredICMSSN of ICMSSN201",
         [&](TNFe& n, TICMS& i) {
             sn(n, i, csosn201);
             // The rate stays at zero and the alert still comes, so ICMSSN201 writes its credit
             // without needing a rate, unlike ICMSSN900.
             i.vCredICMSSN = Enorme;
         },
         "ID:N30/vCredICMSSN("},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        std::string icms, alertas;
        // The expected texts stay empty because Escrever does not read them; this test looks at
        // the alerts and not at the XML.
        Escrever({l.nome, 4.0, l.mudar, "", ""}, icms, alertas);
        // Exactly one alert also shows that the oversized value disturbs no other field of the
        // document.
        EXPECT_EQ(Contar(alertas, "\n"), 1) << alertas;
        EXPECT_NE(alertas.find(l.id), std::string::npos) << alertas;
        // Confirms that the alert is about length. The ID alone would also match an alert for an
        // empty value of the same field.
        EXPECT_NE(alertas.find("Tamanho maior que o máximo permitido"), std::string::npos) << alertas;
    }
}

}  // namespace pcn_nfe_w_icms_test
