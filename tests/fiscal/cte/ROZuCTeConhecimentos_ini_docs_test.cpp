// The CT-e as INI exchange text, cargo and documents: carried documents with their units and seals, previous
// documents, insurance, billing, the CT-e OS references, the GTV-e data, substitution, complement, annulment,
// downloaders and the limits of the numbering. Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CTeFixture.h"
#include "CTeIniFixture.h"
#include "ConhecimentoFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/DateTime.h"

namespace rozu_cte_conhecimentos_ini_docs_test {
using namespace cte;
using namespace cte_teste;

namespace {

// Checks both directions of the INI exchange text. Round trips write a changed fixture document
// with ConferirIdasEVoltas and read the text into a second component, while ConferirLeituras takes
// handwritten text and, where a case gives one, a function that fills the document before the
// reading. The class adds nothing to its base, which supplies the separator of the run and Dec,
// the helper that spells a number with it; its own name is what ties these tests to their two
// parameter values.
class CTeIniDocumentos : public SeparadorDecimal {};

// A document of the fixture for the component's model, changed by Preparar and generated (so that it has a key).
std::string Escrito(ComponenteCTeTeste& t, const std::function<void(TCTe&)>& Preparar) {
    // The document belongs to the component passed in, so the reference is good only while that
    // component lives.
    Conhecimento& doc = t.NovoDocumento();
    Preparar(doc.CTe);
    doc.GerarXML();
    return doc.GerarCTeIni();
}

// The text read into a new document of a fresh component configured for Modelo.
TCTe Relido(const std::string& Texto, TModeloCTe Modelo) {
    // A component of its own keeps the written document's state out of the result: whatever the
    // checks find must have come through the text. The document is returned by value because the
    // component goes away with this call.
    ComponenteCTeTeste u(Modelo);
    Conhecimento& doc = u.Componente.Conhecimentos().Add();
    doc.LerArqIni(Texto);
    return doc.CTe;
}

// A written group and how it reads back.
struct CasoIdaEVolta {
    const char* Nome;
    TModeloCTe Modelo;
    std::function<void(TCTe&)> Preparar;
    // Receives the text as well as the document read from it, so a case can pin the exact lines
    // and also show which values the text does not carry.
    std::function<void(const std::string& Texto, const TCTe& Lido)> Confere;
};

void ConferirIdasEVoltas(const std::vector<CasoIdaEVolta>& Casos) {
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteCTeTeste t(c.Modelo);
        // The text is made once and used for both the line checks and the reading, so both look at
        // the same output. Each case gets a new component, and no list carries over from the case
        // before.
        const std::string texto = Escrito(t, c.Preparar);
        c.Confere(texto, Relido(texto, c.Modelo));
    }
}

const std::string ChaveNFe2 = "35230311444777000161550010000043221000000107";

INSTANTIATE_TEST_SUITE_P(Separadores, CTeIniDocumentos, ::testing::Values(',', '.'));

// ---------------------------------------------------------------------------------------------------------------
// Carried documents

TEST_P(CTeIniDocumentos, CarriedDocumentsAreWrittenAndReadBack) {
    ConferirIdasEVoltas({
        {"two NF-e keys", moCTe,
         [](TCTe& c) {
             // Starts from an empty list, so that the two new items are numbered 001 and 002 and
             // the count after reading is exactly 2.
             c.infCTeNorm.infDoc.infNFe.Clear();
             for (const std::string& chave : {ChaveNFeFixture(), ChaveNFe2}) {
                 TInfNFeCollectionItem& nfe = c.infCTeNorm.infDoc.infNFe.New();
                 nfe.chave = chave;
                 nfe.PIN = "1234";
                 nfe.dPrev = EncodeDate(2023, 3, 15);
             }
         },
         [](const std::string& texto, const TCTe& lido) {
             // The whole section body is compared, which also proves that no further key is
             // written: dPrev was set above but has no line here.
             EXPECT_EQ(LinhasDaSecao(texto, "infNFe001"), "chave=" + ChaveNFeFixture() + "\r\nPIN=1234\r\n");
             EXPECT_EQ(LinhasDaSecao(texto, "infNFe002"), "chave=" + ChaveNFe2 + "\r\nPIN=1234\r\n");
             const auto& nfe = lido.infCTeNorm.infDoc.infNFe;
             ASSERT_EQ(nfe.Count(), 2);
             EXPECT_EQ(nfe[1].chave, ChaveNFe2);
             EXPECT_EQ(nfe[1].PIN, "1234");
             // With no dPrev line in the text, the date set to 15/03/2023 comes back as 0, the
             // value of a date that was not given.
             EXPECT_EQ(nfe[0].dPrev, 0);
             EXPECT_EQ(nfe[1].dPrev, 0);
         }},
        {"a producer's invoice", moCTe,
         [](TCTe& c) {
             TInfNFCollectionItem& nf = c.infCTeNorm.infDoc.infNF.New();
             nf.modelo = moNFProdutor;
             nf.serie = "1";
             nf.nDoc = "123";
             nf.dEmi = EncodeDate(2023, 3, 1);
             nf.vNF = 1234.56;
             nf.nCFOP = 5102;
             nf.nPeso = 10.5;
         },
         [this](const std::string& texto, const TCTe& lido) {
             const std::string linhas = LinhasDaSecao(texto, "infNF001");
             // The kind of invoice is written as its code, here 04 for moNFProdutor. The line
             // break before the key makes the search match a whole line and not the tail of a
             // longer key; it also means that the key cannot be the first of its section.
             EXPECT_NE(linhas.find("\r\nmod=04\r\n"), std::string::npos) << linhas;
             // Dec is given the number with a comma and returns it as the current run writes it,
             // so the same expectation serves both separators.
             EXPECT_NE(linhas.find("\r\nvNF=" + Dec("1234,56") + "\r\n"), std::string::npos) << linhas;
             // Dates are written day first: 1 March 2023 becomes 01/03/2023.
             EXPECT_NE(linhas.find("\r\ndEmi=01/03/2023\r\n"), std::string::npos) << linhas;
             ASSERT_EQ(lido.infCTeNorm.infDoc.infNF.Count(), 1);
             const TInfNFCollectionItem& nf = lido.infCTeNorm.infDoc.infNF[0];
             EXPECT_EQ(nf.modelo, moNFProdutor);
             EXPECT_EQ(nf.nDoc, "123");
             EXPECT_EQ(nf.dEmi, EncodeDate(2023, 3, 1));
             EXPECT_DOUBLE_EQ(nf.vNF, 1234.56);
             EXPECT_EQ(nf.nCFOP, 5102);
             EXPECT_DOUBLE_EQ(nf.nPeso, 10.5);
         }},
    });
}

TEST_P(CTeIniDocumentos, CarriedDocumentsAndTheirUnitsAreRead) {
    // The number has three digits for the document and three for the unit, and the name does not
    // say which kind of document is meant. The same text can therefore follow infNF001, infNFe001
    // or infOutros001.
    const std::string unidade = "[infUnidTransp001001]\r\nidUnidTransp=ABC1234\r\n";
    // One unit, of the default kind, on the first document of whichever kind.
    const auto UmaUnidade = [](const auto& Lista) {
        // The lists have different item types, hence the generic parameter. The counts are
        // asserted first so that no missing item is indexed.
        ASSERT_EQ(Lista.Count(), 1);
        ASSERT_EQ(Lista[0].infUnidTransp.Count(), 1);
        EXPECT_EQ(Lista[0].infUnidTransp[0].tpUnidTransp, utRodoTracao);
        EXPECT_EQ(Lista[0].infUnidTransp[0].idUnidTransp, "ABC1234");
        EXPECT_EQ(Lista[0].infUnidCarga.Count(), 0);
    };
    // Each level adds three digits to the section number: lacUnidCarga001002003004 is seal 4 of
    // cargo unit 3 in transport unit 2 of document 1. Units are looked up from 001 upwards and the
    // first missing number ends the list, so in the gap case infUnidTransp001002 on its own gives
    // no unit at all.
    ConferirLeituras({
        {"a section without mod ends the list",
         IniMinimo("[infNF001]\r\nmod=01\r\nnDoc=1\r\n[infNF002]\r\nnDoc=2\r\n[infNF003]\r\nmod=04\r\n"),
         [](const TCTe& c) {
             // The presence of mod decides whether an invoice exists. infNF002 has only nDoc=2, so
             // the reading stops there and the complete infNF003 is not reached.
             ASSERT_EQ(c.infCTeNorm.infDoc.infNF.Count(), 1);
             EXPECT_EQ(c.infCTeNorm.infDoc.infNF[0].modelo, moNF011AAvulsa);
         }},
        {"unit of an invoice", IniMinimo("[infNF001]\r\nmod=01\r\n" + unidade),
         [&](const TCTe& c) { UmaUnidade(c.infCTeNorm.infDoc.infNF); }},
        {"unit of an NF-e", IniMinimo("[infNFe001]\r\nchave=" + ChaveNFeFixture() + "\r\n" + unidade),
         [&](const TCTe& c) { UmaUnidade(c.infCTeNorm.infDoc.infNFe); }},
        {"unit of another document", IniMinimo("[infOutros001]\r\nnDoc=77\r\ndescOutros=Declaração\r\n" + unidade),
         [&](const TCTe& c) {
             UmaUnidade(c.infCTeNorm.infDoc.infOutros);
             // The section has no tpDoc key; tdDeclaracao is what the reader gives without one.
             EXPECT_EQ(c.infCTeNorm.infDoc.infOutros[0].tpDoc, tdDeclaracao);
             EXPECT_EQ(c.infCTeNorm.infDoc.infOutros[0].descOutros, "Declaração");
         }},
        {"a gap before the first unit",
         IniMinimo("[infNFe001]\r\nchave=K\r\n[infUnidTransp001002]\r\nidUnidTransp=X\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[0].infUnidTransp.Count(), 0); }},
        {"units and seals at every level",
         IniMinimo("[infNFe001]\r\nchave=K\r\n"
                   "[infUnidTransp001001]\r\nidUnidTransp=T1\r\n[infUnidCarga001001001]\r\nidUnidCarga=T1C1\r\n"
                   "[infUnidTransp001002]\r\ntpUnidTransp=2\r\nidUnidTransp=T2\r\nqtdRat=" +
                   Dec("1,5") +
                   "\r\n"
                   "[lacUnidTransp001002001]\r\nnLacre=LT1\r\n"
                   "[infUnidCarga001002001]\r\nidUnidCarga=C1\r\n[infUnidCarga001002002]\r\nidUnidCarga=C2\r\n"
                   "[infUnidCarga001002003]\r\ntpUnidCarga=3\r\nidUnidCarga=C3\r\n"
                   "[lacUnidCarga001002003001]\r\nnLacre=L1\r\n[lacUnidCarga001002003002]\r\nnLacre=L2\r\n"
                   "[lacUnidCarga001002003003]\r\nnLacre=L3\r\n[lacUnidCarga001002003004]\r\nnLacre=Lacre Ação\r\n"
                   "[infUnidCarga001001]\r\nidUnidCarga=P1\r\n[lacUnidCarga001001001]\r\nnLacre=PL1\r\n"),
         [](const TCTe& c) {
             const TInfNFeCollectionItem& nfe = c.infCTeNorm.infDoc.infNFe[0];
             ASSERT_EQ(nfe.infUnidTransp.Count(), 2);
             // The only transport seal is numbered 001002001, which places it in the second unit,
             // so the first must stay without seals.
             EXPECT_EQ(nfe.infUnidTransp[0].lacUnidTransp.Count(), 0);
             // The nine digits of infUnidCarga001001001 put T1C1 inside the first transport unit,
             // not directly under the NF-e.
             ASSERT_EQ(nfe.infUnidTransp[0].infUnidCarga.Count(), 1);
             EXPECT_EQ(nfe.infUnidTransp[0].infUnidCarga[0].idUnidCarga, "T1C1");
             const TinfUnidTranspCollectionItem& t2 = nfe.infUnidTransp[1];
             // T2 gives tpUnidTransp=2, read as utRodoReboque, while units without the key come
             // out as utRodoTracao.
             EXPECT_EQ(t2.tpUnidTransp, utRodoReboque);
             EXPECT_DOUBLE_EQ(t2.qtdRat, 1.5);
             ASSERT_EQ(t2.lacUnidTransp.Count(), 1);
             EXPECT_EQ(t2.lacUnidTransp[0].nLacre, "LT1");
             ASSERT_EQ(t2.infUnidCarga.Count(), 3);
             // C1 has no tpUnidCarga and becomes a container; C3 gives 3 and becomes a pallet.
             EXPECT_EQ(t2.infUnidCarga[0].tpUnidCarga, ucContainer);
             EXPECT_EQ(t2.infUnidCarga[0].lacUnidCarga.Count(), 0);
             EXPECT_EQ(t2.infUnidCarga[2].tpUnidCarga, ucPallet);
             // All four seals carry the prefix 001002003, so they go to C3 alone and C1 keeps
             // none. The last one also shows that accented text survives.
             ASSERT_EQ(t2.infUnidCarga[2].lacUnidCarga.Count(), 4);
             EXPECT_EQ(t2.infUnidCarga[2].lacUnidCarga[3].nLacre, "Lacre Ação");
             // infUnidCarga001001 has only two groups of digits, document and unit, so P1 hangs on
             // the NF-e itself. Its seal follows the same pattern, 001001001, with no transport
             // unit in the number.
             ASSERT_EQ(nfe.infUnidCarga.Count(), 1);
             EXPECT_EQ(nfe.infUnidCarga[0].idUnidCarga, "P1");
             ASSERT_EQ(nfe.infUnidCarga[0].lacUnidCarga.Count(), 1);
             EXPECT_EQ(nfe.infUnidCarga[0].lacUnidCarga[0].nLacre, "PL1");
         }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Previous documents

TEST_P(CTeIniDocumentos, PreviousDocumentsAreRead) {
    // The return type is spelled out because a lambda would otherwise return a copy of the
    // collection. The reference points into the document passed in.
    const auto Papeis = [](const TCTe& c, int Emissor, int Item) -> const TIdDocAntPapCollection& {
        return c.infCTeNorm.docAnt.emiDocAnt[Emissor].idDocAnt[Item].idDocAntPap;
    };
    ConferirLeituras({
        {"DocAnt stands in for a missing emiDocAnt",
         IniMinimo("[DocAnt001]\r\nCNPJCPF=11444777000161\r\nUF=PR\r\nxNome=Transportes Ação\r\n"
                   "[idDocAntPap001001]\r\ntpDoc=01\r\nserie=1\r\nsubser=2\r\nnDoc=10\r\ndEmi=01/03/2023\r\n"
                   "[idDocAntPap001002]\r\nnDoc=11\r\n"),
         [&](const TCTe& c) {
             // There is no emiDocAnt001 in this text, so the issuer is taken from DocAnt001.
             ASSERT_EQ(c.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
             const TEmiDocAntCollectionItem& e = c.infCTeNorm.docAnt.emiDocAnt[0];
             EXPECT_EQ(e.xNome, "Transportes Ação");
             EXPECT_EQ(e.UF, "PR");
             // An issuer's paper documents share one idDocAnt item, whatever their number: 001001
             // and 001002 are two entries of idDocAntPap, not two items.
             ASSERT_EQ(e.idDocAnt.Count(), 1);
             const TIdDocAntPapCollection& p = Papeis(c, 0, 0);
             ASSERT_EQ(p.Count(), 2);
             // tpDoc=01 is read as daCTAC; the second document has no tpDoc and becomes daCTRC.
             EXPECT_EQ(p[0].tpDoc, daCTAC);
             EXPECT_EQ(p[0].subser, "2");
             EXPECT_EQ(p[0].dEmi, EncodeDate(2023, 3, 1));
             EXPECT_EQ(p[1].tpDoc, daCTRC);
             EXPECT_EQ(p[1].nDoc, "11");
             EXPECT_EQ(e.idDocAnt[0].idDocAntEle.Count(), 0);
         }},
        {"emiDocAnt before DocAnt", IniMinimo("[emiDocAnt001]\r\nxNome=A\r\n[DocAnt001]\r\nxNome=B\r\n"),
         [](const TCTe& c) {
             // When both names exist for a number, emiDocAnt is used and DocAnt is ignored,
             // neither merged nor added as a second issuer.
             ASSERT_EQ(c.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
             EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0].xNome, "A");
             // An issuer without any document sections gets no empty idDocAnt item.
             EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0].idDocAnt.Count(), 0);
         }},
        {"paper documents from idDocAnt",
         IniMinimo("[emiDocAnt001]\r\nxNome=A\r\n[idDocAnt001001]\r\nnDoc=20\r\n[idDocAnt001002]\r\nnDoc=21\r\n"
                   "[idDocAntPap001003]\r\nnDoc=22\r\n"),
         [&](const TCTe& c) {
             const TIdDocAntPapCollection& p = Papeis(c, 0, 0);
             // The section name is chosen anew for each number: 001 and 002 are found as idDocAnt,
             // 003 as idDocAntPap, and the three land in one list in that order.
             ASSERT_EQ(p.Count(), 3);
             EXPECT_EQ(p[1].nDoc, "21");
             EXPECT_EQ(p[2].nDoc, "22");
         }},
        {"electronic documents in an item of their own",
         IniMinimo("[emiDocAnt001]\r\nxNome=A\r\n[idDocAntPap001001]\r\nnDoc=1\r\n"
                   "[idDocAntEle001001]\r\nchCTe=K1\r\n[idDocAntEle001002]\r\nchCTe=K2\r\n"
                   "[emiDocAnt002]\r\nxNome=B\r\n[idDocAntEle002001]\r\nchCTe=K3\r\n"),
         [&](const TCTe& c) {
             const auto& emissores = c.infCTeNorm.docAnt.emiDocAnt;
             ASSERT_EQ(emissores.Count(), 2);
             // Paper and electronic documents are kept in separate idDocAnt items, paper first.
             // Issuer A has both kinds, so its two electronic keys are in item 1.
             ASSERT_EQ(emissores[0].idDocAnt.Count(), 2);
             EXPECT_EQ(Papeis(c, 0, 0).Count(), 1);
             const TIdDocAntEleCollection& ele = emissores[0].idDocAnt[1].idDocAntEle;
             ASSERT_EQ(ele.Count(), 2);
             EXPECT_EQ(ele[1].chCTe, "K2");
             // Issuer B has no paper documents, and no empty item is left in their place: the
             // electronic ones move up to item 0. Code that looks for them must not count on a
             // fixed index.
             ASSERT_EQ(emissores[1].idDocAnt.Count(), 1);
             EXPECT_EQ(emissores[1].idDocAnt[0].idDocAntPap.Count(), 0);
             ASSERT_EQ(emissores[1].idDocAnt[0].idDocAntEle.Count(), 1);
             EXPECT_EQ(emissores[1].idDocAnt[0].idDocAntEle[0].chCTe, "K3");
         }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Insurance, billing and the documents a CT-e OS refers to

TEST_P(CTeIniDocumentos, InsuranceBillingAndReferencesAreWrittenAndReadBack) {
    // The same data serves both models, so the two cases below differ only in what each model's
    // text carries.
    const auto Seguro = [](TCTe& c) {
        TSegCollectionItem& s = c.infCTeNorm.seg.New();
        s.respSeg = rsEmitenteCTe;
        s.xSeg = "Seguradora Ação";
        s.nApol = "APL-1";
        s.nAver = "AV-9";
        s.vCarga = 15432.1;
    };
    ConferirIdasEVoltas({
        {"one insurance item of a CT-e OS", moCTeOS, Seguro,
         [](const std::string& texto, const TCTe& lido) {
             // A CT-e OS writes its insurance under Seg with three keys. nAver and vCarga were set
             // as well, but they have no line here.
             EXPECT_EQ(LinhasDaSecao(texto, "Seg001"), "respSeg=4\r\nxSeg=Seguradora Ação\r\nnApol=APL-1\r\n");
             EXPECT_FALSE(TemSecao(texto, "infSeg001"));
             ASSERT_EQ(lido.infCTeNorm.seg.Count(), 1);
             EXPECT_EQ(lido.infCTeNorm.seg[0].respSeg, rsEmitenteCTe);
             EXPECT_EQ(lido.infCTeNorm.seg[0].xSeg, "Seguradora Ação");
         }},
        {"one insurance item of a CT-e", moCTe, Seguro,
         [this](const std::string& texto, const TCTe& lido) {
             // A CT-e writes the same item under infSeg and adds nAver and vCarga, which is why
             // only this case checks them after reading. The two section names exclude each other.
             EXPECT_EQ(LinhasDaSecao(texto, "infSeg001"),
                       "respSeg=4\r\nxSeg=Seguradora Ação\r\nnApol=APL-1\r\n"
                       "nAver=AV-9\r\nvCarga=" +
                           Dec("15432,1") + "\r\n");
             EXPECT_FALSE(TemSecao(texto, "Seg001"));
             ASSERT_EQ(lido.infCTeNorm.seg.Count(), 1);
             EXPECT_EQ(lido.infCTeNorm.seg[0].nAver, "AV-9");
             EXPECT_DOUBLE_EQ(lido.infCTeNorm.seg[0].vCarga, 15432.1);
         }},
        {"a BP-e and a paper document referred to", moCTeOS,
         [](TCTe& c) {
             c.infCTeNorm.infDocRef.New().chBPe = "35230312345678000195630010000000011000000010";
             TinfDocRefCollectionItem& papel = c.infCTeNorm.infDocRef.New();
             papel.nDoc = "321";
             papel.serie = "A";
             papel.subserie = "1";
             papel.dEmi = EncodeDate(2023, 3, 2);
             papel.vDoc = 99.9;
         },
         [](const std::string& texto, const TCTe& lido) {
             // Position 0 means that the section must begin with these two lines, while the keys
             // after them are left open. An nDoc line is written, though empty, for an item
             // identified by its BP-e key.
             EXPECT_EQ(LinhasDaSecao(texto, "infDocRef001")
                           .find("chBPe=35230312345678000195630010000000011000000010"
                                 "\r\nnDoc=\r\n"),
                       0u);
             // Each reference is identified either by key or by number. Both kinds must keep their
             // order, and neither may pick up the other's identification.
             const auto& refs = lido.infCTeNorm.infDocRef;
             ASSERT_EQ(refs.Count(), 2);
             EXPECT_EQ(refs[0].chBPe, "35230312345678000195630010000000011000000010");
             EXPECT_EQ(refs[0].nDoc, "");
             EXPECT_EQ(refs[1].chBPe, "");
             EXPECT_EQ(refs[1].nDoc, "321");
             EXPECT_EQ(refs[1].subserie, "1");
             EXPECT_EQ(refs[1].dEmi, EncodeDate(2023, 3, 2));
             EXPECT_DOUBLE_EQ(refs[1].vDoc, 99.9);
         }},
        {"an invoice with two instalments", moCTe,
         [](TCTe& c) {
             // The amounts agree with each other: 1500 less the discount of 100.25 is 1399.75, and
             // the instalments of 700 and 699.75 add up to the same sum.
             c.infCTeNorm.cobr.fat = {"FAT-1", 1500, 100.25, 1399.75};
             c.infCTeNorm.cobr.dup.New() = {"001", EncodeDate(2023, 4, 9), 700};
             c.infCTeNorm.cobr.dup.New() = {"002", EncodeDate(2023, 5, 9), 699.75};
         },
         [this](const std::string& texto, const TCTe& lido) {
             EXPECT_EQ(LinhasDaSecao(texto, "dup002"),
                       "nDup=002\r\ndVenc=09/05/2023\r\nvDup=" + Dec("699,75") + "\r\n");
             const TCobr& cobr = lido.infCTeNorm.cobr;
             EXPECT_EQ(cobr.fat.nFat, "FAT-1");
             EXPECT_DOUBLE_EQ(cobr.fat.vDesc, 100.25);
             ASSERT_EQ(cobr.dup.Count(), 2);
             EXPECT_EQ(cobr.dup[1].dVenc, EncodeDate(2023, 5, 9));
             EXPECT_DOUBLE_EQ(cobr.dup[1].vDup, 699.75);
         }},
    });
}

TEST_P(CTeIniDocumentos, InsuranceBillingAndReferencesAreRead) {
    // Two cases here turn on values that end a list early. An empty nDup counts as no instalment,
    // so dup002 stops the reading although it has a vDup, and dup003 is not reached, leaving one.
    // FIM in nDoc ends the references even though that section also holds a BP-e key, leaving
    // none.
    ConferirLeituras({
        {"seg items before infSeg items",
         IniMinimo("[seg001]\r\nrespSeg=4\r\nxSeg=A\r\n[infSeg001]\r\nrespSeg=0\r\nxSeg=B\r\nvCarga=" + Dec("2,5") +
                   "\r\n"),
         [](const TCTe& c) {
             // Both section names feed one list, the seg items ahead of the infSeg ones, so
             // numbering starts again at 001 without a clash. The round trip above writes Seg001
             // and this text says seg001; both spellings are read.
             ASSERT_EQ(c.infCTeNorm.seg.Count(), 2);
             EXPECT_EQ(c.infCTeNorm.seg[0].xSeg, "A");
             // Here 0 is a real code, read as rsRemetente, and not a sign of a missing value.
             EXPECT_EQ(c.infCTeNorm.seg[1].respSeg, rsRemetente);
             EXPECT_DOUBLE_EQ(c.infCTeNorm.seg[1].vCarga, 2.5);
         }},
        {"an empty nDup ends the instalments",
         IniMinimo("[dup001]\r\nnDup=1\r\n[dup002]\r\nnDup=\r\nvDup=5\r\n[dup003]\r\nnDup=3\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.cobr.dup.Count(), 1); }},
        {"a BP-e key without nDoc", IniMinimo("[infDocRef001]\r\nchBPe=K\r\nserie=9\r\n"),
         [](const TCTe& c) {
             // A BP-e key is enough for the item to exist. The paper fields are then skipped, so
             // serie=9 does not reach the document.
             ASSERT_EQ(c.infCTeNorm.infDocRef.Count(), 1);
             EXPECT_EQ(c.infCTeNorm.infDocRef[0].chBPe, "K");
             EXPECT_EQ(c.infCTeNorm.infDocRef[0].serie, "");
         }},
        {"a BP-e key beside a number", IniMinimo("[infDocRef001]\r\nchBPe=K\r\nnDoc=N\r\n"),
         [](const TCTe& c) {
             // With both given, the BP-e key takes precedence and the number is dropped, so the
             // item never has two identifications.
             ASSERT_EQ(c.infCTeNorm.infDocRef.Count(), 1);
             EXPECT_EQ(c.infCTeNorm.infDocRef[0].chBPe, "K");
             EXPECT_EQ(c.infCTeNorm.infDocRef[0].nDoc, "");
         }},
        {"FIM in nDoc ends the references", IniMinimo("[infDocRef001]\r\nnDoc=FIM\r\nchBPe=K\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.infDocRef.Count(), 0); }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// GTV-e data, substitution, complement, annulment, downloaders and the technician

TEST_P(CTeIniDocumentos, GTVeDataSubstitutionComplementAndDownloadersAreRead) {
    // The complement cases show a rule of precedence and one of preservation. With chave=K1 and
    // chCte=K2 the result is K2. With an empty chCte the earlier value ANTERIOR, put there before
    // the reading, stays as it was.
    ConferirLeituras({
        {"GTV-e items with their components",
         IniMinimo("[infGTVe001]\r\nchCTe=G1\r\n[infGTVeComp001001]\r\ntpComp=2\r\nvComp=" + Dec("10,5") +
                   "\r\n[infGTVeComp001002]\r\nvComp=3\r\nxComp=Escolta Ação\r\n"
                   "[infGTVe002]\r\nchCTe=G2\r\n[infGTVeComp002001]\r\nvComp=7\r\n"),
         [](const TCTe& c) {
             const auto& gtve = c.infCTeNorm.infGTVe;
             ASSERT_EQ(gtve.Count(), 2);
             // The first three digits of infGTVeComp name the GTV-e and the last three the
             // component, so numbering starts again under each GTV-e: 002001 is the first
             // component of G2.
             ASSERT_EQ(gtve[0].Comp.Count(), 2);
             // tpComp=2 is read as tcEmbarque; the second component has no tpComp and becomes
             // tcCustodia.
             EXPECT_EQ(gtve[0].Comp[0].tpComp, tcEmbarque);
             EXPECT_DOUBLE_EQ(gtve[0].Comp[0].vComp, 10.5);
             EXPECT_EQ(gtve[0].Comp[1].tpComp, tcCustodia);
             EXPECT_EQ(gtve[0].Comp[1].xComp, "Escolta Ação");
             ASSERT_EQ(gtve[1].Comp.Count(), 1);
             EXPECT_EQ(gtve[1].chCTe, "G2");
             EXPECT_DOUBLE_EQ(gtve[1].Comp[0].vComp, 7);
         }},
        {"complement from chave", IniMinimo("[infCteComp]\r\nchave=K1\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCteComp.chave, "K1"); }},
        {"complement: chCte wins", IniMinimo("[infCteComp]\r\nchave=K1\r\nchCte=K2\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCteComp.chave, "K2"); }},
        {"complement without a key", IniMinimo("[infCteComp]\r\nchCte=\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infCteComp.chave, "ANTERIOR"); },
         [](TCTe& c) { c.infCteComp.chave = "ANTERIOR"; }},
        {"downloaders with two digits, else three",
         IniMinimo("[autXML01]\r\nCNPJCPF=11222333000181\r\n[autXML002]\r\nCNPJCPF=11444777000161\r\n"
                   "[autXML03]\r\nCNPJCPF=\r\n"),
         [](const TCTe& c) {
             // Each number is tried with two digits and then with three: 01 is found at once, and
             // 2 is found as autXML002 because autXML02 is absent. autXML03 exists but its CNPJCPF
             // is empty, which ends the list at two.
             ASSERT_EQ(c.autXML.Count(), 2);
             EXPECT_EQ(c.autXML[1].CNPJCPF, "11444777000161");
         }},
        {"substitution",
         IniMinimo("[infCteSub]\r\nchCte=S1\r\nindAlteraToma=1\r\nrefNFe=N1\r\nCNPJ=11222333000181\r\nmod=01\r\n"
                   "serie=2\r\nsubserie=3\r\nnro=45\r\nvalor=" +
                   Dec("1,5") +
                   "\r\ndEmi=02/03/2023\r\n"
                   "refCte=R1\r\nrefCteAnu=A1\r\n"),
         [](const TCTe& c) {
             const TInfCteSub& s = c.infCTeNorm.infCteSub;
             EXPECT_EQ(s.chCte, "S1");
             EXPECT_EQ(s.indAlteraToma, tiSim);
             EXPECT_EQ(s.tomaICMS.refNFe, "N1");
             // The key is called CNPJ in the text, while the field it fills is CNPJCPF.
             EXPECT_EQ(s.tomaICMS.refNF.CNPJCPF, "11222333000181");
             EXPECT_EQ(s.tomaICMS.refNF.nro, 45);
             EXPECT_DOUBLE_EQ(s.tomaICMS.refNF.valor, 1.5);
             EXPECT_EQ(s.tomaICMS.refNF.dEmi, EncodeDate(2023, 3, 2));
             EXPECT_EQ(s.tomaICMS.refCte, "R1");
             // The single key refCteAnu fills two fields, one in the tomaNaoICMS group and one in
             // infCteSub itself. Both must hold A1.
             EXPECT_EQ(s.tomaNaoICMS.refCteAnu, "A1");
             EXPECT_EQ(s.refCteAnu, "A1");
         }},
        {"substitution and annulment without their keys",
         IniMinimo("[infCteSub]\r\nchCte=\r\nrefNFe=N1\r\n[infCteAnu]\r\nchCte=\r\ndEmi=02/03/2023\r\n"),
         [](const TCTe& c) {
             // chCte decides for the whole section in both groups. Being empty, it keeps the other
             // keys from being read, so refNFe=N1 and the annulment's date leave no trace.
             EXPECT_EQ(c.infCTeNorm.infCteSub.tomaICMS.refNFe, "");
             EXPECT_EQ(c.infCteAnu.dEmi, 0);
         }},
        {"annulment", IniMinimo("[infCteAnu]\r\nchCte=A9\r\ndEmi=02/03/2023\r\n"),
         [](const TCTe& c) {
             // The key in the text is spelled chCte and the field chCTe.
             EXPECT_EQ(c.infCteAnu.chCTe, "A9");
             EXPECT_EQ(c.infCteAnu.dEmi, EncodeDate(2023, 3, 2));
         }},
        {"technician only when the section exists", IniMinimo("[infResp]\r\nCNPJ=1\r\n"),
         [](const TCTe& c) { EXPECT_EQ(c.infRespTec.xContato, "Contato"); },
         [](TCTe& c) { c.infRespTec.xContato = "Contato"; }},
        {"technician with missing keys", IniMinimo("[infRespTec]\r\nCNPJ=99888777000100\r\n"),
         [](const TCTe& c) {
             // Once infRespTec exists, the group is taken from it as a whole: a missing xContato
             // clears the name set before the reading. In the case above, infResp is another
             // section, so the same name is kept.
             EXPECT_EQ(c.infRespTec.CNPJ, "99888777000100");
             EXPECT_EQ(c.infRespTec.xContato, "");
         },
         [](TCTe& c) { c.infRespTec.xContato = "Contato"; }},
    });
}

TEST_P(CTeIniDocumentos, AGTVeConfigurationWritesItsOwnGroupsAndTheAuthorisation) {
    // The model set in the component decides which groups are written, so this test configures a
    // GTV-e.
    ComponenteCTeTeste t(moGTVe);
    const std::string texto = Escrito(t, [](TCTe& c) {
        // Five decimals on purpose, to show the rounding to four in the text.
        c.detGTV.qCarga = 12.34567;
        c.detGTV.infEspecie[0].vEspecie = 250000.5;
        c.procCTe.nProt = "135230000000001";
        c.procCTe.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 20, 30);
        c.procCTe.cStat = 100;
        c.procCTe.xMotivo = "Autorizado o uso do CT-e";
    });
    // The sections that a GTV-e must have, including the authorisation once it is filled in.
    for (const char* s :
         {"origem", "destino", "detGTV", "infEspecie001", "infVeiculo001", "autXML01", "infRespTec", "procCTe"})
        EXPECT_TRUE(TemSecao(texto, s)) << s;
    // Groups of the other models. The writer must leave their sections out altogether, not write
    // them empty.
    for (const char* s : {"Exped", "Receb", "vPrest", "Imp", "Comp001", "ICMS00", "ICMSUFFim", "infCarga", "infQ001",
                          "infNFe001", "occ001", "Rodo", "cobr", "dup001", "infSeg001"})
        EXPECT_FALSE(TemSecao(texto, s)) << s;
    // 12.34567 is rounded to 12.3457; nothing else is written in this section.
    EXPECT_EQ(LinhasDaSecao(texto, "detGTV"), "qCarga=" + Dec("12,3457") + "\r\n");
    EXPECT_EQ(LinhasDaSecao(texto, "infEspecie001"),
              "tpEspecie=1\r\nvEspecie=" + Dec("250000,5") + "\r\ntpNumerario=1\r\nxMoedaEstr=REAL\r\n");
    EXPECT_EQ(LinhasDaSecao(texto, "infVeiculo001"), "placa=ABC1D23\r\nUF=SP\r\nRNTRC=12345678\r\n");
    // Unlike the dates of the documents, the moment of receipt is written with its time. The
    // search covers two neighbouring lines, so their order is checked too.
    EXPECT_NE(LinhasDaSecao(texto, "procCTe").find("\r\ndhRecbto=09/03/2023 10:20:30\r\nnProt=135230000000001\r\n"),
              std::string::npos)
        << LinhasDaSecao(texto, "procCTe");

    const TCTe lido = Relido(texto, moGTVe);
    // The document read back holds the rounded 12.3457, so a GTV-e with more decimals does not
    // survive the text unchanged.
    EXPECT_DOUBLE_EQ(lido.detGTV.qCarga, 12.3457);
    ASSERT_EQ(lido.detGTV.infEspecie.Count(), 1);
    EXPECT_DOUBLE_EQ(lido.detGTV.infEspecie[0].vEspecie, 250000.5);
    ASSERT_EQ(lido.detGTV.infVeiculo.Count(), 1);
    EXPECT_EQ(lido.detGTV.infVeiculo[0].RNTRC, "12345678");
    EXPECT_EQ(lido.origem.xLgr, "RUA DO COFRE");
    // The authorisation goes out but does not come in. The text has a procCTe section with the
    // protocol, yet the protocol, date and status of the document read stay empty or 0.
    EXPECT_EQ(lido.procCTe.nProt, "");
    EXPECT_EQ(lido.procCTe.dhRecbto, 0);
    EXPECT_EQ(lido.procCTe.cStat, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// The limits of the numbering

TEST_P(CTeIniDocumentos, AListTheNumberingCannotHoldIsRefusedByTheWriter) {
    struct Caso {
        const char* Nome;
        std::function<void(TCTe&)> Preparar;
        // An empty message stands for a case in which the writer must succeed.
        std::string Mensagem;
    } casos[] = {
        {"999 components fit",
         [](TCTe& c) {
             while (c.vPrest.Comp.Count() < 999) c.vPrest.Comp.New().xNome = "C";
         },
         ""},
        {"1000 components",
         [](TCTe& c) {
             while (c.vPrest.Comp.Count() < 1000) c.vPrest.Comp.New().xNome = "C";
         },
         "A lista Comp tem 1000 itens; o formato INI comporta no máximo 999."},
        {"100 downloaders",
         [](TCTe& c) {
             while (c.autXML.Count() < 100) c.autXML.New().CNPJCPF = "11222333000181";
         },
         "A lista autXML tem 100 itens; o formato INI comporta no máximo 99."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteCTeTeste t;
        Conhecimento& doc = t.NovoDocumento();
        // Generated before the lists are filled, the other way round from Escrito, so that the
        // document has its key and the oversized lists reach only the INI writer.
        doc.GerarXML();
        c.Preparar(doc.CTe);
        if (c.Mensagem.empty()) {
            // The last number that fits three digits must really be written, which shows that the
            // limit lies at 999 itself and not one below it.
            EXPECT_TRUE(TemSecao(doc.GerarCTeIni(), "Comp999"));
            continue;
        }
        // The limit follows the digits of the section number: three for Comp, so 999, but two for
        // autXML, so 99. The message names the list, its size and its limit.
        EXPECT_EQ(Mensagem([&] { doc.GerarCTeIni(); }), c.Mensagem);
        // The comparison above covers only the message, so a second call checks the exception
        // type. It also shows that the writer refuses again on the same document.
        EXPECT_THROW(doc.GerarCTeIni(), EROZuCTeException);
    }
}

TEST_P(CTeIniDocumentos, TheReaderStopsWhereTheNumberingEnds) {
    std::string texto = IniMinimo("");
    // Numbers below 1000 are padded to three digits: 7 gives Comp007 and 42 gives Comp042. The
    // last one, Comp1000, has four digits.
    for (int i = 1; i <= 1000; ++i)
        texto += "[Comp" +
                 std::string(i < 10    ? "00"
                             : i < 100 ? "0"
                                       : "") +
                 std::to_string(i) + "]\r\nxNome=C" + std::to_string(i) + "\r\n";
    ConferirLeituras({{"1000 components", texto, [](const TCTe& c) {
                           // The reader raises no error where the writer would refuse. It stops
                           // after 999, and Comp1000 is left out silently.
                           ASSERT_EQ(c.vPrest.Comp.Count(), 999);
                           // The index counts from 0, so item 998 is the one written as Comp999.
                           EXPECT_EQ(c.vPrest.Comp[998].xNome, "C999");
                       }}});
}

}  // namespace

}  // namespace rozu_cte_conhecimentos_ini_docs_test
