/*
 * Checks the CT-e document model on its own, without writing XML: the defaults of a new tree, the
 * ownership rules of its lists, deep copying, the version attribute and the numeric values of its
 * enumerations. The copy test fills a tree through Povoar and then compares selected leaves in a
 * copy-constructed and an assigned document. The other tests start from a new document or a single
 * group. Defaults and enumeration numbers are pinned because code that relies on a zeroed start or
 * on an ordinal would otherwise change its meaning silently.
 */
#include "fiscal/cte/pcteCTe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "LocaleBrasileiro.h"
#include "platform/rtl/Decimal.h"

namespace pcte_cte_test {
using namespace cte;

namespace {

// Fills every list of the tree with items whose own lists are filled too.
void Povoar(TCTe& CTe) {
    // The texts and numbers here need only be recognisable and different from the defaults; this
    // tree is copied and freed, not checked against the layout.
    CTe.infCTe.Id = "CTe35230312345678000199570010000000011000000010";
    CTe.infCTe.versao = 3;
    CTe.ide.natOp = "PRESTAÇÃO DE SERVIÇO DE TRANSPORTE";
    // New appends an item to the list and returns a reference to it, so a field can be set in the
    // same statement.
    CTe.ide.infPercurso.New().UFPer = "PR";
    CTe.ide.toma4.enderToma.xMun = "São Paulo";
    CTe.compl_.fluxo.pass.New().xPass = "GRU";
    CTe.compl_.ObsCont.New().xTexto = "Observação";
    CTe.compl_.ObsFisco.New().xCampo = "Campo";
    CTe.compl_.Entrega.noInter.hIni = 0.5;
    CTe.autXML.New().CNPJCPF = "12345678000199";
    CTe.detGTV.infEspecie.New().vEspecie = 1000;
    CTe.detGTV.infVeiculo.New().placa = "ABC1D23";
    CTe.vPrest.Comp.New().vComp = 10.5;
    CTe.procCTe.nProt = "135230000000001";

    // A reference, not a copy: without the ampersand everything below would fill a local group and
    // leave the document empty.
    TInfCTeNorm& norm = CTe.infCTeNorm;
    norm.infCarga.infQ.New().qCarga = 1.2345;
    // Two rounds, so that the invoice lists hold more than one item and the copy test can look at
    // index 1.
    for (int i = 0; i < 2; ++i) {
        TInfNFCollectionItem& nf = norm.infDoc.infNF.New();
        TinfUnidTranspCollectionItem& transp = nf.infUnidTransp.New();
        // The seals L1, L2 and L3 mark three different paths: on the transport unit, on a cargo
        // unit inside it, and on a cargo unit directly under the invoice. A copy that mixed up the
        // levels would show the wrong seal.
        transp.lacUnidTransp.New().nLacre = "L1";
        transp.infUnidCarga.New().lacUnidCarga.New().nLacre = "L2";
        nf.infUnidCarga.New().lacUnidCarga.New().nLacre = "L3";
        TInfNFeCollectionItem& nfe = norm.infDoc.infNFe.New();
        // Each New in the chain creates the parent of the next, so one statement fills four levels
        // of nesting, the last item with default fields.
        nfe.infUnidTransp.New().infUnidCarga.New().lacUnidCarga.New();
        nfe.infUnidCarga.New();
        TInfOutrosCollectionItem& outro = norm.infDoc.infOutros.New();
        outro.infUnidTransp.New().lacUnidTransp.New();
        outro.infUnidCarga.New().lacUnidCarga.New();
    }
    // One previous document holds both a paper list and an electronic list, so copying has to go
    // through the two branches.
    TIdDocAntCollectionItem& idDocAnt = norm.docAnt.emiDocAnt.New().idDocAnt.New();
    idDocAnt.idDocAntPap.New().nDoc = "123";
    idDocAnt.idDocAntEle.New().chCTe = "chave";
    norm.seg.New().xSeg = "Seguradora";
    norm.peri.New().nONU = "1203";
    norm.veicNovos.New().chassi = "9BWZZZ377VT004251";
    norm.cobr.dup.New().vDup = 99.99;
    norm.infServVinc.infCTeMultimodal.New().chCTeMultimodal = "x";
    norm.infDocRef.New().chBPe = "y";
    // tcOutros has ordinal 5, so a copy that only created a default item would be noticed.
    norm.infGTVe.New().Comp.New().tpComp = tcOutros;

    // The groups of the different transport modes are filled side by side in one document, which
    // lets a single copy and a single release cover them together.
    norm.rodo.occ.New().emiOcc.CNPJ = "1";
    norm.rodo.valePed.New().vValePed = 3;
    norm.rodo.veic.New().Prop.xNome = "Proprietário";
    norm.rodo.lacRodo.New().nLacre = "R1";
    norm.rodo.moto.New().xNome = "Motorista";
    norm.rodoOS.veic.prop.xNome = "Dono";
    norm.aereo.natCarga.cinfManu.New().nInfManu = imOUTRO;
    norm.aquav.balsa.New().xBalsa = "B";
    // The container has two kinds of children, its own seals and its own document lists; these
    // lists are separate from those of infDoc above.
    TdetContCollectionItem& cont = norm.aquav.detCont.New();
    cont.Lacre.New().nLacre = "C1";
    cont.infDoc.infNF.New().unidRat = 1.5;
    cont.infDoc.infNFe.New().chave = "k";
    norm.ferrov.ferroEnv.New().enderFerro.xMun = "Curitiba";
    norm.ferrov.detVag.New().nVag = 7;
    norm.duto.vTar = 0.123456;
}

}  // namespace

// Walks groups at several depths without creating anything first. Reaching a nested field such as
// toma4.enderToma must work on a new document, and the lists must have no items.
TEST(TCTe, NewDocumentHasEveryGroupAndListEmpty) {
    TCTe CTe;
    // Groups exist from construction with their fields empty.
    EXPECT_EQ(CTe.ide.toma4.enderToma.xLgr, "");
    EXPECT_EQ(CTe.ide.toma4.enderToma.cMun, 0);
    EXPECT_EQ(CTe.compl_.Entrega.noInter.hIni, 0.0);
    // An enumeration has no empty state unless one of its constants stands for it, so these checks
    // record which constant a new document carries.
    EXPECT_EQ(CTe.compl_.Entrega.noInter.tpHor, thSemHorario);
    EXPECT_EQ(CTe.rem.locColeta.CNPJCPF, "");
    EXPECT_EQ(CTe.dest.locEnt.xMun, "");
    EXPECT_EQ(CTe.infCTeNorm.rodoOS.veic.prop.tpProp, tpTACAgregado);
    EXPECT_EQ(CTe.infCTeNorm.rodoOS.infFretamento.tpFretamento, tfNenhum);
    EXPECT_EQ(CTe.infCTeNorm.aereo.tarifa.vTar, 0.0);
    EXPECT_EQ(CTe.infCTeNorm.ferrov.trafMut.respFat, tmOrigem);
    EXPECT_EQ(CTe.infCTeNorm.ferrov.trafMut.ferrEmi, tmOrigem);
    EXPECT_EQ(CTe.infCTeNorm.infCteSub.tomaICMS.refNF.serie, 0);
    EXPECT_EQ(CTe.infCTeNorm.multimodal.indNegociavel, inNaoNegociavel);
    EXPECT_EQ(CTe.infCTeNorm.duto.vTar, 0.0);
    EXPECT_EQ(CTe.procCTe.tpAmb, taProducao);
    EXPECT_EQ(CTe.procCTe.cStat, 0);

    // Every list of the tree, all modal groups included, starts empty.
    const int contagens[] = {
        CTe.ide.infPercurso.Count(),
        CTe.compl_.fluxo.pass.Count(),
        CTe.compl_.ObsCont.Count(),
        CTe.compl_.ObsFisco.Count(),
        CTe.autXML.Count(),
        CTe.detGTV.infEspecie.Count(),
        CTe.detGTV.infVeiculo.Count(),
        CTe.vPrest.Comp.Count(),
        CTe.infCTeNorm.infCarga.infQ.Count(),
        CTe.infCTeNorm.infDoc.infNF.Count(),
        CTe.infCTeNorm.infDoc.infNFe.Count(),
        CTe.infCTeNorm.infDoc.infOutros.Count(),
        CTe.infCTeNorm.docAnt.emiDocAnt.Count(),
        CTe.infCTeNorm.seg.Count(),
        CTe.infCTeNorm.rodo.occ.Count(),
        CTe.infCTeNorm.rodo.valePed.Count(),
        CTe.infCTeNorm.rodo.veic.Count(),
        CTe.infCTeNorm.rodo.lacRodo.Count(),
        CTe.infCTeNorm.rodo.moto.Count(),
        CTe.infCTeNorm.aereo.natCarga.cinfManu.Count(),
        CTe.infCTeNorm.aquav.balsa.Count(),
        CTe.infCTeNorm.aquav.detCont.Count(),
        CTe.infCTeNorm.ferrov.ferroEnv.Count(),
        CTe.infCTeNorm.ferrov.detVag.Count(),
        CTe.infCTeNorm.peri.Count(),
        CTe.infCTeNorm.veicNovos.Count(),
        CTe.infCTeNorm.cobr.dup.Count(),
        CTe.infCTeNorm.infServVinc.infCTeMultimodal.Count(),
        CTe.infCTeNorm.infDocRef.Count(),
        CTe.infCTeNorm.infGTVe.Count(),
    };
    // The failure message gives the position in the array, counted from 0: "list 8" is
    // infCarga.infQ. A list added to the model has to be added to the array too, since nothing
    // finds it automatically.
    for (size_t i = 0; i < std::size(contagens); ++i) EXPECT_EQ(contagens[i], 0) << "list " << i;
}

// Code that fills only part of a document gets these values for the rest, so a changed default
// alters the result without any compile error.
TEST(TCTe, NewDocumentHoldsTheZeroedDefaults) {
    TCTe CTe;
    const TIde& ide = CTe.ide;
    EXPECT_EQ(ide.indGlobalizado, tiNao);  // one of the two fields that do not start at ordinal 0
    EXPECT_EQ(ide.retira, rtSim);
    EXPECT_EQ(ide.tpCTe, tcNormal);
    EXPECT_EQ(ide.tpServ, tsNormal);
    EXPECT_EQ(ide.modal, mdRodoviario);
    EXPECT_EQ(ide.tpAmb, taProducao);
    EXPECT_EQ(ide.tpEmis, teNormal);
    EXPECT_EQ(ide.tpImp, tiSemGeracao);
    EXPECT_EQ(ide.procEmi, peAplicativoContribuinte);
    EXPECT_EQ(ide.indIEToma, inContribuinte);
    EXPECT_EQ(ide.forPag, fpPago);
    EXPECT_EQ(ide.toma03.Toma, tmRemetente);
    EXPECT_EQ(ide.toma4.toma, tmRemetente);
    EXPECT_EQ(ide.dhEmi, 0.0);
    EXPECT_EQ(ide.modelo, 0);
    EXPECT_EQ(ide.natOp, "");

    EXPECT_EQ(CTe.emit.CRT, cte::crtNenhum);
    // The other field whose default is not ordinal 0. A document cleared by zeroing its fields
    // would get this one and indGlobalizado wrong.
    EXPECT_EQ(CTe.infCTeNorm.infCteSub.indAlteraToma, tiNao);
    EXPECT_EQ(CTe.infCTe.versao, 0.0);

    // All ICMS groups at once, the situation and every CST at cst00, all amounts 0.
    const TICMS& icms = CTe.imp.ICMS;
    // The default is a real tax situation, not cstVazio: a document whose situation was not set
    // already counts as cst00.
    EXPECT_EQ(icms.SituTrib, cst00);
    const TpcnCSTIcms csts[] = {icms.ICMS00.CST, icms.ICMS20.CST, icms.ICMS45.CST,
                                icms.ICMS60.CST, icms.ICMS90.CST, icms.ICMSOutraUF.CST};
    for (TpcnCSTIcms cst : csts) EXPECT_EQ(cst, cst00);
    // One amount from each of several groups stands for the rest; they are samples, not a complete
    // list of the fields.
    const Currency valores[] = {icms.ICMS00.vICMS,
                                icms.ICMS20.pRedBC,
                                icms.ICMS60.vCred,
                                icms.ICMS90.vBC,
                                icms.ICMSOutraUF.vICMSOutraUF,
                                CTe.imp.vTotTrib,
                                CTe.imp.ICMSUFFim.vICMSUFIni,
                                CTe.imp.infTribFed.vCSLL};
    for (Currency v : valores) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(icms.ICMSSN.indSN, 0);
}

// An item made by New has to be usable at once, with its own lists present and empty. The test
// goes down level by level and checks the defaults at each step.
TEST(TCTe, NewListItemsCreateTheirOwnChildren) {
    TCTe CTe;
    TInfNFCollectionItem& nf = CTe.infCTeNorm.infDoc.infNF.New();
    EXPECT_EQ(nf.modelo, moNF011AAvulsa);
    EXPECT_EQ(nf.infUnidTransp.Count(), 0);
    EXPECT_EQ(nf.infUnidCarga.Count(), 0);
    // Held by reference because the next checks look at the lists of this very item, including the
    // cargo units nested in it.
    TinfUnidTranspCollectionItem& transp = nf.infUnidTransp.New();
    EXPECT_EQ(transp.tpUnidTransp, utRodoTracao);
    EXPECT_EQ(transp.lacUnidTransp.Count(), 0);
    EXPECT_EQ(transp.infUnidCarga.Count(), 0);
    EXPECT_EQ(transp.infUnidCarga.New().tpUnidCarga, ucContainer);

    // A new vehicle is the carrier's own tractor; its owner group exists with the first owner kind.
    TVeicCollectionItem& veic = CTe.infCTeNorm.rodo.veic.New();
    EXPECT_EQ(veic.tpProp, tpProprio);
    EXPECT_EQ(veic.tpVeic, tvTracao);
    EXPECT_EQ(veic.tpRod, trNaoAplicavel);
    EXPECT_EQ(veic.tpCar, tcNaoAplicavel);
    // Not the field checked above: veic.tpProp tells whether the vehicle is owned or not, while
    // Prop.tpProp is the kind of owner and has its own enumeration.
    EXPECT_EQ(veic.Prop.tpProp, tpTACAgregado);
    EXPECT_EQ(veic.Prop.CNPJCPF, "");

    TdetContCollectionItem& cont = CTe.infCTeNorm.aquav.detCont.New();
    EXPECT_EQ(cont.Lacre.Count(), 0);
    EXPECT_EQ(cont.infDoc.infNF.Count(), 0);
    EXPECT_EQ(cont.infDoc.infNFe.Count(), 0);

    TIdDocAntCollectionItem& idDocAnt = CTe.infCTeNorm.docAnt.emiDocAnt.New().idDocAnt.New();
    EXPECT_EQ(idDocAnt.idDocAntPap.Count(), 0);
    EXPECT_EQ(idDocAnt.idDocAntEle.Count(), 0);
    // The ordinals of this enumeration go up to 14 at daOutros; a new paper document starts at
    // daCTRC.
    EXPECT_EQ(idDocAnt.idDocAntPap.New().tpDoc, daCTRC);
    const TIdDocAntEleCollectionItem& ele = idDocAnt.idDocAntEle.New();
    EXPECT_EQ(ele.chave, "");
    EXPECT_EQ(ele.chCTe, "");

    EXPECT_EQ(CTe.infCTeNorm.infGTVe.New().Comp.Count(), 0);
    EXPECT_EQ(CTe.infCTeNorm.rodo.occ.New().emiOcc.CNPJ, "");
    EXPECT_EQ(CTe.infCTeNorm.aereo.natCarga.cinfManu.New().nInfManu, imCEEAV);
    EXPECT_EQ(CTe.infCTeNorm.infDoc.infOutros.New().tpDoc, tdDeclaracao);
    EXPECT_EQ(CTe.infCTeNorm.infCarga.infQ.New().cUnid, uM3);
    EXPECT_EQ(CTe.infCTeNorm.seg.New().respSeg, rsRemetente);
    EXPECT_EQ(CTe.infCTeNorm.peri.New().uniAP, umKG);
    EXPECT_EQ(CTe.detGTV.infEspecie.New().tpNumerario, tnNacional);
}

// The version is rounded to two decimals and put into the attribute text. Zero and negative
// versions fall back to 2.00. The double nearest to 4.005 lies slightly below it, so rounding the
// binary value would give 4.00; the expected 4.01 needs rounding on the decimal form.
TEST(TInfCTe, VersaoStrAlwaysUsesAPoint) {
    const struct {
        double versao;
        const char* esperado;
    } casos[] = {
        {0, "versao=\"2.00\""},   {-1, "versao=\"2.00\""},    {3, "versao=\"3.00\""},
        {3.1, "versao=\"3.10\""}, {4.005, "versao=\"4.01\""}, {0.5, "versao=\"0.50\""},
    };
    // The same cases run twice, the second time with a decimal comma in force, because a
    // locale-dependent conversion would give 3,00 and spoil the attribute.
    for (bool brasileiro : {false, true}) {
        // Declared inside the loop, so that the locale object exists only in the second pass and
        // is destroyed when that pass ends.
        std::unique_ptr<LocaleBrasileiro> locale;
        if (brasileiro) locale = std::make_unique<LocaleBrasileiro>();
        for (const auto& c : casos) {
            TInfCTe inf;
            inf.versao = c.versao;
            EXPECT_EQ(inf.VersaoStr(), c.esperado) << c.versao << (brasileiro ? " with a decimal comma" : "");
        }
    }
}

// Covers the contract of the lists on one example: New and Add append and return the stored item,
// Delete and SetItem end the life of an item, and an index outside 0 to Count - 1 throws.
TEST(TCTe, ListsKeepTheirItemsAndCheckTheIndex) {
    TCTe CTe;
    TObsContCollection& obs = CTe.compl_.ObsCont;
    TObsContCollectionItem& novo = obs.New();
    novo.xCampo = "Pedido";
    ASSERT_EQ(obs.Count(), 1);
    // Compares addresses, not contents: the reference returned by New is the stored item itself,
    // so changes made through it reach the list.
    EXPECT_EQ(&obs.GetItem(0), &novo);
    TObsContCollectionItem& segundo = obs.Add();
    EXPECT_EQ(&segundo, &obs.GetItem(1));
    // Back to one item. The reference segundo is dangling from here on and must not be used again.
    obs.Delete(1);

    // Replacing frees the former item (the sanitizer build reports it otherwise); the list owns the new one.
    auto substituto = std::make_unique<TObsContCollectionItem>();
    // The address is noted before the move, because substituto is null afterwards.
    TObsContCollectionItem* endereco = substituto.get();
    substituto->xCampo = "Nota";
    obs.SetItem(0, std::move(substituto));
    // The same address shows that the list took over the object and did not copy it. The former
    // item is gone, so novo must not be read any more.
    EXPECT_EQ(&obs.GetItem(0), endereco);
    EXPECT_EQ(obs.GetItem(0).xCampo, "Nota");
    EXPECT_EQ(obs.Count(), 1);

    // With one item, index 1 is the first invalid one; it equals Count.
    EXPECT_THROW(obs.GetItem(1), std::out_of_range);
    EXPECT_THROW(obs.GetItem(-1), std::out_of_range);
    // SetItem only replaces: position Count is refused and does not append.
    EXPECT_THROW(obs.SetItem(1, std::make_unique<TObsContCollectionItem>()), std::out_of_range);
    EXPECT_THROW(CTe.infCTeNorm.rodo.veic.GetItem(0), std::out_of_range);
    EXPECT_EQ(CTe.compl_.ObsFisco.Count(), 0);  // the two observation lists are separate
}

// Both ways of copying are checked, the constructor and Assign. The copies must hold equal values
// in items of their own and survive the original; shared items would show up as equal addresses,
// as changes seen on both sides, or as access after release.
TEST(TCTe, CopyIsDeepAndAFullTreeIsFreed) {
    // On the heap so that it can be destroyed before the copies, which a local variable declared
    // first could not be.
    auto original = std::make_unique<TCTe>();
    Povoar(*original);
    TCTe copia(*original);
    TCTe atribuida;
    // Gives the target an item beforehand. Assign has to replace the list: a count of 2 in the
    // loop below would mean that it appended.
    atribuida.compl_.ObsCont.New();
    atribuida.Assign(*original);

    for (const TCTe* c : {&copia, &atribuida}) {
        EXPECT_EQ(c->compl_.ObsCont.Count(), 1);
        EXPECT_EQ(c->compl_.ObsCont[0].xTexto, "Observação");
        EXPECT_NE(&c->compl_.ObsCont[0], &original->compl_.ObsCont[0]);
        EXPECT_EQ(c->infCTeNorm.infDoc.infNF.Count(), 2);
        // The second invoice, its first transport unit, the first cargo unit in it and that unit's
        // first seal: the path that Povoar marked with L2.
        EXPECT_EQ(c->infCTeNorm.infDoc.infNF[1].infUnidTransp[0].infUnidCarga[0].lacUnidCarga[0].nLacre, "L2");
        EXPECT_EQ(c->infCTeNorm.rodo.veic[0].Prop.xNome, "Proprietário");
        EXPECT_EQ(c->infCTeNorm.aquav.detCont[0].infDoc.infNF[0].unidRat, 1.5);
        EXPECT_EQ(c->procCTe.nProt, "135230000000001");
    }
    // Changes one copy four levels down; the original has to keep its owner name.
    copia.infCTeNorm.rodo.veic[0].Prop.xNome = "Outro";
    EXPECT_EQ(original->infCTeNorm.rodo.veic[0].Prop.xNome, "Proprietário");

    // Releases the source while both copies are still in use, so the two checks after it read
    // memory that must belong to the copies.
    original.reset();  // the copies own their own items
    EXPECT_EQ(atribuida.infCTeNorm.ferrov.ferroEnv[0].enderFerro.xMun, "Curitiba");
    EXPECT_EQ(copia.infCTeNorm.infGTVe[0].Comp[0].tpComp, tcOutros);
}

// The pipeline tariff is given to six decimal places; the model keeps all of them.
TEST(TCTe, PipelineTariffKeepsSixDecimals) {
    TCTe CTe;
    CTe.infCTeNorm.duto.vTar = 0.123456;
    // The copy is part of the check: the decimals must survive copying as well as assignment. A
    // field limited to four decimals would come back as 0.1235 and print as 0.123500.
    TCTe copia(CTe);
    EXPECT_EQ(FormatarDecimal(copia.infCTeNorm.duto.vTar, 6), "0.123456");
    // A shorter value is padded with zeros up to the six places asked for.
    CTe.infCTeNorm.duto.vTar = 1.5;
    EXPECT_EQ(FormatarDecimal(CTe.infCTeNorm.duto.vTar, 6), "1.500000");
}

// Pins the numbers of selected constants, many of them late in their enumeration, so that a
// constant inserted or removed before them is noticed. For example, one added before
// tsTranspPessoas would move it from 5 to 6 and tsGTV from 8 to 9.
TEST(pcteConversaoCTe, OrdinalsFollowTheLayoutTables) {
    const struct {
        // The constants convert to int here, which lets one table hold values from many different
        // enumerations.
        int ordinal, esperado;
        const char* nome;
    } casos[] = {
        {moGTVe, 2, "moGTVe"},
        {ve300, 1, "ve300"},
        {tcGTVe, 4, "tcGTVe"},
        {tsTranspPessoas, 5, "tsTranspPessoas"},
        {tsGTV, 8, "tsGTV"},
        {rtNao, 1, "rtNao"},
        {tmOutros, 4, "tmOutros"},
        {drOeste, 3, "drOeste"},
        {ttRodoviario, 3, "ttRodoviario"},
        {tdNaoInformado, 5, "tdNaoInformado"},
        {thNaoInformado, 5, "thNaoInformado"},
        {tdOutros, 4, "tdOutros"},
        {daOutros, 14, "daOutros"},
        {tpTerceiro, 1, "tpTerceiro"},
        {tmDestino, 1, "tmDestino"},
        {inNegociavel, 1, "inNegociavel"},
        {tvReboque, 1, "tvReboque"},
        {rsTomadorServico, 5, "rsTomadorServico"},
        {teOutros, 3, "teOutros"},
        {umUnidades, 4, "umUnidades"},
        {tpContinuo, 2, "tpContinuo"},
        {tcOutros, 5, "tcOutros"},
        {tnEstrangeiro, 1, "tnEstrangeiro"},
        {cte::crtRegimeNormal, 3, "crtRegimeNormal"},
        {imPI965, 9, "imPI965"},
        {imOUTRO, 15, "imOUTRO"},
        {LayCTeRecepcaoGTVe, 12, "LayCTeRecepcaoGTVe"},
        {schcteModalRodoviarioOS, 22, "schcteModalRodoviarioOS"},
        {schevCancCECTe, 26, "schevCancCECTe"},
        {stCTeEnvioWebService, 13, "stCTeEnvioWebService"},
    };
    // The name is kept as text because the constant has become a plain number by now and the
    // message could not tell which one failed.
    for (const auto& c : casos) EXPECT_EQ(c.ordinal, c.esperado) << c.nome;
}

}  // namespace pcte_cte_test
