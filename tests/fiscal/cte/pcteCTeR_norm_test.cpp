// The CT-e reader's normal content and modal groups: documents with their transport and cargo units, cargo,
// previous documents, insurance, billing, substitution and the CT-e OS groups; then road, air, water, rail,
// pipeline and multimodal, in both layout forms where they differ.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LocaleBrasileiro.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/cte/pcteCTeR.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace pcte_cte_r_norm_test {
using namespace cte;

namespace {

// A key of 44 digits. Documento puts "CTe" before it to form the Id, and several tests use it
// again as the chave of an invoice.
const std::string Chave = "35230312345678000199570010000000011000000010";

// A bare CT-e of the version with the smallest ide that reads, and Grupos after it.
std::string Documento(const std::string& Grupos, const std::string& Versao = "3.00") {
    // Id and versao are both written because the reader raises an error when either attribute is
    // absent. Grupos follows ide directly, so a test can also place groups outside infCTeNorm, as
    // the 1.04 test does with rem.
    return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"" + Versao + "\" Id=\"CTe" + Chave +
           "\"><ide><cUF>35</cUF><cCT>00000001</cCT><CFOP>6353</CFOP><mod>57</mod></ide>" + Grupos + "</infCte></CTe>";
}

// Wraps Conteudo in infCTeNorm. The version goes on to the versao attribute of infCte, which is
// where the tests choose between the 2.00 and 3.00 forms of a group.
std::string Norm(const std::string& Conteudo, const std::string& Versao = "3.00") {
    return Documento("<infCTeNorm>" + Conteudo + "</infCTeNorm>", Versao);
}

// Gives the same version to versaoModal and to infCte, so a modal group of 2.00 lies in a document
// of 2.00 and the two attributes cannot disagree.
std::string Modal(const std::string& Grupo, const std::string& Versao = "3.00") {
    return Norm("<infModal versaoModal=\"" + Versao + "\">" + Grupo + "</infModal>", Versao);
}

// Reads into the caller's model without emptying it first. Many tests depend on this: they fill a
// field beforehand and then check whether reading replaced, emptied or kept it. A failed
// ASSERT_TRUE leaves only this helper, so the calling test goes on with its own checks.
void Ler(TCTe& CTe, const std::string& Xml) {
    TCTeR leitor(CTe);
    leitor.Leitor.Arquivo = Xml;
    ASSERT_TRUE(leitor.LerXml());
}

// For texts that must fail: reads into a model of its own and gives back the error's message, so
// that a test can compare the exact words, including the offending text and the tag they name.
std::string Falha(const std::string& Xml) {
    TCTe cte;
    return MensagemDe([&] {
        TCTeR leitor(cte);
        leitor.Leitor.Arquivo = Xml;
        leitor.LerXml();
    });
}

// Resto comes after the id, the place for the unit's seals and its qtdRat; left out, the unit has
// neither. Tipo is text so that unknown and empty codes can be passed as well.
std::string UnidCarga(const std::string& Tipo, const std::string& Id, const std::string& Resto = "") {
    return "<infUnidCarga><tpUnidCarga>" + Tipo + "</tpUnidCarga><idUnidCarga>" + Id + "</idUnidCarga>" + Resto +
           "</infUnidCarga>";
}

// ---------------------------------------------------------------------------------------------------------------
// Documents and their units.

TEST(TCTeRNorm_Unidades, TransportUnitsWithTheirSealsCargoUnitsAndOwnQuantity) {
    TCTe cte;
    // The first transport unit holds three qtdRat: 1.50 and 0.25 inside its cargo units and then
    // 2.75 of its own. The three values differ so that taking the wrong one shows. The second
    // transport unit has a quantity but no cargo units, the simple form of the same rule.
    Ler(cte,
        Norm(
            "<infDoc><infNFe><chave>" + Chave +
            "</chave><dPrev>2023-03-11</dPrev>"
            "<infUnidTransp><tpUnidTransp>2</tpUnidTransp><idUnidTransp>ABC1D23</idUnidTransp>"
            "<lacUnidTransp><nLacre>LT-1</nLacre></lacUnidTransp><lacUnidTransp><nLacre>LT-2</nLacre></lacUnidTransp>" +
            UnidCarga("1", "MSCU1", "<lacUnidCarga><nLacre>LC-1</nLacre></lacUnidCarga><qtdRat>1.50</qtdRat>") +
            UnidCarga("3", "PAL-1", "<qtdRat>0.25</qtdRat>") +
            "<qtdRat>2.75</qtdRat></infUnidTransp>"
            "<infUnidTransp><tpUnidTransp>7</tpUnidTransp><idUnidTransp>VAGAO-9</idUnidTransp>"
            "<qtdRat>2</qtdRat></infUnidTransp></infNFe></infDoc>"));

    ASSERT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
    const TInfNFeCollectionItem& nfe = cte.infCTeNorm.infDoc.infNFe[0];
    EXPECT_EQ(nfe.chave, Chave);
    EXPECT_EQ(nfe.dPrev, EncodeDate(2023, 3, 11));
    ASSERT_EQ(nfe.infUnidTransp.Count(), 2);
    EXPECT_EQ(nfe.infUnidCarga.Count(), 0) << "the cargo units inside the transport units are not the document's own";

    const TinfUnidTranspCollectionItem& carreta = nfe.infUnidTransp[0];
    EXPECT_EQ(carreta.tpUnidTransp, utRodoReboque);
    EXPECT_EQ(carreta.idUnidTransp, "ABC1D23");
    // Both seals lie side by side in the unit, and checking the second one proves that repeated
    // groups are walked to the end instead of reading the first twice.
    ASSERT_EQ(carreta.lacUnidTransp.Count(), 2);
    EXPECT_EQ(carreta.lacUnidTransp[1].nLacre, "LT-2");
    // The first qtdRat in this unit's text is the container's 1.50. The unit's own quantity is the
    // one that stands outside its cargo units, here 2.75.
    EXPECT_DOUBLE_EQ(carreta.qtdRat, 2.75);
    ASSERT_EQ(carreta.infUnidCarga.Count(), 2);
    EXPECT_EQ(carreta.infUnidCarga[0].tpUnidCarga, ucContainer);
    EXPECT_EQ(carreta.infUnidCarga[0].idUnidCarga, "MSCU1");
    // LC-1 belongs to the container and LT-1 and LT-2 to the transport unit around it; the counts
    // of one and two show that the seals of the two levels are kept apart.
    ASSERT_EQ(carreta.infUnidCarga[0].lacUnidCarga.Count(), 1);
    EXPECT_EQ(carreta.infUnidCarga[0].lacUnidCarga[0].nLacre, "LC-1");
    EXPECT_DOUBLE_EQ(carreta.infUnidCarga[0].qtdRat, 1.5);
    EXPECT_EQ(carreta.infUnidCarga[1].tpUnidCarga, ucPallet);
    EXPECT_DOUBLE_EQ(carreta.infUnidCarga[1].qtdRat, 0.25);

    const TinfUnidTranspCollectionItem& vagao = nfe.infUnidTransp[1];
    // Code 7 gives utOutros, while the first unit's code 2 gives utRodoReboque.
    EXPECT_EQ(vagao.tpUnidTransp, utOutros);
    EXPECT_DOUBLE_EQ(vagao.qtdRat, 2) << "a unit without cargo units has its own quantity";
    EXPECT_EQ(vagao.infUnidCarga.Count(), 0);
}

// Runs each text twice, first under the locale the test starts with and then under the one with a
// decimal comma. The result must be the same, since a number conversion that followed the locale
// would read "2.50" differently on another computer.
TEST(TCTeRNorm_Unidades, TransportUnitQuantityReadsTheSameUnderAnyLocale) {
    struct Caso {
        const char* Unidade;  // inside infUnidTransp, after its type and id
        double qtdRat;
    };
    // A point and a comma both count as the decimal sign, and blanks around the number are
    // ignored. A text that is no number, an empty tag and a missing tag all give 0 without an
    // error, unlike cUnid, which fails on such input.
    const Caso casos[] = {
        {"<qtdRat>2.50</qtdRat>", 2.5},
        {"<qtdRat>2,50</qtdRat>", 2.5},
        {"<qtdRat> 1.23456 </qtdRat>", 1.2346},  // kept to four places
        {"<qtdRat>abc</qtdRat>", 0},
        {"<qtdRat></qtdRat>", 0},
        {"", 0},
        // Only the cargo unit has a quantity: the transport unit has none of its own.
        {"<infUnidCarga><tpUnidCarga>1</tpUnidCarga><qtdRat>5.00</qtdRat></infUnidCarga>", 0},
        // Its own quantity follows its last cargo unit.
        {"<infUnidCarga><qtdRat>5.00</qtdRat></infUnidCarga><qtdRat>7.10</qtdRat>", 7.1},
    };
    for (bool brasileiro : {false, true}) {
        for (const Caso& c : casos) {
            // Declared inside the loop and before the model, so the locale is in place while the
            // text is read and lasts until the end of this round only.
            std::unique_ptr<LocaleBrasileiro> locale;
            if (brasileiro) locale = std::make_unique<LocaleBrasileiro>();
            TCTe cte;
            // The unit lies in an infNF here, in an infNFe in the test above and in an infOutros
            // in the test below, so the three kinds of document are covered between them.
            Ler(cte, Norm(std::string("<infDoc><infNF><mod>01</mod><infUnidTransp><tpUnidTransp>1</tpUnidTransp>") +
                          c.Unidade + "</infUnidTransp></infNF></infDoc>"));
            ASSERT_EQ(cte.infCTeNorm.infDoc.infNF.Count(), 1) << c.Unidade;
            ASSERT_EQ(cte.infCTeNorm.infDoc.infNF[0].infUnidTransp.Count(), 1) << c.Unidade;
            EXPECT_DOUBLE_EQ(cte.infCTeNorm.infDoc.infNF[0].infUnidTransp[0].qtdRat, c.qtdRat)
                << c.Unidade << (brasileiro ? " (decimal comma locale)" : "");
        }
    }
}

// The layout lets a document carry cargo units of its own beside its transport units; both are kept.
TEST(TCTeRNorm_Unidades, DirectCargoUnitsAreKeptBesideTransportUnits) {
    // One infOutros and what must come out of it: how many transport units, and which cargo units
    // belong to the document itself.
    struct Caso {
        const char* Nome;
        std::string Documento;
        int Transporte;
        std::string Diretas;  // ids of the document's own cargo units
    };
    // The cargo unit inside the transport unit is named DENTRO, so it is recognised at once if it
    // turns up among the document's own units.
    const std::string transporte = "<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>T1</idUnidTransp>" +
                                   UnidCarga("1", "DENTRO") + "<qtdRat>1.00</qtdRat></infUnidTransp>";
    // The last case puts the direct unit between two transport units, so it is found neither by
    // looking only before the first transport unit nor by looking only after the last.
    const Caso casos[] = {
        {"only direct", "<infOutros><tpDoc>99</tpDoc>" + UnidCarga("2", "D1") + UnidCarga("4", "D2") + "</infOutros>",
         0, "D1 D2 "},
        {"both", "<infOutros><tpDoc>99</tpDoc>" + transporte + UnidCarga("2", "D1") + "</infOutros>", 1, "D1 "},
        {"transport only", "<infOutros><tpDoc>99</tpDoc>" + transporte + "</infOutros>", 1, ""},
        {"two transport units around one direct",
         "<infOutros><tpDoc>99</tpDoc>" + transporte + UnidCarga("3", "D1") + transporte + "</infOutros>", 2, "D1 "},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        Ler(cte, Norm("<infDoc>" + c.Documento + "</infDoc>"));
        ASSERT_EQ(cte.infCTeNorm.infDoc.infOutros.Count(), 1) << c.Nome;
        const TInfOutrosCollectionItem& outro = cte.infCTeNorm.infDoc.infOutros[0];
        EXPECT_EQ(outro.tpDoc, tdOutros) << c.Nome;
        EXPECT_EQ(outro.infUnidTransp.Count(), c.Transporte) << c.Nome;
        std::string diretas;
        // Each id is followed by a blank, so one comparison checks number, order and identity: two
        // direct units give "D1 D2 " and none gives an empty text.
        for (const auto& u : outro.infUnidCarga) diretas += u.idUnidCarga + " ";
        EXPECT_EQ(diretas, c.Diretas) << c.Nome;
        // The other direction: a direct unit must not slip into a transport unit, which keeps
        // exactly its own DENTRO.
        for (const auto& t : outro.infUnidTransp) {
            ASSERT_EQ(t.infUnidCarga.Count(), 1) << c.Nome;
            EXPECT_EQ(t.infUnidCarga[0].idUnidCarga, "DENTRO") << c.Nome;
        }
    }
}

// A code outside the table raises no error and gives the first entry instead: "9" and an empty
// code become ucContainer, "0" and "x" become utRodoTracao. A unit is therefore kept even when its
// type cannot be read.
TEST(TCTeRNorm_Unidades, UnitCodesAndTheirFallbacks) {
    const std::pair<const char*, TpcnUnidCarga> carga[] = {
        {"1", ucContainer}, {"2", ucULD}, {"3", ucPallet}, {"4", ucOutros}, {"9", ucContainer}, {"", ucContainer},
    };
    for (const auto& [codigo, unidade] : carga) {
        TCTe cte;
        Ler(cte, Norm("<infDoc><infNFe><chave>1</chave>" + UnidCarga(codigo, "U") + "</infNFe></infDoc>"));
        ASSERT_EQ(cte.infCTeNorm.infDoc.infNFe[0].infUnidCarga.Count(), 1) << codigo;
        EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe[0].infUnidCarga[0].tpUnidCarga, unidade) << codigo;
    }
    // Codes 1, 3 and 6 are sampled from the table; the last two pairs are the fallback, once with
    // a number and once with a letter.
    const std::pair<const char*, TpcnUnidTransp> transporte[] = {
        {"1", utRodoTracao}, {"3", utNavio}, {"6", utVagao}, {"0", utRodoTracao}, {"x", utRodoTracao},
    };
    for (const auto& [codigo, unidade] : transporte) {
        TCTe cte;
        Ler(cte, Norm(std::string("<infDoc><infNFe><infUnidTransp><tpUnidTransp>") + codigo +
                      "</tpUnidTransp></infUnidTransp></infNFe></infDoc>"));
        EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe[0].infUnidTransp[0].tpUnidTransp, unidade) << codigo;
    }
}

TEST(TCTeRNorm_Documentos, PaperInvoiceFieldsAndTheListsClearedOnlyWithInfDoc) {
    TCTe cte;
    // Both lists get an old entry, but the text below holds only an infNF. One list is thus
    // replaced by new content, and the other must become empty although its tag is absent.
    cte.infCTeNorm.infDoc.infNF.New().nDoc = "velha";
    cte.infCTeNorm.infDoc.infOutros.New().nDoc = "velho";
    Ler(cte, Norm("<infDoc><infNF><nRoma>R1</nRoma><nPed>P1</nPed><mod>04</mod><serie>2</serie><nDoc>0012</nDoc>"
                  "<dEmi>2023-03-01</dEmi><vBC>10.00</vBC><vICMS>1.80</vICMS><vBCST>2.00</vBCST><vST>0.30</vST>"
                  "<vProd>100.00</vProd><vNF>110.00</vNF><nCFOP>5102</nCFOP><nPeso>12.3456</nPeso><PIN>123456</PIN>"
                  "<dPrev>2023-03-04</dPrev></infNF></infDoc>"));
    const TInfDoc& infDoc = cte.infCTeNorm.infDoc;
    ASSERT_EQ(infDoc.infNF.Count(), 1);
    const TInfNFCollectionItem& nf = infDoc.infNF[0];
    EXPECT_EQ(nf.nRoma, "R1");
    // The code "04" of the tag mod is turned into an enumerated model, whereas the serie and nDoc
    // next to it stay text.
    EXPECT_EQ(nf.modelo, moNFProdutor);
    EXPECT_EQ(nf.serie, "2");
    // The document number is kept as text, so the leading zeros of "0012" survive; as a number it
    // would come back as 12.
    EXPECT_EQ(nf.nDoc, "0012");
    EXPECT_EQ(nf.dEmi, EncodeDate(2023, 3, 1));
    EXPECT_DOUBLE_EQ(nf.vNF, 110);
    EXPECT_EQ(nf.nCFOP, 5102);
    EXPECT_DOUBLE_EQ(nf.nPeso, 12.3456);
    EXPECT_EQ(nf.PIN, "123456");
    EXPECT_EQ(nf.dPrev, EncodeDate(2023, 3, 4));
    EXPECT_EQ(infDoc.infOutros.Count(), 0) << "every list of a present infDoc starts afresh";

    TCTe semInfDoc;
    // The counterpart: infCTeNorm is present but holds no infDoc, so the old entry must stay. What
    // empties the lists is the infDoc group, not infCTeNorm around it.
    semInfDoc.infCTeNorm.infDoc.infOutros.New().nDoc = "fica";
    Ler(semInfDoc, Norm("<infCarga><vCarga>1.00</vCarga></infCarga>"));
    ASSERT_EQ(semInfDoc.infCTeNorm.infDoc.infOutros.Count(), 1);
    EXPECT_EQ(semInfDoc.infCTeNorm.infDoc.infOutros[0].nDoc, "fica");
}

// Without an infDoc of its own, the first container's documents are found as the document's own.
TEST(TCTeRNorm_Documentos, ContainerDocumentsStandInForAMissingInfDoc) {
    TCTe cte;
    // The only infDoc of this text lies inside detCont. The search for the document's own infDoc
    // reaches it there, so its documents are stored twice: in infCTeNorm.infDoc and in the
    // container.
    Ler(cte, Modal("<aquav><detCont><nCont>C1</nCont><infDoc><infNF><serie>1</serie><nDoc>77</nDoc>"
                   "<unidRat>1.00</unidRat></infNF><infNFe><chave>" +
                   Chave + "</chave><unidRat>2.00</unidRat></infNFe></infDoc></detCont></aquav>"));
    ASSERT_EQ(cte.infCTeNorm.infDoc.infNF.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNF[0].nDoc, "77");
    ASSERT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe[0].chave, Chave);
    ASSERT_EQ(cte.infCTeNorm.aquav.detCont.Count(), 1);
    // Standing in for the document's infDoc takes nothing away from the container, which still has
    // its own infNFe.
    EXPECT_EQ(cte.infCTeNorm.aquav.detCont[0].infDoc.infNFe.Count(), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Cargo.

TEST(TCTeRNorm_Carga, UnitIsTheOrdinalOfItsNumber) {
    // The number itself becomes the value, not an entry looked up by its text: "3" without its
    // leading zero still gives uUNIDADE, and 7 is kept as 7 instead of falling back to the first
    // unit as the transport and cargo unit codes do.
    const std::pair<const char*, int> casos[] = {{"00", uM3}, {"01", uKG}, {"3", uUNIDADE}, {"05", uMMBTU}, {"7", 7}};
    for (const auto& [codigo, ordinal] : casos) {
        TCTe cte;
        // vCargaAverb comes after the infQ group and qCarga has five decimal places, so the checks
        // below also cover a field behind a nested list and the rounding of 1250.56789.
        Ler(cte, Norm(std::string("<infCarga><vCarga>15432.10</vCarga><proPred>ALIMENTOS</proPred><xOutCat>X</xOutCat>"
                                  "<infQ><cUnid>") +
                      codigo +
                      "</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>1250.56789</qCarga></infQ>"
                      "<vCargaAverb>100.00</vCargaAverb></infCarga>"));
        const TInfCarga& carga = cte.infCTeNorm.infCarga;
        ASSERT_EQ(carga.infQ.Count(), 1) << codigo;
        // Compared as integers because the table includes 7, which is written as a plain number
        // and not as a named unit.
        EXPECT_EQ(static_cast<int>(carga.infQ[0].cUnid), ordinal) << codigo;
        EXPECT_EQ(carga.infQ[0].tpMed, "PESO BRUTO");
        EXPECT_DOUBLE_EQ(carga.infQ[0].qCarga, 1250.5679) << "a Currency field keeps four places";
        EXPECT_DOUBLE_EQ(carga.vCarga, 15432.10);
        EXPECT_DOUBLE_EQ(carga.vCargaAverb, 100);
        EXPECT_EQ(carga.proPred, "ALIMENTOS");
        EXPECT_EQ(carga.xOutCat, "X");
    }
}

TEST(TCTeRNorm_Carga, UnitThatIsNoNumberFails) {
    // Two kinds of failure with two messages. A missing tag reads as an empty text and, like "KG",
    // is no whole number. "-1" is a whole number but no unit can have it, so the message speaks of
    // the unit of measure instead.
    const std::pair<const char*, const char*> casos[] = {
        {"<infQ><tpMed>PESO</tpMed></infQ>", "Não foi possível converter o texto '' da tag cUnid em número inteiro"},
        {"<infQ><cUnid>KG</cUnid></infQ>", "Não foi possível converter o texto 'KG' da tag cUnid em número inteiro"},
        {"<infQ><cUnid>-1</cUnid></infQ>", "Não foi possível converter o texto '-1' da tag cUnid em unidade de medida"},
    };
    for (const auto& [infQ, mensagem] : casos)
        EXPECT_EQ(Falha(Norm(std::string("<infCarga>") + infQ + "</infCarga>")), mensagem) << infQ;
}

// ---------------------------------------------------------------------------------------------------------------
// Previous documents, insurance, dangerous goods, new vehicles, billing.

TEST(TCTeRNorm_DocAnt, ElectronicKeyGoesToTheHolderOfTheVersion) {
    // The electronic document carries both chCTe and chave, so the version alone decides which one
    // is read. The first issuer has a CPF and the second a CNPJ, and both must arrive in the one
    // field CNPJCPF. The code 55 of the second paper document is there for the fallback.
    const std::string docAnt =
        "<docAnt><emiDocAnt><CPF>11144477735</CPF><IE>ISENTO</IE><UF>PR</UF><xNome>ANTERIOR</xNome>"
        "<idDocAnt><idDocAntPap><tpDoc>07</tpDoc><serie>1</serie><subser>2</subser><nDoc>99</nDoc>"
        "<dEmi>2023-03-01</dEmi></idDocAntPap><idDocAntPap><tpDoc>55</tpDoc></idDocAntPap></idDocAnt>"
        "<idDocAnt><idDocAntEle><chCTe>NOVA</chCTe><chave>ANTIGA</chave></idDocAntEle></idDocAnt>"
        "</emiDocAnt><emiDocAnt><CNPJ>11444777000161</CNPJ></emiDocAnt></docAnt>";
    struct Caso {
        const char* Versao;
        const char* chCTe;
        const char* chave;
    };
    // The same text is read under both versions. In 3.00 the key NOVA of chCTe is taken and chave
    // stays empty; in 2.00 it is the reverse. Filling both fields would make a document gain an
    // element when it is written again.
    for (const Caso& c : {Caso{"3.00", "NOVA", ""}, Caso{"2.00", "", "ANTIGA"}}) {
        TCTe cte;
        Ler(cte, Norm(docAnt, c.Versao));
        const TEmiDocAntCollection& emissores = cte.infCTeNorm.docAnt.emiDocAnt;
        ASSERT_EQ(emissores.Count(), 2) << c.Versao;
        EXPECT_EQ(emissores[0].CNPJCPF, "11144477735");
        EXPECT_EQ(emissores[0].IE, "ISENTO");
        EXPECT_EQ(emissores[0].UF, "PR");
        EXPECT_EQ(emissores[0].xNome, "ANTERIOR");
        EXPECT_EQ(emissores[1].CNPJCPF, "11444777000161");
        // Paper and electronic documents come in separate idDocAnt groups, so the first holds the
        // paper list and the second the electronic one.
        ASSERT_EQ(emissores[0].idDocAnt.Count(), 2);
        const TIdDocAntPapCollection& papel = emissores[0].idDocAnt[0].idDocAntPap;
        ASSERT_EQ(papel.Count(), 2);
        // Code "07" gives daATRE; the other fields of the same paper document show that the groups
        // after it do not overwrite it.
        EXPECT_EQ(papel[0].tpDoc, daATRE);
        EXPECT_EQ(papel[0].subser, "2");
        EXPECT_EQ(papel[0].dEmi, EncodeDate(2023, 3, 1));
        EXPECT_EQ(papel[1].tpDoc, daCTRC) << "unknown code gives the first of the table";
        ASSERT_EQ(emissores[0].idDocAnt[1].idDocAntEle.Count(), 1);
        EXPECT_EQ(emissores[0].idDocAnt[1].idDocAntEle[0].chCTe, c.chCTe) << c.Versao;
        EXPECT_EQ(emissores[0].idDocAnt[1].idDocAntEle[0].chave, c.chave) << c.Versao;
    }
}

// The insurance group nested in the multimodal modal is an insurance of the document as well.
TEST(TCTeRNorm_Seguro, MultimodalInsuranceAlsoCountsAsInsurance) {
    TCTe cte;
    // An earlier entry that must disappear: the list is read afresh, so the count of one below is
    // the multimodal insurance alone and not an addition to the old one.
    cte.infCTeNorm.seg.New().xSeg = "ANTERIOR";
    // Inside this seg the insurer's name and CNPJ lie one level deeper, in infSeg, while the
    // policy numbers lie beside it. A seg directly in infCTeNorm has xSeg at its own level, and
    // the reader must find the name in both forms.
    Ler(cte, Modal("<multimodal><COTM>COTM-1</COTM><indNegociavel>1</indNegociavel><seg><infSeg><xSeg>SEGURADORA"
                   "</xSeg><CNPJ>11222333000181</CNPJ></infSeg><nApol>AP-1</nApol><nAver>AV-1</nAver></seg>"
                   "</multimodal>"));
    const TMultimodal& m = cte.infCTeNorm.multimodal;
    EXPECT_EQ(m.COTM, "COTM-1");
    EXPECT_EQ(m.indNegociavel, inNegociavel);
    EXPECT_EQ(m.xSeg, "SEGURADORA");
    EXPECT_EQ(m.CNPJ, "11222333000181");
    EXPECT_EQ(m.nApol, "AP-1");
    EXPECT_EQ(m.nAver, "AV-1");
    // The same group now appears twice in the model, once as fields of multimodal and once as an
    // entry of seg.
    ASSERT_EQ(cte.infCTeNorm.seg.Count(), 1);
    const TSegCollectionItem& seg = cte.infCTeNorm.seg[0];
    EXPECT_EQ(seg.xSeg, "SEGURADORA");
    EXPECT_EQ(seg.nApol, "AP-1");
    EXPECT_EQ(seg.nAver, "AV-1");
    // The multimodal form has neither respSeg nor vCarga, so the entry gets the first responsible
    // party, rsRemetente, and a value of 0.
    EXPECT_EQ(seg.respSeg, rsRemetente);
    EXPECT_EQ(seg.vCarga, 0);
}

TEST(TCTeRNorm_Seguro, InsuranceDangerousGoodsAndNewVehicles) {
    TCTe cte;
    // Two peri groups at different depths: one directly in infCTeNorm, the other within infModal
    // inside aereo. The second gives its unit in infTotAP, one level below peri. The document is
    // of 2.00.
    Ler(cte, Norm("<seg><respSeg>4</respSeg><xSeg>S1</xSeg><nApol>A1</nApol><nAver>V1</nAver><vCarga>10.50</vCarga>"
                  "</seg><seg><respSeg>5</respSeg></seg>"
                  "<peri><nONU>1203</nONU><xNomeAE>GASOLINA</xNomeAE><xClaRisco>3</xClaRisco><grEmb>II</grEmb>"
                  "<qTotProd>10</qTotProd><qVolTipo>2 TAMBORES</qVolTipo><pontoFulgor>-43</pontoFulgor></peri>"
                  "<infModal versaoModal=\"3.00\"><aereo><peri><nONU>1090</nONU><qTotEmb>1 CAIXA</qTotEmb><infTotAP>"
                  "<qTotProd>5</qTotProd><uniAP>3</uniAP></infTotAP></peri></aereo></infModal>"
                  "<veicNovos><chassi>9BW</chassi><cCor>01</cCor><xCor>PRETO</xCor><cMod>123</cMod>"
                  "<vUnit>55000.00</vUnit><vFrete>800.00</vFrete></veicNovos>",
                  "2.00"));
    const TInfCTeNorm& norm = cte.infCTeNorm;
    ASSERT_EQ(norm.seg.Count(), 2);
    // Code 4 gives the issuer of the CT-e, and code 5 in the second group the payer of the
    // service.
    EXPECT_EQ(norm.seg[0].respSeg, rsEmitenteCTe);
    EXPECT_EQ(norm.seg[0].nAver, "V1");
    EXPECT_DOUBLE_EQ(norm.seg[0].vCarga, 10.5);
    EXPECT_EQ(norm.seg[1].respSeg, rsTomadorServico);
    ASSERT_EQ(norm.peri.Count(), 2) << "the air modal's dangerous goods count too";
    EXPECT_EQ(norm.peri[0].xNomeAE, "GASOLINA");
    // The flash point is text, so its minus sign is kept as written.
    EXPECT_EQ(norm.peri[0].pontoFulgor, "-43");
    // The first peri has no uniAP and gets umKG; the second has code 3 and gets umLitros. Had the
    // second group's unit been taken for the first one, both would be litres.
    EXPECT_EQ(norm.peri[0].uniAP, umKG);
    EXPECT_EQ(norm.peri[1].nONU, "1090");
    EXPECT_EQ(norm.peri[1].qTotEmb, "1 CAIXA");
    EXPECT_EQ(norm.peri[1].uniAP, umLitros);
    ASSERT_EQ(norm.veicNovos.Count(), 1);
    EXPECT_EQ(norm.veicNovos[0].xCor, "PRETO");
    EXPECT_DOUBLE_EQ(norm.veicNovos[0].vFrete, 800);
}

TEST(TCTeRNorm_Cobranca, InvoiceFromTheWholeGroupAndThreeDuplicates) {
    TCTe cte;
    // The amounts fit together: 1500 less the discount of 100 leaves 1400, which the duplicates
    // split into 500, 450 and 450. The differing numbers and dates make a swapped or repeated
    // duplicate visible.
    Ler(cte, Norm("<cobr><fat><nFat>FAT-1</nFat><vOrig>1500.00</vOrig><vDesc>100.00</vDesc><vLiq>1400.00</vLiq>"
                  "</fat><dup><nDup>001</nDup><dVenc>2023-04-09</dVenc><vDup>500.00</vDup></dup>"
                  "<dup><nDup>002</nDup><dVenc>2023-05-09</dVenc><vDup>450.00</vDup></dup>"
                  "<dup><nDup>003</nDup><dVenc>2023-06-09</dVenc><vDup>450.00</vDup></dup></cobr>"));
    const TCobr& cobr = cte.infCTeNorm.cobr;
    EXPECT_EQ(cobr.fat.nFat, "FAT-1");
    EXPECT_DOUBLE_EQ(cobr.fat.vOrig, 1500);
    EXPECT_DOUBLE_EQ(cobr.fat.vDesc, 100);
    EXPECT_DOUBLE_EQ(cobr.fat.vLiq, 1400);
    // Three duplicates must give three entries, in the order of the text; the checks below pick
    // different fields of different entries to show that they are not mixed.
    ASSERT_EQ(cobr.dup.Count(), 3);
    EXPECT_EQ(cobr.dup[0].nDup, "001");
    EXPECT_EQ(cobr.dup[1].dVenc, EncodeDate(2023, 5, 9));
    EXPECT_EQ(cobr.dup[2].nDup, "003");
    EXPECT_DOUBLE_EQ(cobr.dup[2].vDup, 450);
}

// ---------------------------------------------------------------------------------------------------------------
// Substitution and the CT-e OS groups.

TEST(TCTeRNorm_Substituicao, PayerChangeIndicator) {
    // A missing tag and an empty tag are tested apart, since they reach the reader in different
    // ways, yet both must end as tiNao. Only "1" gives tiSim here.
    const std::pair<const char*, TIndicador> casos[] = {
        {"", tiNao},
        {"<indAlteraToma>0</indAlteraToma>", tiNao},
        {"<indAlteraToma>1</indAlteraToma>", tiSim},
        {"<indAlteraToma></indAlteraToma>", tiNao},  // an empty indicator keeps the model's value
    };
    for (const auto& [indicador, esperado] : casos) {
        TCTe cte;
        Ler(cte, Norm(std::string("<infCteSub><chCte>") + Chave + "</chCte>" + indicador + "</infCteSub>"));
        EXPECT_EQ(cte.infCTeNorm.infCteSub.chCte, Chave);
        EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, esperado) << indicador;
    }
}

TEST(TCTeRNorm_Substituicao, PayerGroupsAndTheAnnulmentKeyByVersion) {
    // refCteAnu is written once, inside tomaNaoICMS and not directly in infCteSub. That makes the
    // difference between the versions visible: whether the field of infCteSub itself takes a value
    // found deeper in the group.
    const std::string sub =
        "<infCteSub><chCte>C</chCte><tomaICMS><refNF><CNPJ>11444777000161</CNPJ><mod>01</mod><serie>1</serie>"
        "<subserie>2</subserie><nro>3456</nro><valor>1500.00</valor><dEmi>2023-03-02</dEmi></refNF>"
        "<refCte>R</refCte></tomaICMS><tomaNaoICMS><refCteAnu>ANU</refCteAnu></tomaNaoICMS></infCteSub>";
    for (const char* versao : {"3.00", "2.00"}) {
        TCTe cte;
        // Filled beforehand to tell "not read" from "read as empty": in 2.00 the field must still
        // say "antes", and an empty text would mean that the reader had touched it.
        cte.infCTeNorm.infCteSub.refCteAnu = "antes";
        Ler(cte, Norm(sub, versao));
        const TInfCteSub& s = cte.infCTeNorm.infCteSub;
        EXPECT_EQ(s.tomaICMS.refCte, "R");
        EXPECT_EQ(s.tomaICMS.refNF.CNPJCPF, "11444777000161");
        // The model is text and keeps its zero, while subserie and nro are numbers.
        EXPECT_EQ(s.tomaICMS.refNF.modelo, "01");
        EXPECT_EQ(s.tomaICMS.refNF.subserie, 2);
        EXPECT_EQ(s.tomaICMS.refNF.nro, 3456);
        EXPECT_DOUBLE_EQ(s.tomaICMS.refNF.valor, 1500);
        EXPECT_EQ(s.tomaICMS.refNF.dEmi, EncodeDate(2023, 3, 2));
        // The payer's own field is filled in both versions; only the copy in infCteSub depends on
        // the version.
        EXPECT_EQ(s.tomaNaoICMS.refCteAnu, "ANU");
        // From 3.00 the first refCteAnu of the group is taken, here the one of tomaNaoICMS.
        EXPECT_EQ(s.refCteAnu, std::string(versao) == "3.00" ? "ANU" : "antes") << versao;
    }
}

TEST(TCTeRNorm_CTeOS, ServiceReferencedDocumentsGTVeAndTheRest) {
    TCTe cte;
    // The groups are put one after the other in a single text, with repeated ones given twice: the
    // second infDocRef has nothing but a chBPe, and the second infGTVe has no Comp at all.
    Ler(cte, Norm("<infServico><xDescServ>FRETAMENTO</xDescServ><infQ><qCarga>12.34567</qCarga></infQ></infServico>"
                  "<infDocRef><nDoc>0123</nDoc><serie>A</serie><subserie>1</subserie><dEmi>2023-03-05</dEmi>"
                  "<vDoc>99.90</vDoc></infDocRef><infDocRef><chBPe>BPE</chBPe></infDocRef>"
                  "<refCTeCanc>CANC</refCTeCanc>"
                  "<infGTVe><chCTe>G1</chCTe><Comp><tpComp>1</tpComp><vComp>120.00</vComp></Comp>"
                  "<Comp><tpComp>6</tpComp><vComp>30.00</vComp><xComp>ESCOLTA</xComp></Comp></infGTVe>"
                  "<infGTVe><chCTe>G2</chCTe></infGTVe>"
                  "<infGlobalizado><xObs>GLOBAL</xObs></infGlobalizado>"
                  "<infServVinc><infCTeMultimodal><chCTeMultimodal>M1</chCTeMultimodal></infCTeMultimodal>"
                  "<infCTeMultimodal><chCTeMultimodal>M2</chCTeMultimodal></infCTeMultimodal></infServVinc>"));
    const TInfCTeNorm& norm = cte.infCTeNorm;
    EXPECT_EQ(norm.infServico.xDescServ, "FRETAMENTO");
    // qCarga lies in an infQ inside infServico, but the model keeps it directly in the service. It
    // is rounded to four places: 12.34567 gives 12.3457.
    EXPECT_DOUBLE_EQ(norm.infServico.qCarga, 12.3457);
    ASSERT_EQ(norm.infDocRef.Count(), 2);
    EXPECT_EQ(norm.infDocRef[0].nDoc, "0123");
    EXPECT_EQ(norm.infDocRef[0].subserie, "1");
    EXPECT_DOUBLE_EQ(norm.infDocRef[0].vDoc, 99.9);
    // The reference by chBPe stands alone, without number, series or date, and must still make an
    // entry of its own.
    EXPECT_EQ(norm.infDocRef[1].chBPe, "BPE");
    EXPECT_EQ(norm.refCTeCanc, "CANC");
    ASSERT_EQ(norm.infGTVe.Count(), 2);
    EXPECT_EQ(norm.infGTVe[0].chCTe, "G1");
    ASSERT_EQ(norm.infGTVe[0].Comp.Count(), 2);
    // Component code 1 gives tcCustodia and code 6 gives tcOutros, the one that has its
    // description in xComp here.
    EXPECT_EQ(norm.infGTVe[0].Comp[0].tpComp, tcCustodia);
    EXPECT_EQ(norm.infGTVe[0].Comp[1].tpComp, tcOutros);
    EXPECT_EQ(norm.infGTVe[0].Comp[1].xComp, "ESCOLTA");
    // Both components lie in the first infGTVe; a search that ran past the end of its own group
    // would give them to G2 or lose the boundary between the two.
    EXPECT_EQ(norm.infGTVe[1].Comp.Count(), 0);
    EXPECT_EQ(norm.infGlobalizado.xObs, "GLOBAL");
    ASSERT_EQ(norm.infServVinc.infCTeMultimodal.Count(), 2);
    EXPECT_EQ(norm.infServVinc.infCTeMultimodal[1].chCTeMultimodal, "M2");
}

TEST(TCTeRNorm_Ausente, WithoutInfCTeNormNothingOfItChanges) {
    TCTe cte;
    // Four things are filled beforehand: a list in a nested group, a list that lies directly in
    // infCTeNorm, a list of a modal group and a plain field. The two reads below treat them
    // differently.
    cte.infCTeNorm.infDoc.infNFe.New().chave = "fica";
    cte.infCTeNorm.seg.New().xSeg = "fica";
    cte.infCTeNorm.rodo.occ.New().serie = "fica";
    cte.infCTeNorm.refCTeCanc = "fica";
    // The document has an ide and nothing after it, so the whole of infCTeNorm is skipped and the
    // four values stay.
    Ler(cte, Documento(""));
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.seg.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.rodo.occ.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.refCTeCanc, "fica");

    // Present, it reads the lists that lie directly in it afresh, and the groups it does not hold stay.
    Ler(cte, Norm(""));
    // With an empty infCTeNorm, seg and refCTeCanc are read and found absent, so they become
    // empty. infDoc and rodo are groups of their own that the text does not hold, and their lists
    // stay.
    EXPECT_EQ(cte.infCTeNorm.seg.Count(), 0);
    EXPECT_EQ(cte.infCTeNorm.refCTeCanc, "");
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.rodo.occ.Count(), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Modal groups.

TEST(TCTeRModais_Rodo, Version300ReadsRNTRCAndOrdersAndEmptiesTheOlderLists) {
    TCTe cte;
    // A reference into the model, taken before reading, so the same name shows the old entries now
    // and the result afterwards.
    TRodo& rodo = cte.infCTeNorm.rodo;
    // Fields and lists that belong to the 2.00 form of the group. Reading a rodo of 3.00 must
    // empty them; otherwise a model used twice would carry the vehicles and drivers of the earlier
    // document.
    rodo.valePed.New().nCompra = "velho";
    rodo.veic.New().placa = "velha";
    rodo.lacRodo.New().nLacre = "velho";
    rodo.moto.New().xNome = "velho";
    rodo.CIOT = "velho";
    // The first order has every field of the order and of its issuer. The second leaves out serie,
    // cInt and fone, and has another CNPJ and UF, so values carried over from the first would
    // show.
    Ler(cte, Modal("<rodo><RNTRC>12345678</RNTRC>"
                   "<occ><serie>1</serie><nOcc>4321</nOcc><dEmi>2023-03-08</dEmi><emiOcc><CNPJ>11444777000161</CNPJ>"
                   "<cInt>C1</cInt><IE>110042490114</IE><UF>SP</UF><fone>1144445555</fone></emiOcc></occ>"
                   "<occ><nOcc>4322</nOcc><dEmi>2023-03-09</dEmi><emiOcc><CNPJ>11222333000181</CNPJ><IE>1</IE>"
                   "<UF>PR</UF></emiOcc></occ></rodo>"));
    EXPECT_EQ(rodo.RNTRC, "12345678");
    ASSERT_EQ(rodo.occ.Count(), 2);
    EXPECT_EQ(rodo.occ[0].serie, "1");
    // The order number is a number in the model, unlike serie, which is text.
    EXPECT_EQ(rodo.occ[0].nOcc, 4321);
    EXPECT_EQ(rodo.occ[0].dEmi, EncodeDate(2023, 3, 8));
    EXPECT_EQ(rodo.occ[0].emiOcc.CNPJ, "11444777000161");
    EXPECT_EQ(rodo.occ[0].emiOcc.cInt, "C1");
    EXPECT_EQ(rodo.occ[0].emiOcc.fone, "1144445555");
    EXPECT_EQ(rodo.occ[1].nOcc, 4322);
    // The second order's issuer is looked for inside its own occ; a search from the start of rodo
    // would find the first issuer again.
    EXPECT_EQ(rodo.occ[1].emiOcc.CNPJ, "11222333000181");
    EXPECT_EQ(rodo.occ[1].emiOcc.UF, "PR");
    EXPECT_EQ(rodo.valePed.Count(), 0);
    EXPECT_EQ(rodo.veic.Count(), 0);
    EXPECT_EQ(rodo.lacRodo.Count(), 0);
    EXPECT_EQ(rodo.moto.Count(), 0);
    EXPECT_EQ(rodo.CIOT, "");
    // Without a lota tag the full load indicator ends as ltNao.
    EXPECT_EQ(rodo.lota, ltNao);
}

TEST(TCTeRModais_Rodo, Version200FullLoad) {
    TCTe cte;
    // The vehicle and its owner share tag names with different values: UF is SP for the vehicle
    // and PR for the owner, tpProp is T and then 1, and RNTRC appears in rodo and in prop. Here
    // the vehicle's tags come before prop; the CT-e OS test further down has its UF after it.
    Ler(cte, Modal("<rodo><RNTRC>12345678</RNTRC><dPrev>2023-03-12</dPrev><lota>1</lota><CIOT>999</CIOT>"
                   "<valePed><CNPJForn>1</CNPJForn><nCompra>VP</nCompra><CNPJPg>2</CNPJPg><vValePed>85.40</vValePed>"
                   "</valePed><veic><cInt>V1</cInt><RENAVAM>R</RENAVAM><placa>ABC1234</placa><tara>8000</tara>"
                   "<capKG>25000</capKG><capM3>90</capM3><tpProp>T</tpProp><tpVeic>1</tpVeic><tpRod>01</tpRod>"
                   "<tpCar>02</tpCar><UF>SP</UF><prop><CPF>11144477735</CPF><RNTRC>87654321</RNTRC><xNome>DONO</xNome>"
                   "<IE>ISENTO</IE><UF>PR</UF><tpProp>1</tpProp></prop></veic>"
                   "<lacRodo><nLacre>L1</nLacre></lacRodo><lacRodo><nLacre>L2</nLacre></lacRodo>"
                   "<moto><xNome>MOTORISTA</xNome><CPF>11144477735</CPF></moto></rodo>",
                   "2.00"));
    const TRodo& rodo = cte.infCTeNorm.rodo;
    EXPECT_EQ(rodo.dPrev, EncodeDate(2023, 3, 12));
    EXPECT_EQ(rodo.lota, ltSim);
    EXPECT_EQ(rodo.CIOT, "999");
    ASSERT_EQ(rodo.valePed.Count(), 1);
    EXPECT_DOUBLE_EQ(rodo.valePed[0].vValePed, 85.4);
    ASSERT_EQ(rodo.veic.Count(), 1);
    const TVeicCollectionItem& v = rodo.veic[0];
    EXPECT_EQ(v.placa, "ABC1234");
    EXPECT_EQ(v.capM3, 90);
    // The two tpProp use different tables: the letter T says that the vehicle belongs to a third
    // party, and the number 1 in prop says what kind of carrier the owner is.
    EXPECT_EQ(v.tpProp, tpTerceiro);
    EXPECT_EQ(v.tpVeic, tvReboque);
    // The codes of tpRod and tpCar have two digits, "01" for trTruck and "02" for tcFechada, while
    // tpVeic has one.
    EXPECT_EQ(v.tpRod, trTruck);
    EXPECT_EQ(v.tpCar, tcFechada);
    EXPECT_EQ(v.UF, "SP");
    // The owner's CPF arrives in the shared field CNPJCPF, as it does for the issuers of previous
    // documents.
    EXPECT_EQ(v.Prop.CNPJCPF, "11144477735");
    EXPECT_EQ(v.Prop.RNTRC, "87654321");
    EXPECT_EQ(v.Prop.UF, "PR");
    EXPECT_EQ(v.Prop.tpProp, tpTACIndependente);
    ASSERT_EQ(rodo.lacRodo.Count(), 2);
    EXPECT_EQ(rodo.lacRodo[1].nLacre, "L2");
    ASSERT_EQ(rodo.moto.Count(), 1);
    EXPECT_EQ(rodo.moto[0].CPF, "11144477735");
}

// The oldest layouts carry the documents inside the sender and one forecast date in the road group.
TEST(TCTeRModais_Rodo, Version104SpreadsTheForecastToTheSendersDocuments) {
    TCTe cte;
    // Here the invoices lie in rem and there is no infDoc. They still end up in infCTeNorm.infDoc,
    // and the single dPrev of rodo is copied to A and to B alike.
    Ler(cte, Documento("<rem><CNPJ>11444777000161</CNPJ><infNFe><chave>A</chave></infNFe>"
                       "<infNFe><chave>B</chave></infNFe></rem>"
                       "<infCTeNorm><infModal><rodo><RNTRC>1</RNTRC><dPrev>2023-03-12</dPrev></rodo></infModal>"
                       "</infCTeNorm>",
                       "1.04"));
    const TInfNFeCollection& nfe = cte.infCTeNorm.infDoc.infNFe;
    ASSERT_EQ(nfe.Count(), 2);
    EXPECT_EQ(nfe[0].dPrev, EncodeDate(2023, 3, 12));
    EXPECT_EQ(nfe[1].dPrev, EncodeDate(2023, 3, 12));

    // The same forecast in a document of 2.00, where the invoice lies in infDoc and has no dPrev:
    // its date must stay 0 and not be filled from rodo.
    TCTe v200;
    Ler(v200, Documento("<infCTeNorm><infDoc><infNFe><chave>A</chave></infNFe></infDoc>"
                        "<infModal><rodo><dPrev>2023-03-12</dPrev></rodo></infModal></infCTeNorm>",
                        "2.00"));
    EXPECT_EQ(v200.infCTeNorm.infDoc.infNFe[0].dPrev, 0) << "from 2.00 each document has its own forecast";
}

TEST(TCTeRModais_RodoOS, VehicleOwnerAndCharter) {
    TCTe cte;
    // Built so that a search by tag name alone goes wrong. The only TAF is the owner's, the only
    // NroRegEstadual is the service's, and the owner's UF (PR) comes before the vehicle's (SP).
    Ler(cte, Modal("<rodoOS><NroRegEstadual>REG-SERVICO</NroRegEstadual><veic><placa>ABC1D23</placa>"
                   "<RENAVAM>123</RENAVAM><prop><CPF>11144477735</CPF><TAF>TAF-DONO</TAF><xNome>DONO</xNome>"
                   "<IE>ISENTO</IE><UF>PR</UF><tpProp>1</tpProp></prop><UF>SP</UF></veic>"
                   "<infFretamento><tpFretamento>1</tpFretamento><dhViagem>2023-03-10T08:00:00-03:00</dhViagem>"
                   "</infFretamento></rodoOS>"));
    const TRodoOS& os = cte.infCTeNorm.rodoOS;
    // The service's own numbers are not taken from the vehicle's owner.
    EXPECT_EQ(os.TAF, "");
    EXPECT_EQ(os.NroRegEstadual, "REG-SERVICO");
    EXPECT_EQ(os.veic.placa, "ABC1D23");
    EXPECT_EQ(os.veic.RENAVAM, "123");
    // The UF after prop is the one wanted; the first one found in the veic group would be PR.
    EXPECT_EQ(os.veic.UF, "SP") << "the vehicle's UF, not its owner's";
    EXPECT_EQ(os.veic.prop.CNPJCPF, "11144477735");
    EXPECT_EQ(os.veic.prop.TAF, "TAF-DONO");
    EXPECT_EQ(os.veic.prop.NroRegEstadual, "");
    EXPECT_EQ(os.veic.prop.UF, "PR");
    EXPECT_EQ(os.veic.prop.tpProp, tpTACIndependente);
    EXPECT_EQ(os.infFretamento.tpFretamento, tfEventual);
    // The time comes out as written, 8:00, and is not moved by the offset -03:00, which would make
    // it 11:00 in UTC.
    EXPECT_EQ(os.infFretamento.dhViagem, EncodeDateTime(2023, 3, 10, 8, 0, 0));

    TCTe semFretamento;
    // A charter group whose type is empty. It must give tfNenhum and not tfEventual, the value of
    // code 1, so that "not stated" can be told from a stated type. The TAF lies directly in rodoOS
    // here and is therefore read as the service's own.
    Ler(semFretamento,
        Modal("<rodoOS><TAF>T</TAF><infFretamento><tpFretamento></tpFretamento></infFretamento></rodoOS>"));
    EXPECT_EQ(semFretamento.infCTeNorm.rodoOS.TAF, "T");
    EXPECT_EQ(semFretamento.infCTeNorm.rodoOS.infFretamento.tpFretamento, tfNenhum);
}

TEST(TCTeRModais_Aereo, HandlingCodesByVersion) {
    struct Caso {
        const char* Versao;
        const char* Codigos;
        std::vector<TpInfManu> Esperados;
    };
    // Each version has its own numbering, so a code means nothing without the version: imCEEAV is
    // "01" in 3.00 but "10" in 2.00. A table used for the wrong version would give another
    // instruction without any error.
    const Caso casos[] = {
        {"3.00", "<cInfManu>01</cInfManu><cInfManu>99</cInfManu>", {imCEEAV, imOUTRO}},
        {"2.00", "<cInfManu>2</cInfManu><cInfManu>10</cInfManu>", {imAPCDEA, imCEEAV}},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        // The codes are repeated tags without a group around them, and they stand between xDime
        // and cIMP; both neighbours are checked to show that reading the list does not disturb
        // them.
        Ler(cte, Modal(std::string("<aereo><nMinu>12345</nMinu><nOCA>OCA</nOCA><dPrevAereo>2023-03-11</dPrevAereo>"
                                   "<xLAgEmi>AG</xLAgEmi><IdT>ID</IdT><natCarga><xDime>1X2X3</xDime>") +
                           c.Codigos +
                           "<cIMP>AVI</cIMP></natCarga><tarifa><CL>G</CL><cTar>A1</cTar><vTar>1250.50</vTar>"
                           "</tarifa></aereo>",
                       c.Versao));
        const TAereo& a = cte.infCTeNorm.aereo;
        EXPECT_EQ(a.nMinu, 12345);
        EXPECT_EQ(a.nOCA, "OCA");
        EXPECT_EQ(a.dPrevAereo, EncodeDate(2023, 3, 11));
        EXPECT_EQ(a.xLAgEmi, "AG");
        EXPECT_EQ(a.IdT, "ID");
        EXPECT_EQ(a.tarifa.CL, "G");
        EXPECT_EQ(a.tarifa.cTar, "A1");
        EXPECT_DOUBLE_EQ(a.tarifa.vTar, 1250.5);
        EXPECT_EQ(a.natCarga.xDime, "1X2X3");
        EXPECT_EQ(a.natCarga.cIMP, "AVI");
        // Must match before the loop, which indexes the list by the number of expected codes and
        // would otherwise run past its end.
        ASSERT_EQ(a.natCarga.cinfManu.Count(), static_cast<int>(c.Esperados.size())) << c.Versao;
        for (size_t i = 0; i < c.Esperados.size(); ++i)
            EXPECT_EQ(a.natCarga.cinfManu[static_cast<int>(i)].nInfManu, c.Esperados[i]) << c.Versao << " " << i;
    }
}

TEST(TCTeRModais_Aquav, ContainersWithSealsAndDocuments) {
    TCTe cte;
    // Balsas, containers, and the seals and documents inside the containers are nested lists
    // within one group, and tpNav follows the last container. The second container has nothing but
    // its number.
    Ler(cte, Modal("<aquav><vPrest>3000.00</vPrest><vAFRMM>750.25</vAFRMM><nBooking>B</nBooking><nCtrl>C</nCtrl>"
                   "<xNavio>NAVIO</xNavio><balsa><xBalsa>B1</xBalsa></balsa><balsa><xBalsa>B2</xBalsa></balsa>"
                   "<nViag>2023</nViag><direc>S</direc><prtEmb>SANTOS</prtEmb><prtTrans>RIO</prtTrans>"
                   "<prtDest>SUAPE</prtDest><irin>PP1234</irin>"
                   "<detCont><nCont>MSCU1</nCont><lacre><nLacre>L1</nLacre></lacre><lacre><nLacre>L2</nLacre></lacre>"
                   "<infDoc><infNF><Serie>1</Serie><nDoc>123</nDoc><unidRat>1.5</unidRat></infNF>"
                   "<infNFe><chave>K</chave><unidRat>2.125</unidRat></infNFe></infDoc></detCont>"
                   "<detCont><nCont>MSCU2</nCont></detCont><tpNav>1</tpNav></aquav>"));
    const TAquav& a = cte.infCTeNorm.aquav;
    EXPECT_DOUBLE_EQ(a.vPrest, 3000);
    EXPECT_DOUBLE_EQ(a.vAFRMM, 750.25);
    EXPECT_EQ(a.nBooking, "B");
    EXPECT_EQ(a.nCtrl, "C");
    EXPECT_EQ(a.xNavio, "NAVIO");
    ASSERT_EQ(a.balsa.Count(), 2);
    // Each balsa is a group of its own with one name; the second name proves that the list goes
    // beyond the first.
    EXPECT_EQ(a.balsa[1].xBalsa, "B2");
    EXPECT_EQ(a.nViag, "2023");
    // The direction is a letter, S for south, while tpNav is a number, 1 for cabotage.
    EXPECT_EQ(a.direc, drSul);
    EXPECT_EQ(a.prtTrans, "RIO");
    EXPECT_EQ(a.tpNav, tnCabotagem);
    EXPECT_EQ(a.irin, "PP1234");
    ASSERT_EQ(a.detCont.Count(), 2);
    const TdetContCollectionItem& c = a.detCont[0];
    EXPECT_EQ(c.nCont, "MSCU1");
    ASSERT_EQ(c.Lacre.Count(), 2);
    EXPECT_EQ(c.Lacre[1].nLacre, "L2");
    ASSERT_EQ(c.infDoc.infNF.Count(), 1);
    // The tag is written Serie here, with a capital, and must still fill the field serie.
    EXPECT_EQ(c.infDoc.infNF[0].serie, "1");
    EXPECT_EQ(c.infDoc.infNF[0].nDoc, "123");
    EXPECT_DOUBLE_EQ(c.infDoc.infNF[0].unidRat, 1.5);
    ASSERT_EQ(c.infDoc.infNFe.Count(), 1);
    EXPECT_EQ(c.infDoc.infNFe[0].chave, "K");
    EXPECT_DOUBLE_EQ(c.infDoc.infNFe[0].unidRat, 2.125) << "a Double field keeps what it reads";
    // The second container has no seals and no documents; counts of 0 show that those of the first
    // do not pass to it.
    EXPECT_EQ(a.detCont[1].Lacre.Count(), 0);
    EXPECT_EQ(a.detCont[1].infDoc.infNF.Count(), 0);
}

// One railway, shared by the two tests below. They place it at different levels, inside trafMut or
// directly in ferrov, and the version decides at which level it is read.
const char* FerroEnv =
    "<ferroEnv><CNPJ>11444777000161</CNPJ><cInt>F1</cInt><IE>110042490114</IE><xNome>FERROVIA</xNome>"
    "<enderFerro><xLgr>AV</xLgr><nro>10</nro><xBairro>B</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
    "<CEP>01001000</CEP><UF>SP</UF></enderFerro></ferroEnv>";

TEST(TCTeRModais_Ferrov, Version300ReadsFreightAndRailwaysOnlyInMutualTraffic) {
    TCTe proprio;
    // Values set beforehand, because the text below puts vFrete and ferroEnv directly in ferrov,
    // where 3.00 does not look for them. They must come through untouched: neither 99 nor 0, and
    // no second railway.
    proprio.infCTeNorm.ferrov.vFrete = 11;
    proprio.infCTeNorm.ferrov.ferroEnv.New().xNome = "fica";
    Ler(proprio, Modal(std::string("<ferrov><tpTraf>0</tpTraf><fluxo>FX</fluxo><vFrete>99.00</vFrete>") + FerroEnv +
                       "</ferrov>"));
    EXPECT_EQ(proprio.infCTeNorm.ferrov.tpTraf, ttProprio);
    EXPECT_EQ(proprio.infCTeNorm.ferrov.fluxo, "FX");
    EXPECT_DOUBLE_EQ(proprio.infCTeNorm.ferrov.vFrete, 11) << "outside trafMut the freight is not read";
    ASSERT_EQ(proprio.infCTeNorm.ferrov.ferroEnv.Count(), 1);
    EXPECT_EQ(proprio.infCTeNorm.ferrov.ferroEnv[0].xNome, "fica");

    TCTe mutuo;
    // The same two elements, now inside trafMut, where 3.00 reads them. fluxo comes after the
    // group and must still be found.
    Ler(mutuo, Modal(std::string("<ferrov><tpTraf>1</tpTraf><trafMut><respFat>1</respFat><ferrEmi>2</ferrEmi>"
                                 "<vFrete>8200.40</vFrete><chCTeFerroOrigem>K</chCTeFerroOrigem>") +
                     FerroEnv + "</trafMut><fluxo>FX-01</fluxo></ferrov>"));
    const TFerrov& f = mutuo.infCTeNorm.ferrov;
    EXPECT_EQ(f.tpTraf, ttMutuo);
    // Code 1 stands for the railway of origin and 2 for that of destination. The two fields get
    // different codes here, and the 2.00 test swaps them, so reading one for the other shows in
    // both.
    EXPECT_EQ(f.trafMut.respFat, tmOrigem);
    EXPECT_EQ(f.trafMut.ferrEmi, tmDestino);
    EXPECT_EQ(f.trafMut.chCTeFerroOrigem, "K");
    EXPECT_DOUBLE_EQ(f.vFrete, 8200.4);
    EXPECT_EQ(f.fluxo, "FX-01");
    ASSERT_EQ(f.ferroEnv.Count(), 1);
    EXPECT_EQ(f.ferroEnv[0].CNPJ, "11444777000161");
    EXPECT_EQ(f.ferroEnv[0].cInt, "F1");
    EXPECT_EQ(f.ferroEnv[0].enderFerro.cMun, 3550308);
    // The CEP is a number in the model, so "01001000" loses its leading zero and becomes 1001000.
    EXPECT_EQ(f.ferroEnv[0].enderFerro.CEP, 1001000);
    EXPECT_EQ(f.ferroEnv[0].enderFerro.UF, "SP");
}

TEST(TCTeRModais_Ferrov, Version200ReadsWagonsAndRailwaysInTheGroup) {
    TCTe cte;
    // In 2.00 the freight, the railways and the wagons lie directly in ferrov, after trafMut. The
    // key NAO is put into trafMut on purpose: that tag belongs to 3.00 and must be left alone.
    Ler(cte, Modal(std::string("<ferrov><tpTraf>1</tpTraf><trafMut><respFat>2</respFat><ferrEmi>1</ferrEmi>"
                               "<chCTeFerroOrigem>NAO</chCTeFerroOrigem></trafMut><fluxo>FX</fluxo><idTrem>T7</idTrem>"
                               "<vFrete>500.00</vFrete>") +
                       FerroEnv +
                       "<detVag><nVag>12345678</nVag><cap>80.00</cap><tpVag>GDT</tpVag><pesoR>75.50</pesoR>"
                       "<pesoBC>70.25</pesoBC></detVag><detVag><nVag>2</nVag></detVag></ferrov>",
                   "2.00"));
    const TFerrov& f = cte.infCTeNorm.ferrov;
    EXPECT_EQ(f.trafMut.respFat, tmDestino);
    EXPECT_EQ(f.trafMut.ferrEmi, tmOrigem);
    EXPECT_EQ(f.trafMut.chCTeFerroOrigem, "") << "not part of the older layout";
    EXPECT_EQ(f.idTrem, "T7");
    EXPECT_DOUBLE_EQ(f.vFrete, 500);
    ASSERT_EQ(f.ferroEnv.Count(), 1);
    EXPECT_EQ(f.ferroEnv[0].enderFerro.xMun, "SAO PAULO");
    // The second wagon has nothing but its number, so the list must count it although the other
    // tags are missing.
    ASSERT_EQ(f.detVag.Count(), 2);
    EXPECT_EQ(f.detVag[0].nVag, 12345678);
    EXPECT_DOUBLE_EQ(f.detVag[0].cap, 80);
    EXPECT_EQ(f.detVag[0].tpVag, "GDT");
    EXPECT_DOUBLE_EQ(f.detVag[0].pesoR, 75.5);
    EXPECT_DOUBLE_EQ(f.detVag[0].pesoBC, 70.25);
    EXPECT_EQ(f.detVag[1].nVag, 2);
}

// The layout gives the pipeline tariff six places, and the model keeps all of them.
TEST(TCTeRModais_Duto, TariffKeepsSixPlaces) {
    TCTe cte;
    // With the four places of a Currency field the tariff would come back as 0.1235, so six places
    // need a Double in the model.
    Ler(cte, Modal("<duto><vTar>0.123456</vTar><dIni>2023-03-01</dIni><dFim>2023-03-31</dFim></duto>"));
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.duto.vTar, 0.123456);
    EXPECT_EQ(cte.infCTeNorm.duto.dIni, EncodeDate(2023, 3, 1));
    EXPECT_EQ(cte.infCTeNorm.duto.dFim, EncodeDate(2023, 3, 31));
}

TEST(TCTeRModais, EveryModalGroupPresentIsReadWhateverTheModalCode) {
    TCTe cte;
    // rodo and duto lie together in one infModal, and aereo stands outside it, directly in
    // infCTeNorm. The three are read, so finding a modal group depends neither on the modal code
    // nor on the infModal around it.
    Ler(cte, Norm("<infModal versaoModal=\"3.00\"><rodo><RNTRC>R</RNTRC></rodo><duto><vTar>1.5</vTar></duto>"
                  "</infModal><aereo><nMinu>7</nMinu></aereo>"));
    // The ide of Documento has no modal tag, so this is the value a missing code gives; the duto
    // and aereo groups are read in spite of it.
    EXPECT_EQ(cte.ide.modal, mdRodoviario);
    EXPECT_EQ(cte.infCTeNorm.rodo.RNTRC, "R");
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.duto.vTar, 1.5);
    EXPECT_EQ(cte.infCTeNorm.aereo.nMinu, 7);
}

TEST(TCTeRModais, MalformedDateInAModalFails) {
    // Month and day need two digits: "2023-3-1" is refused and not guessed at. A bad date is an
    // error that names the text, unlike a bad qtdRat, which gives 0. The second case has its date
    // one level deeper, inside occ.
    EXPECT_EQ(Falha(Modal("<duto><vTar>1</vTar><dIni>2023-3-1</dIni></duto>")),
              "'2023-3-1' não é uma data ou hora válida");
    EXPECT_EQ(Falha(Modal("<rodo><occ><dEmi>ontem</dEmi></occ></rodo>")), "'ontem' não é uma data ou hora válida");
}

// The sample documents of the test data read whole, their normal content included.
TEST(TCTeRNorm_Amostras, SampleDocumentsReadTheirContent) {
    // Reads in binary mode so that line ends and accented characters reach the reader as they are
    // in the file. A file that cannot be opened gives an empty text, and the checks that follow
    // then fail.
    auto ler = [](const std::string& Nome) {
        std::ifstream f(ArquivoDadosTeste("cte/" + Nome), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    };
    TCTe cte;
    // A document of model 57 with cargo, one electronic invoice and the road group, each checked
    // by a value or two.
    Ler(cte, ler("cte57.xml"));
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.infCarga.vCarga, 50000);
    ASSERT_EQ(cte.infCTeNorm.infCarga.infQ.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.infCarga.infQ[0].cUnid, uKG);
    ASSERT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe[0].chave, "35230311222333000181550010000012341000012345");
    EXPECT_EQ(cte.infCTeNorm.rodo.RNTRC, "12345678");

    TCTe os;
    Ler(os, ler("cteos67.xml"));
    EXPECT_EQ(os.infCTeNorm.infServico.xDescServ, "FRETAMENTO EVENTUAL");

    TCTe gtve;
    // Set beforehand because an empty field would prove nothing: the text must still be there
    // after reading, which shows that the service group was left alone.
    gtve.infCTeNorm.infServico.xDescServ = "fica";
    Ler(gtve, ler("gtve64.xml"));
    EXPECT_EQ(gtve.infCTeNorm.infServico.xDescServ, "fica") << "a GTV-e has no normal content";
}

}  // namespace

}  // namespace pcte_cte_r_norm_test
