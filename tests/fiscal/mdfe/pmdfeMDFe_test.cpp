/*
 * Exercises the in-memory manifest model without writing any XML beyond the version attribute. The
 * tests build nested groups through New and Add, reach them again with Items and Count, and
 * replace them with SetItems. Items are held by reference, so what is written to one must be
 * readable later through its list. Each test creates its own objects, and no state passes from one
 * test to another.
 */
#include "fiscal/mdfe/pmdfeMDFe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

#include "LocaleBrasileiro.h"

namespace pmdfe_mdfe_test {
using namespace mdfe;

TEST(ModeloMDFe, ANewManifestHasItsDefaultsAndEmptyLists) {
    // Being const, M also proves that the groups and each Count can be read on a constant
    // manifest, and nothing below can add to its lists.
    const TMDFe M;
    EXPECT_EQ(M.Ide.indCanalVerde, tiNao);
    EXPECT_EQ(M.Ide.indCarregaPosterior, tiNao);
    EXPECT_EQ(M.Ide.modal, moRodoviario);
    EXPECT_EQ(M.Ide.tpAmb, taProducao);
    EXPECT_EQ(M.Ide.tpEmis, teNormal);
    EXPECT_EQ(M.Ide.tpTransp, ttNenhum);
    EXPECT_EQ(M.Ide.cMDF, 0);
    EXPECT_EQ(M.Ide.dhEmi, 0);
    EXPECT_EQ(M.infMDFe.versao, 0);
    EXPECT_EQ(M.procMDFe.nProt, "");

    // Every other indicator holds the zero value: the items that carry one start with tiSim.
    TMDFe N;
    // New appends to the list, so it needs the non-const N; calling it on M would not compile.
    const auto& Pag = N.rodo.infANTT.infPag.New();
    EXPECT_EQ(Pag.indAltoDesemp, tiSim);
    EXPECT_EQ(Pag.indAntecipaAdiant, tiSim);
    EXPECT_EQ(Pag.indPag, mdfe::ipVista);
    EXPECT_EQ(Pag.tpAntecip, taNenhum);

    // Each name is printed when its count is wrong, since the loop below has a single expectation
    // for all rows. The list disp exists both under infANTT.valePed and directly under
    // rodo.valePed, so both are checked separately.
    struct {
        const char* Lista;
        int Itens;
    } Listas[] = {
        {"infMunCarrega", M.Ide.infMunCarrega.Count()},
        {"infPercurso", M.Ide.infPercurso.Count()},
        {"infCIOT", M.rodo.infANTT.infCIOT.Count()},
        {"infContratante", M.rodo.infANTT.infContratante.Count()},
        {"infPag", M.rodo.infANTT.infPag.Count()},
        {"infANTT.valePed.disp", M.rodo.infANTT.valePed.disp.Count()},
        {"valePed.disp", M.rodo.valePed.disp.Count()},
        {"condutor", M.rodo.veicTracao.condutor.Count()},
        {"veicReboque", M.rodo.veicReboque.Count()},
        {"lacRodo", M.rodo.lacRodo.Count()},
        {"infTermCarreg", M.aquav.infTermCarreg.Count()},
        {"infTermDescarreg", M.aquav.infTermDescarreg.Count()},
        {"infEmbComb", M.aquav.infEmbComb.Count()},
        {"infUnidCargaVazia", M.aquav.infUnidCargaVazia.Count()},
        {"infUnidTranspVazia", M.aquav.infUnidTranspVazia.Count()},
        {"vag", M.ferrov.vag.Count()},
        {"infMunDescarga", M.infDoc.infMunDescarga.Count()},
        {"seg", M.seg.Count()},
        {"lacres", M.lacres.Count()},
        {"autXML", M.autXML.Count()},
    };
    for (const auto& l : Listas) EXPECT_EQ(l.Itens, 0) << l.Lista;
    EXPECT_EQ(M.rodo.veicTracao.prop.CNPJCPF, "");
    EXPECT_EQ(M.rodo.veicTracao.prop.tpProp, tpTACAgregado);
}

TEST(ModeloMDFe, NewItemsComeWithTheirOwnGroupsAndLists) {
    TMDFe M;
    EXPECT_EQ(M.seg.New().aver.Count(), 0);

    // Pag refers to the item inside the list, so the entries added through it belong to that
    // payment. Comp and infPrazo each get one entry and must each count 1.
    auto& Pag = M.rodo.infANTT.infPag.New();
    Pag.Comp.New().vComp = 10;
    Pag.infPrazo.New().nParcela = 1;
    Pag.infBanc.PIX = "chave";
    EXPECT_EQ(Pag.Comp.Count(), 1);
    EXPECT_EQ(Pag.infPrazo.Count(), 1);
    EXPECT_EQ(M.rodo.infANTT.infContratante.New().infContrato.vContratoGlobal, 0);

    // Reboque1 is written after Add has made the list grow, so the list must keep existing items
    // at the same address. Storage that moves its items when growing would leave this reference
    // dangling.
    auto& Reboque1 = M.rodo.veicReboque.New();
    auto& Reboque2 = M.rodo.veicReboque.Add();
    Reboque1.prop.xNome = "DONO 1";
    EXPECT_EQ(Reboque2.prop.xNome, "");
    EXPECT_EQ(M.rodo.veicReboque.Count(), 2);

    auto& Mun = M.infDoc.infMunDescarga.New();
    // Counts are not negative, so a sum of 0 means that each of the five lists is empty.
    EXPECT_EQ(
        Mun.infCTe.Count() + Mun.infCT.Count() + Mun.infNFe.Count() + Mun.infNF.Count() + Mun.infMDFeTransp.Count(), 0);
    const auto& CTe = Mun.infCTe.New();
    EXPECT_EQ(CTe.infEntregaParcial.qtdTotal, 0);
    EXPECT_EQ(CTe.infEntregaParcial.qtdParcial, 0);

    // One transport-unit class serves every kind of document, and each cargo unit has its own seals.
    auto& UnidNF = Mun.infNF.New().infUnidTransp.New();
    // Reaches by index the item that New created above, because the reference CTe is const and
    // cannot add to its lists.
    auto& UnidCTe = Mun.infCTe.Items(0).infUnidTransp.New();
    UnidNF.infUnidCarga.New().lacUnidCarga.New().nLacre = "L1";
    UnidCTe.lacUnidTransp.New().nLacre = "L2";
    using Unidades = decltype(TinfCTeCollectionItem::infUnidTransp);
    // Checked at compile time: giving one document kind a different list type stops the build
    // instead of failing the test.
    static_assert(std::is_same_v<decltype(TinfNFCollectionItem::infUnidTransp), Unidades>);
    static_assert(std::is_same_v<decltype(TinfNFeCollectionItem::infUnidTransp), Unidades>);
    static_assert(std::is_same_v<decltype(TinfCTCollectionItem::infUnidTransp), Unidades>);
    static_assert(std::is_same_v<decltype(TinfMDFeTranspCollectionItem::infUnidTransp), Unidades>);
    EXPECT_EQ(UnidNF.infUnidCarga.Items(0).lacUnidCarga.Items(0).nLacre, "L1");
    EXPECT_EQ(UnidCTe.infUnidCarga.Count(), 0);
}

TEST(ModeloMDFe, ItemsOutsideTheListRaiseAndReplacedItemsAreFreed) {
    TMDFe M;
    M.lacres.New().nLacre = "1";
    // The list holds one item, so 0 is its only valid index. Both reading and replacing at 3 must
    // throw; SetItems does not extend the list. On an empty list even index 0 throws.
    EXPECT_THROW(M.lacres.Items(3), std::out_of_range);
    EXPECT_THROW(M.lacres.SetItems(3, TlacresCollectionItem{"4"}), std::out_of_range);
    EXPECT_THROW(M.infDoc.infMunDescarga.Items(0), std::out_of_range);

    // The old item (with its lists) is freed; the sanitizer build would report a leak.
    auto& Mun = M.infDoc.infMunDescarga.New();
    Mun.infCTe.New().infUnidTransp.New().lacUnidTransp.New().nLacre = "velho";
    TinfMunDescargaCollectionItem Novo;
    Novo.cMunDescarga = 3106200;
    // Do not use Mun after this call, because the item it refers to has been replaced; the checks
    // go through Items(0) again. An infCTe count of 0 shows that the whole item was exchanged and
    // not merged with the old one.
    M.infDoc.infMunDescarga.SetItems(0, Novo);
    EXPECT_EQ(M.infDoc.infMunDescarga.Items(0).cMunDescarga, 3106200);
    EXPECT_EQ(M.infDoc.infMunDescarga.Items(0).infCTe.Count(), 0);
    M.lacres.SetItems(0, TlacresCollectionItem{"2"});
    EXPECT_EQ(M.lacres.Items(0).nLacre, "2");
}

TEST(ModeloMDFe, TheVersionAttributeIgnoresTheLocale) {
    // Needs a name so that it lives until the test ends; an unnamed temporary would be destroyed
    // before the first VersaoStr call.
    const LocaleBrasileiro Brasil;
    // The text has two decimals and a point: 3 gives 3.00 and 1.5 gives 1.50. Zero and negative
    // versions become 1.00, so a new manifest, whose versao is 0, also yields 1.00.
    struct {
        double versao;
        const char* Texto;
    } Casos[] = {{3, "versao=\"3.00\""}, {0, "versao=\"1.00\""}, {-1, "versao=\"1.00\""}, {1.5, "versao=\"1.50\""}};
    for (const auto& c : Casos) {
        TinfMDFe Inf;
        Inf.versao = c.versao;
        EXPECT_EQ(Inf.VersaoStr(), c.Texto) << c.versao;
    }
}

}  // namespace pmdfe_mdfe_test
