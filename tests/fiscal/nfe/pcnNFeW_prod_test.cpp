// The special groups of an NF-e product: import declarations, exports, batches, vehicle, medicines, weapons,
// RECOPI, the checks of their codes and the limits of every item list.
#include <gtest/gtest.h>

#include <string>

#include "NFeWFixture.h"
#include "NFeWFixtureItens.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DateTime.h"

namespace pcn_nfe_w_prod_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// Common start of the limit alerts; each row appends the number and the final full stop, for
// example "8.".
const std::string Maximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

}  // namespace

TEST(NFeWProd, ImportExportAndBatches) {
    // A row gives its name, the layout version, the change to the fixture, the texts that must
    // occur, the texts that must not, and the alerts. VerificarItem evaluates them in that order
    // of meaning, so an empty pair of braces has to stay in place for an unused list.
    const CasoItem casos[] = {
        {"maritime declaration with a zero surcharge",
         4.0,
         [](TNFe& n) {
             // The zero at the start, the zero before the end and the empty text leave no element
             // behind, so adi holds just the sequence number and the manufacturer, whose accent is
             // removed.
             NovaDI(n).adi.New() = {0, 1, "Fábrica", 0, ""};
         },
         {"<DI><nDI>2401234567</nDI><dDI>2024-02-20</dDI><xLocDesemb>Porto de Santos</xLocDesemb>"
          "<UFDesemb>SP</UFDesemb><dDesemb>2024-02-22</dDesemb><tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM>"
          "<tpIntermedio>1</tpIntermedio><cExportador>Exportadora</cExportador><adi><nSeqAdic>1</nSeqAdic>"
          "<cFabricante>Fabrica</cFabricante></adi></DI>"},
         {},
         {}},
        {"road declaration leaves the zero surcharge out",
         4.0,
         [](TNFe& n) {
             // NovaDI returns the declaration by reference, so the changes below reach the
             // document. The transport type decides about the surcharge: by sea a zero is written
             // as 0.00, by road the same zero leaves the element out.
             TDICollectionItem& d = NovaDI(n);
             d.tpViaTransp = tvRodoviaria;
             d.CNPJ = "11222333000181";
             d.UFTerceiro = "RJ";
         },
         {"<tpViaTransp>7</tpViaTransp><tpIntermedio>1</tpIntermedio><CNPJ>11222333000181</CNPJ>"
          "<UFTerceiro>RJ</UFTerceiro><cExportador>"},
         {"<vAFRMM>"},
         {}},
        {"declaration of layout 2.00",
         2.0,
         [](TNFe& n) { NovaDI(n).vAFRMM = 5; },
         {"<dDesemb>2024-02-22</dDesemb><cExportador>"},
         {"<tpViaTransp>", "<vAFRMM>"},
         {}},
        {"export without indirect export",
         4.0,
         [](TNFe& n) { Produto(n).detExport.New().nDraw = "231234562"; },
         {"<detExport><nDraw>231234562</nDraw></detExport>"},
         {"<exportInd>"},
         {}},
        {"indirect export",
         4.0,
         [](TNFe& n) {
             // The registration number and the key bring in the exportInd group, with the quantity
             // 2 written to four decimals. The empty first member leaves nDraw out, the reverse of
             // the row above.
             Produto(n).detExport.New() = {"", "230000000001", ChaveReferenciada("55"), 2};
         },
         {"<detExport><exportInd><nRE>230000000001</nRE><chNFe>" + ChaveReferenciada("55") +
          "</chNFe><qExport>2.0000</qExport></exportInd></detExport>"},
         {},
         {}},
        {"batches from 4.00",
         4.0,
         [](TNFe& n) {
             // The quantity 1.5 is written to three decimals as 1.500, and the empty last member
             // adds nothing after dVal.
             Produto(n).rastro.New() = {"LOTE-1", 1.5, EncodeDate(2024, 1, 10), EncodeDate(2025, 1, 10), ""};
         },
         {"<rastro><nLote>LOTE-1</nLote><qLote>1.500</qLote><dFab>2024-01-10</dFab><dVal>2025-01-10</dVal>"
          "</rastro>"},
         {},
         {}},
        {"no batches below 4.00", 3.1, [](TNFe& n) { Produto(n).rastro.New().nLote = "LOTE-1"; }, {}, {"<rastro>"}, {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

TEST(NFeWProd, VehicleMedicineWeaponAndRecopi) {
    // The return type is spelled out because a lambda without it would return a copy. The row that
    // blanks the chassis assigns through this reference, and on a copy that change would be lost.
    const auto veiculo = [](TNFe& n) -> TveicProd& {
        TveicProd& v = Produto(n).veicProd;
        // The chassis decides whether the group exists: with a single space in its place the whole
        // veicProd is left out, although the other fields stay filled.
        v.chassi = "9BWZZZ377VT004251";
        v.cCor = "01";
        v.xCor = "Prata";
        v.pot = "110";
        v.Cilin = "1600";
        v.tpComb = "16";
        v.CMT = "000001500";
        // The year of manufacture is not set, and neither are the weights, the serial number and
        // several others. The expected text shows what happens then: numbers appear as 0 and texts
        // as empty elements.
        v.anoMod = 2024;
        v.lota = 5;
        return v;
    };
    const CasoItem casos[] = {
        {"vehicle",
         4.0,
         [&](TNFe& n) { veiculo(n); },
         {"<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>01</cCor><xCor>Prata</xCor><pot>110</pot>"
          "<cilin>1600</cilin><pesoL/><pesoB/><nSerie/><tpComb>16</tpComb><nMotor/><CMT>000001500</CMT><dist/>"
          "<anoMod>2024</anoMod><anoFab>0</anoFab><tpPint/><tpVeic>0</tpVeic><espVeic>0</espVeic><VIN/>"
          "<condVeic>1</condVeic><cMod/><cCorDENATRAN/><lota>5</lota><tpRest>0</tpRest></veicProd>"},
         {},
         {}},
        {"vehicle below 2.00",
         1.1,
         [&](TNFe& n) { veiculo(n); },
         {"<CM3>1600</CM3>", "<CMKG>000001500</CMKG>", "<cMod/></veicProd>"},
         {"<cilin>", "<CMT>", "<lota>"},
         {}},
        {"no vehicle without a chassis", 4.0, [&](TNFe& n) { veiculo(n).chassi = " "; }, {}, {"<veicProd>"}, {}},
        {"medicine of 4.00",
         4.0,
         [](TNFe& n) {
             // The batch, quantity and dates are filled in on purpose. At 4.00 they are ignored,
             // so the zero expiry date raises no alert in this row, and only the code, the reason
             // for exemption and the price are written.
             Produto(n).med.New() = {"ISENTO", "Motivo da isenção", "LOTE", 1, EncodeDate(2024, 1, 1), 0, 35.9};
         },
         {"<med><cProdANVISA>ISENTO</cProdANVISA><xMotivoIsencao>Motivo da isencao</xMotivoIsencao>"
          "<vPMC>35.90</vPMC></med>"},
         {"<nLote>"},
         {}},
        {"medicine of 3.10",
         3.1,
         [](TNFe& n) {
             // The reverse of the row above: at 3.10 the ANVISA code is ignored, and the batch
             // data is written with the quantity 1 as 1.000.
             Produto(n).med.New() = {"1234567890123", "", "LOTE", 1, EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1), 2};
             // The second entry has nothing but a batch number. Its two zero dates give the two
             // alerts listed below, while the complete first entry adds none.
             Produto(n).med.New().nLote = "LOTE-2";
         },
         {"<med><nLote>LOTE</nLote><qLote>1.000</qLote><dFab>2024-01-01</dFab><dVal>2025-01-01</dVal>"
          "<vPMC>2.00</vPMC></med>"},
         {"<cProdANVISA>"},
         {"ID:K05/dVal(Data de validade) - Nenhum valor informado.",
          "ID:K04/dFab(Data de fabricação) - Nenhum valor informado."}},
        {"second medicine at 4.00",
         4.0,
         [](TNFe& n) {
             // At 4.00 one medicine is the limit, yet the second is still written. Its code has 11
             // characters and the first has 13; both lengths are accepted, unlike the six
             // characters in the next row.
             Produto(n).med.New().cProdANVISA = "1234567890123";
             Produto(n).med.New().cProdANVISA = "12345678901";
         },
         {"<cProdANVISA>12345678901</cProdANVISA>"},
         {},
         {"ID:K01/med(Numero do item) - " + Maximo + "1."}},
        {"ANVISA code of six characters",
         4.0,
         [](TNFe& n) { Produto(n).med.New().cProdANVISA = "123456"; },
         {},
         {},
         {"ID:K01a/cProdANVISA(Código de Produto da ANVISA) - Valor inválido.."}},
        {"weapons",
         4.0,
         [](TNFe& n) {
             // The two entries cover both values of the type, written as 1 for taUsoRestrito and 0
             // for taUsoPermitido, and show that the list keeps its order.
             Produto(n).arma.New() = {taUsoRestrito, "SER-1", "CANO-1", "Pistola de ação"};
             Produto(n).arma.New() = {taUsoPermitido, "SER-2", "CANO-2", "Revólver"};
         },
         {"<arma><tpArma>1</tpArma><nSerie>SER-1</nSerie><nCano>CANO-1</nCano><descr>Pistola de acao</descr></arma>"
          "<arma><tpArma>0</tpArma>"},
         {},
         {}},
        {"RECOPI",
         4.0,
         [](TNFe& n) { Produto(n).nRECOPI = "20230309120500000145"; },
         {"<nRECOPI>20230309120500000145</nRECOPI></prod>"},
         {},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// Every failed check is one alert with the field's ID, and the value is written all the same.
TEST(NFeWProd, ChecksOfTheSpecialGroups) {
    // Common end of the alerts of this table. The check of the ANVISA code in the test above ends
    // in a different text, so this suffix does not fit it.
    const std::string invalido = " - Conteúdo inválido.";
    const CasoItem casos[] = {
        {"NVE",
         4.0,
         [](TNFe& n) { Produto(n).NVE.New().NVE = "A12345"; },
         {"<NVE>A12345</NVE>"},
         {},
         {"ID:I05a/NVE(Nomenclatura de Valor Aduaneiro e Estatística)" + invalido}},
        {"empty NVE",
         4.0,
         [](TNFe& n) { Produto(n).NVE.New(); },
         {},
         {"<NVE"},
         {"ID:I05a/NVE(Nomenclatura de Valor Aduaneiro e Estatística)" + invalido}},
        {"clearance state",
         4.0,
         [](TNFe& n) { NovaDI(n).UFDesemb = "XX"; },
         {"<UFDesemb>XX</UFDesemb>"},
         {},
         {"ID:I22/UFDesemb(Sigla da UF onde ocorreu o Desembaraço Aduaneiro)" + invalido}},
        {"third party's state",
         4.0,
         [](TNFe& n) { NovaDI(n).UFTerceiro = "ZZ"; },
         {},
         {},
         {"ID:I23e/UFTerceiro(Sigla da UF)" + invalido}},
        {"drawback of an addition",
         4.0,
         [](TNFe& n) {
             // Only the last member, the drawback number, is meant to fail; the others are filled
             // so that the addition itself is complete.
             NovaDI(n).adi.New() = {1, 1, "F", 0, "123"};
         },
         {"<nDraw>123</nDraw></adi>"},
         {},
         {"ID:I29a/nDraw(Número do Drawback)" + invalido}},
        {"drawback of an export",
         4.0,
         [](TNFe& n) { Produto(n).detExport.New().nDraw = "231234563"; },
         {},
         {},
         {"ID:I51/nDraw(Número do Drawback)" + invalido}},
        {"export registration and key",
         4.0,
         [](TNFe& n) {
             std::string chave = ChaveReferenciada("55");
             // Changes the check digit and keeps the key numeric: a final 4 becomes 5, and a final
             // 9 becomes 0, because adding one to the character 9 would give a colon. The key
             // therefore fails on its check digit and not on a foreign character.
             chave.back() = chave.back() == '9' ? '0' : static_cast<char>(chave.back() + 1);
             // One entry with two wrong fields gives two alerts, so the first failure does not
             // stop the check of the second.
             Produto(n).detExport.New() = {"", "190000000001", chave, 1};
         },
         {"<nRE>190000000001</nRE>"},
         {},
         {"ID:I53/nRE(Número do Registro de Exportação)" + invalido,
          "ID:I54/chNFe(Chave de acesso das NF-e referenciadas)" + invalido}},
        {"RECOPI",
         4.0,
         [](TNFe& n) { Produto(n).nRECOPI = "20230309120500000146"; },
         {},
         {},
         {"ID:L109/nRECOPI(Número do RECOPI)" + invalido}},
        {"blank RECOPI is not checked", 4.0, [](TNFe& n) { Produto(n).nRECOPI = " "; }, {}, {"<nRECOPI"}, {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// Each list is written whole; above its limit it adds one alert after its entries.
TEST(NFeWProd, ListLimits) {
    // Builds the change of a row that repeats one step Quantidade times on the same document.
    const auto muitos = [](int Quantidade, auto Acrescentar) {
        // Both parameters are captured by value, because the returned function runs after muitos
        // has ended and references to them would dangle.
        return [=](TNFe& n) {
            for (int i = 0; i < Quantidade; ++i) Acrescentar(n);
        };
    };

    // The rows go one above the limit, where the alert must appear. For items the fixture already
    // holds one, so 990 more make 991 and 989 more make exactly 990, which must pass without an
    // alert.
    const CasoItem casos[] = {
        {"991 items",
         4.0,
         muitos(990, [](TNFe& n) { NovoItem(n); }),
         {"<det nItem=\"991\">"},
         {},
         {"ID:H02/nItem(Numero do item) - " + Maximo + "990."}},
        {"990 items", 4.0, muitos(989, [](TNFe& n) { NovoItem(n); }), {"<det nItem=\"990\">"}, {}, {}},
        {"9 NVE codes",
         4.0,
         muitos(9, [](TNFe& n) { Produto(n).NVE.New().NVE = "AB1234"; }),
         {},
         {},
         {"ID:I05a/NVE(Numero do item) - " + Maximo + "8."}},
        {"101 import declarations",
         4.0,
         muitos(101, [](TNFe& n) { NovaDI(n); }),
         {},
         {},
         {"ID:I18/DI(Numero do item) - " + Maximo + "100."}},
        {"1000 additions",
         4.0,
         [](TNFe& n) {
             // The loop stands inside the change instead of using muitos with NovaDI, which would
             // create 1000 declarations and exceed the limit of DI. Here a single declaration
             // receives all the additions.
             TDICollectionItem& d = NovaDI(n);
             for (int i = 0; i < 1000; ++i) d.adi.New() = {1, 1, "F", 0, ""};
         },
         {},
         {},
         {"ID:I25/adi(Numero do item) - " + Maximo + "999."}},
        {"501 exports",
         4.0,
         muitos(501, [](TNFe& n) { Produto(n).detExport.New(); }),
         {},
         {},
         {"ID:I50/detExport(Numero do item) - " + Maximo + "500."}},
        {"501 batches",
         4.0,
         muitos(501,
                [](TNFe& n) {
                    // The entries have a batch, a quantity and both dates, so that the limit is
                    // the only thing left to report.
                    Produto(n).rastro.New() = {"L", 1, EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1), ""};
                }),
         {},
         {},
         {"ID:I80/rastro(Numero do item) - " + Maximo + "500."}},
        {"501 medicines at 3.10",
         3.1,
         muitos(501,
                [](TNFe& n) {
                    // At 3.10 the limit of this list is 500, while the same list is capped at 1 in
                    // layout 4.00. The dates are filled because each missing one would raise its
                    // own alert.
                    Produto(n).med.New() = {"", "", "L", 1, EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1), 0};
                }),
         {},
         {},
         {"ID:K01/med(Numero do item) - " + Maximo + "500."}},
        {"501 weapons",
         4.0,
         muitos(501,
                [](TNFe& n) {
                    // All four members are filled, so the one expected alert comes from the number
                    // of weapons.
                    Produto(n).arma.New() = {taUsoPermitido, "S", "C", "D"};
                }),
         {},
         {},
         {"ID:L01/arma(Numero do item) - " + Maximo + "500."}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

}  // namespace pcn_nfe_w_prod_test
