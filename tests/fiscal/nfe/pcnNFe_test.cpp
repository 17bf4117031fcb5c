/*
 * Checks the NF-e document model: the values that a new document and new list items start with,
 * two texts derived from fields, copying, and the lists that own their items. Preencher fills a
 * model with data down to nested lists, and ConfereIguais compares two models group by group; the
 * copy tests fill a source, copy it and compare the two. The other tests mostly build small
 * objects and read them back. No state is shared between tests, but inside the copy and list tests
 * the order of steps matters, because later steps change or free what earlier ones looked at.
 */
#include "fiscal/nfe/pcnNFe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/rtl/DateTime.h"

namespace pcn_nfe_test {
using namespace nfe;

namespace {

// Model A of the copy tests: every kind of group and list filled, nested lists included.
void Preencher(TNFe& N) {
    N.infNFe.ID = "NFe35181212345678000195550010000001231123456787";
    N.infNFe.Versao = 4.0;
    N.Ide.cUF = 35;
    N.Ide.natOp = "Venda de produção";
    N.Ide.modelo = 55;
    N.Ide.dEmi = EncodeDateTime(2018, 12, 14, 9, 30, 0);
    N.Ide.tpNF = tnSaida;
    N.Ide.finNFe = fnDevolucao;
    N.Ide.indIntermed = iiOperacaoComIntermediador;
    // Two references, each also writing into its own RefNFP and RefECF, so that a copy has to
    // carry groups nested inside list items as well.
    for (const char* Chave :
         {"35181212345678000195550010000001241123456792", "35181212345678000195550010000001251123456706"}) {
        TNFrefCollectionItem& Ref = N.Ide.NFref.New();
        Ref.refNFe = Chave;
        Ref.RefNFP.modelo = "04";
        Ref.RefECF.modelo = ECFModRef2D;
    }
    N.Emit.CNPJCPF = "12345678000195";
    N.Emit.xNome = "Comércio Ação";
    N.Emit.EnderEmit.xMun = "São Paulo";
    N.Emit.CRT = crtSimplesNacional;
    N.Avulsa.vDAR = 12.3456;
    N.Dest.CNPJCPF = "11222333000181";
    N.Dest.EnderDest.UF = "MG";
    N.Retirada.xLgr = "Rua A";
    N.Entrega.xLgr = "Rua B";
    N.autXML.New().CNPJCPF = "11444777000161";
    N.autXML.New().CNPJCPF = "12345678909";

    // Item is a reference into Det, and no second Det item is added while it is in use.
    TDetCollectionItem& Item = N.Det.New();
    Item.Prod.cProd = "PC-001";
    Item.Prod.xProd = "Peça";
    Item.Prod.qCom = 2.5;
    Item.Prod.vUnCom = 150.1234567891;
    Item.Prod.NVE.New().NVE = "AA0001";
    // Two DI entries with three adi entries each make a list inside a list inside an item, the
    // deepest nesting that the copy tests look at.
    for (int d = 0; d < 2; ++d) {
        TDICollectionItem& DI = Item.Prod.DI.New();
        DI.nDi = "DI-" + std::to_string(d);
        DI.tpViaTransp = tvAerea;
        for (int a = 1; a <= 3; ++a) {
            TAdiCollectionItem& Adi = DI.adi.New();
            Adi.nAdicao = a;
            // Gives 1, 2, 3 under the first DI and 11, 12, 13 under the second, so an entry that
            // ended up in the wrong list would show.
            Adi.nSeqAdi = 10 * d + a;
            Adi.cFabricante = "FAB" + std::to_string(a);
        }
    }
    Item.Prod.detExport.New().chNFe = "35181212345678000195550010000001241123456792";
    Item.Prod.rastro.New().nLote = "L1";
    Item.Prod.veicProd.tpComb = "18";
    Item.Prod.med.New().vPMC = 9.99;
    Item.Prod.arma.New().tpArma = taUsoRestrito;
    Item.Prod.comb.cProdANP = 210203001;
    Item.Prod.comb.pGLP = 60.5;
    Item.Prod.comb.pGNn = 20.25;
    Item.Prod.comb.pGNi = 19.25;
    Item.Prod.comb.vPart = 3.1415;
    Item.Prod.comb.encerrante.vEncFin = 1000.5;
    Item.Prod.indEscala = ieRelevante;
    Item.Imposto.ICMS.CST = cst60;
    Item.Imposto.ICMS.vICMSSTRet = 1.23;
    Item.Imposto.PIS.CST = pis99;
    Item.Imposto.ICMSUFDest.vICMSUFDest = 4.56;
    Item.obsCont.xCampo = "Campo";
    Item.obsFisco.xTexto = "Texto";

    N.Total.ICMSTot.vNF = 300;
    N.Total.ISSQNtot.cRegTrib = RTISSMEI;
    N.Transp.modFrete = mfContaDestinatario;
    N.Transp.Transporta.xNome = "Transportadora Ação";
    for (int v = 0; v < 2; ++v) {
        TVolCollectionItem& Vol = N.Transp.Vol.New();
        Vol.qVol = v + 1;
        // The seals read L00 to L02 in the first volume and L10 to L12 in the second, so each text
        // tells its own place.
        for (int l = 0; l < 3; ++l) Vol.Lacres.New().nLacre = "L" + std::to_string(v) + std::to_string(l);
    }
    N.Transp.Reboque.New().placa = "ABC1D23";
    N.Cobr.Fat.nFat = "123";
    N.Cobr.Dup.New().vDup = 300;
    // The two payments below, 250 and 55.5, come to 305.5; less this 5.5 that is 300, the amount
    // also set in vNF and vDup.
    N.pag.vTroco = 5.5;
    TpagCollectionItem& Cartao = N.pag.New();
    Cartao.tPag = fpCartaoCredito;
    Cartao.tBand = bcElo;
    Cartao.vPag = 250;
    N.pag.New().vPag = 55.5;  // without a brand
    N.infIntermed.CNPJ = "11444777000161";
    N.InfAdic.infCpl = "Informação";
    N.InfAdic.obsCont.New().xCampo = "C";
    N.InfAdic.obsFisco.New().xTexto = "F";
    N.InfAdic.procRef.New().tpAto = taRegimeEspecial;
    N.exporta.UFSaidaPais = "SP";
    N.compra.xPed = "P1";
    N.cana.safra = "2018/2019";
    N.cana.fordia.New().qtde = 1.2345678901;
    N.cana.deduc.New().vDed = 7;
    N.infNFeSupl.qrCode = "https://exemplo";
    // Built from infNFe.ID, so it has to come after the line that sets the ID.
    N.signature.URI = "#" + N.infNFe.ID;
    N.signature.DigestValue = "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=";
    N.procNFe.nProt = "135180000000001";
    N.procNFe.Versao = "4.00";
    N.infRespTec.idCSRT = 1;
}

// Every group of two models compared field by field; the signature and the protocol by their values.
void ConfereIguais(const TNFe& A, const TNFe& B) {
    // EXPECT checks do not stop at a failure, so one call reports each group that differs. infNFe
    // is compared with its stored version, so a source with version 0 would not match the copy
    // that Assign makes of it; Preencher sets 4.0 and avoids that.
    EXPECT_TRUE(A.infNFe == B.infNFe);
    EXPECT_TRUE(A.Ide == B.Ide);
    EXPECT_TRUE(A.Emit == B.Emit);
    EXPECT_TRUE(A.Avulsa == B.Avulsa);
    EXPECT_TRUE(A.Dest == B.Dest);
    EXPECT_TRUE(A.Retirada == B.Retirada);
    EXPECT_TRUE(A.Entrega == B.Entrega);
    EXPECT_TRUE(A.autXML == B.autXML);
    EXPECT_TRUE(A.Det == B.Det);
    EXPECT_TRUE(A.Total == B.Total);
    EXPECT_TRUE(A.Transp == B.Transp);
    EXPECT_TRUE(A.Cobr == B.Cobr);
    EXPECT_TRUE(A.pag == B.pag);
    EXPECT_TRUE(A.infIntermed == B.infIntermed);
    EXPECT_TRUE(A.InfAdic == B.InfAdic);
    EXPECT_TRUE(A.exporta == B.exporta);
    EXPECT_TRUE(A.compra == B.compra);
    EXPECT_TRUE(A.cana == B.cana);
    EXPECT_TRUE(A.infNFeSupl == B.infNFeSupl);
    // Compared through these fields because signature and procNFe each carry a writer, Gerador,
    // which Assign leaves out and which may therefore differ between a source and its copy.
    EXPECT_EQ(A.signature.URI, B.signature.URI);
    EXPECT_EQ(A.signature.DigestValue, B.signature.DigestValue);
    EXPECT_EQ(A.signature.SignatureValue, B.signature.SignatureValue);
    EXPECT_EQ(A.signature.X509Certificate, B.signature.X509Certificate);
    EXPECT_EQ(A.procNFe.nProt, B.procNFe.nProt);
    EXPECT_EQ(A.procNFe.Versao, B.procNFe.Versao);
    EXPECT_TRUE(A.infRespTec == B.infRespTec);
}

}  // namespace

// ---- Defaults ----

TEST(NFe, NewDocumentHasItsDefaults) {
    const TNFe N;
    // The field itself stays 0 when no version was set. GetVersao answers 2.0 in that case without
    // storing it, which is why both can be checked on a const document.
    EXPECT_EQ(N.infNFe.Versao, 0);
    EXPECT_EQ(N.infNFe.GetVersao(), 2.0);
    EXPECT_EQ(N.infNFe.VersaoStr(), "versao=\"2.00\"");
    EXPECT_EQ(N.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(N.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(N.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(N.Dest.EnderDest.cPais, 1058);
    // Unlike the issuer's and the recipient's addresses, these two start without a country, so
    // code that fills them must set it when it is wanted.
    EXPECT_EQ(N.Retirada.xPais, "");
    EXPECT_EQ(N.Retirada.cPais, 0);
    EXPECT_EQ(N.Entrega.xPais, "");
    EXPECT_EQ(N.Entrega.cPais, 0);
    EXPECT_EQ(N.Emit.CRT, crtRegimeNormal);
    // A document counts as production until tpAmb is set otherwise.
    EXPECT_EQ(N.Ide.tpAmb, taProducao);
    EXPECT_EQ(N.Ide.tpNF, tnEntrada);
    EXPECT_EQ(N.Ide.indIntermed, iiSemOperacao);
    EXPECT_EQ(N.Transp.modFrete, mfContaEmitente);
    EXPECT_EQ(N.pag.vTroco, 0);
    EXPECT_EQ(N.pag.Count(), 0);
    EXPECT_EQ(N.Det.Count(), 0);
    EXPECT_EQ(N.Ide.NFref.Count(), 0);
    EXPECT_EQ(N.autXML.Count(), 0);
    // Apart from the countries, the groups are as new ones.
    EXPECT_TRUE(N.Retirada == TRetirada());
    EXPECT_TRUE(N.Total == TTotal());
    EXPECT_TRUE(N.InfAdic == TInfAdic());
}

// Zero and negative versions count as unset and give 2.0; other values come back unrounded from
// GetVersao and only the text is rounded. 2.005 is the delicate case: as a double it lies slightly
// below 2.005, so plain two-decimal formatting would give 2.00, while the expected text rounds the
// decimal value up to 2.01.
TEST(NFe, VersionTextHasTwoDecimalsAndAPoint) {
    struct {
        double Versao;
        double EmVigor;
        const char* Texto;
    } Casos[] = {
        {0, 2.0, "versao=\"2.00\""},  {4, 4.0, "versao=\"4.00\""},       {3.1, 3.1, "versao=\"3.10\""},
        {-1, 2.0, "versao=\"2.00\""}, {2.005, 2.005, "versao=\"2.01\""}, {10, 10, "versao=\"10.00\""},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Versao);
        TInfNFe I;
        I.Versao = c.Versao;
        // An exact comparison of doubles works here because the value is handed back without
        // arithmetic.
        EXPECT_EQ(I.GetVersao(), c.EmVigor);
        EXPECT_EQ(I.VersaoStr(), c.Texto);
    }
}

TEST(NFe, NewListItemsHaveTheirDefaults) {
    TNFe N;
    // The reference is last read before the second Det item is added further down.
    const TDetCollectionItem& Item = N.Det.New();
    EXPECT_EQ(Item.Prod.IndTot, itSomaTotalNFe);
    EXPECT_EQ(Item.Prod.indEscala, ieNenhum);
    EXPECT_EQ(Item.Imposto.ICMS.CST, cst00);
    EXPECT_EQ(Item.Imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(Item.Imposto.IPI.CST, ipi00);
    EXPECT_EQ(Item.Imposto.PIS.CST, pis01);
    EXPECT_EQ(Item.Imposto.COFINS.CST, cof01);
    EXPECT_EQ(Item.Imposto.PISST.indSomaPISST, ispNenhum);
    EXPECT_EQ(Item.Imposto.COFINSST.indSomaCOFINSST, iscNenhum);
    // Every tax group is there with zero values.
    EXPECT_EQ(Item.Imposto.vTotTrib, 0);
    EXPECT_EQ(Item.Imposto.ICMS.vICMS, 0);
    EXPECT_EQ(Item.Imposto.ICMS.vFCPEfet, 0);
    EXPECT_EQ(Item.Imposto.IPI.vIPI, 0);
    EXPECT_EQ(Item.Imposto.II.vII, 0);
    EXPECT_EQ(Item.Imposto.PISST.vPIS, 0);
    EXPECT_EQ(Item.Imposto.COFINS.vCOFINS, 0);
    EXPECT_EQ(Item.Imposto.COFINSST.vCOFINS, 0);
    EXPECT_EQ(Item.Imposto.ISSQN.vISSQN, 0);
    EXPECT_EQ(Item.Imposto.ICMSUFDest.vICMSUFRemet, 0);
    EXPECT_TRUE(Item.Prod.comb == TComb());
    EXPECT_TRUE(Item.obsCont == TobsItem());
    EXPECT_TRUE(Item.obsFisco == TobsItem());

    const TpagCollectionItem& Pagamento = N.pag.Add();
    EXPECT_EQ(Pagamento.indPag, ipNenhum);
    // 255 marks a payment with no card brand. The cast lets the enum be compared with the plain
    // number, and the text conversion must accept this value too.
    EXPECT_EQ(static_cast<int>(Pagamento.tBand), 255);
    EXPECT_EQ(BandeiraCartaoToStr(Pagamento.tBand), "");
    EXPECT_EQ(N.InfAdic.procRef.New().tpAto, taNenhum);
    EXPECT_EQ(TpAtoToStr(N.InfAdic.procRef.Items(0).tpAto), "");

    // New and Add both give a reference with its own sub-groups, present and empty.
    for (TNFrefCollectionItem* Ref : {&N.Ide.NFref.Add(), &N.Ide.NFref.New()}) {
        // Both items are made before the first pass, Add's first and New's second, as a braced
        // list is evaluated from left to right. The first pointer is thus read after the list has
        // grown, so items must keep their address when others are added.
        EXPECT_TRUE(Ref->RefNF == TRefNF());
        EXPECT_TRUE(Ref->RefNFP == TRefNFP());
        EXPECT_TRUE(Ref->RefECF == TRefECF());
        EXPECT_EQ(Ref->refNFe, "");
    }
    EXPECT_EQ(N.Ide.NFref.Count(), 2);
    // The two calls must not hand out the same object twice.
    EXPECT_NE(&N.Ide.NFref.Items(0), &N.Ide.NFref.Items(1));
    EXPECT_TRUE(N.Det.Add().Prod == TProd());
    EXPECT_EQ(N.Det.Count(), 2);
}

// ---- Derived values ----

TEST(NFe, FuelDescriptionComesFromItsCode) {
    // The code is matched by its number, so 2 and 02 find the same entry, and the result shows the
    // number with two digits. The text has to be a number as a whole: 2a is not read as 2. The
    // numbers 0 and 19 lie just outside the described codes and come back unchanged, as does -2.
    struct {
        const char* tpComb;
        const char* Descricao;
    } Casos[] = {
        {"02", "02 - GASOLINA"},
        {"2", "02 - GASOLINA"},
        {"1", "01 - ALCOOL"},
        {"06", "06 - ELETRICO/FONTE INTERNA"},
        {"11", "11 - VIDE/CAMPO/OBSERVACAO"},
        {"18", "18 - GASOLINA/ELETRICO"},
        // No description: the text itself.
        {"19", "19"},
        {"00", "00"},
        {"X", "X"},
        {"", ""},
        {"-2", "-2"},
        {"2a", "2a"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.tpComb);
        TveicProd V;
        V.tpComb = c.tpComb;
        EXPECT_EQ(V.CombDescricao(), c.Descricao);
    }
}

// ---- Copies ----

TEST(NFe, AssignMakesAnIndependentDeepCopy) {
    // Held by pointer so that the source can be destroyed halfway through the test while its copy
    // lives on.
    auto A = std::make_unique<TNFe>();
    Preencher(*A);
    // Both writers get a text here, since otherwise a writer copied by mistake could not be told
    // from a new one.
    A->signature.Gerador.ArquivoFormatoXML = "<Signature de A/>";
    A->procNFe.Gerador.ArquivoFormatoXML = "<nfeProc de A/>";

    TNFe B;
    // If Assign appended to lists instead of replacing them, B would end up with three references
    // and the comparison of Ide would fail.
    B.Ide.NFref.New().refCTe = "de B";  // replaced by the copy
    B.Assign(*A);
    ConfereIguais(*A, B);
    EXPECT_EQ(B.Det.Items(0).Prod.DI.Count(), 2);
    EXPECT_EQ(B.Det.Items(0).Prod.DI.Items(1).adi.Count(), 3);
    EXPECT_EQ(B.Det.Items(0).Prod.comb.pGNi, 19.25);
    EXPECT_EQ(B.pag.vTroco, 5.5);
    EXPECT_EQ(static_cast<int>(B.pag.Items(1).tBand), 255);
    // The writers are not copied.
    EXPECT_EQ(B.signature.Gerador.ArquivoFormatoXML, "");
    EXPECT_EQ(B.procNFe.Gerador.ArquivoFormatoXML, "");

    // Adding to the copy's lists leaves the source alone.
    B.autXML.New();
    B.Ide.NFref.New();
    B.Det.Items(0).Prod.DI.Items(0).adi.New();
    B.Transp.Vol.Items(1).Lacres.New();
    B.pag.New();
    // These are the counts from Preencher, although each of the matching lists in B has just grown
    // by one. The adi and Lacres checks show that inner lists are separate too, not only the outer
    // ones.
    EXPECT_EQ(A->autXML.Count(), 2);
    EXPECT_EQ(A->Ide.NFref.Count(), 2);
    EXPECT_EQ(A->Det.Items(0).Prod.DI.Items(0).adi.Count(), 3);
    EXPECT_EQ(A->Transp.Vol.Items(1).Lacres.Count(), 3);
    EXPECT_EQ(A->pag.Count(), 2);

    // Freeing the source leaves the copy whole (the sanitizer build checks no part of it is shared).
    TNFe C;
    // Taken after the additions to B, so the comparison below also confirms that those additions
    // left the source as it was filled.
    C.Assign(*A);
    A.reset();
    // The source is gone by now, so a freshly filled model serves as the expected value.
    TNFe Esperado;
    Preencher(Esperado);
    ConfereIguais(Esperado, C);
    // Third seal of the second volume: v = 1 and l = 2 give L12. In the same way the next line
    // expects 10 * 1 + 3 = 13.
    EXPECT_EQ(C.Transp.Vol.Items(1).Lacres.Items(2).nLacre, "L12");
    EXPECT_EQ(C.Det.Items(0).Prod.DI.Items(1).adi.Items(2).nSeqAdi, 13);
}

TEST(NFe, PlainCopyIsDeepAndAssignStoresTheVersionInForce) {
    TNFe A;
    Preencher(A);
    TNFe Copia = A;
    ConfereIguais(A, Copia);
    // Written through the copy three lists deep; the source must keep the name it got for a = 1.
    Copia.Det.Items(0).Prod.DI.Items(0).adi.Items(0).cFabricante = "outro";
    EXPECT_EQ(A.Det.Items(0).Prod.DI.Items(0).adi.Items(0).cFabricante, "FAB1");

    // Assigning a list to a list field copies its items; the field's list stays the model's own.
    TDetCollection Linhas;
    Linhas.New().Prod.cProd = "novo";
    // The list filled by Preencher held one item and is replaced, not extended, so the count is
    // still 1 afterwards. The change made to Linhas after this line must not reach the model.
    A.Det = Linhas;
    Linhas.Items(0).Prod.cProd = "mudado";
    EXPECT_EQ(A.Det.Count(), 1);
    EXPECT_EQ(A.Det.Items(0).Prod.cProd, "novo");

    TNFe SemVersao;
    TNFe B;
    // Assign stores what GetVersao returns, so an unset version becomes 2.0 in the target while
    // the source keeps its 0. This is where Assign and a plain copy differ in value.
    B.Assign(SemVersao);
    EXPECT_EQ(B.infNFe.Versao, 2.0);
    EXPECT_EQ(SemVersao.infNFe.Versao, 0);
    TNFe C = SemVersao;  // a plain copy keeps the value as it is
    EXPECT_EQ(C.infNFe.Versao, 0);
}

// ---- Lists ----

TEST(NFe, EveryListChecksItsIndexAndReplacesItems) {
    TNFe N;
    TDetCollectionItem& Item = N.Det.New();
    TDICollectionItem& DI = Item.Prod.DI.New();
    TVolCollectionItem& Vol = N.Transp.Vol.New();
    // A generic lambda, so the same checks are compiled for each list type passed to it. Nome
    // tells in a failure message which list was being checked.
    auto Confere = [](auto& Lista, const char* Nome) {
        SCOPED_TRACE(Nome);
        // Two additions guarantee that indexes 0 and 1 exist whatever the list held before. Det,
        // for example, already has one item and reaches a count of 3, so Count is read only
        // afterwards.
        Lista.New();
        Lista.New();
        const int Count = Lista.Count();
        EXPECT_THROW(Lista.Items(Count), std::out_of_range);
        EXPECT_THROW(Lista.Items(-1), std::out_of_range);
        // Replacing the first item frees it; the list owns the new one.
        auto Novo = Lista.Items(1);
        // auto drops the reference, so Novo is a copy of the second item. Item 0 takes on its
        // values while item 1 stays in place.
        Lista.SetItems(0, Novo);
        EXPECT_EQ(Lista.Count(), Count);
        // Equal in value but at different addresses: the list must not store one object in two
        // places.
        EXPECT_TRUE(Lista.Items(0) == Lista.Items(1));
        EXPECT_NE(&Lista.Items(0), &Lista.Items(1));
        EXPECT_THROW(Lista.SetItems(Count, Novo), std::out_of_range);
    };
    // Inner lists first: replacing an item of an outer list frees the inner lists it held.
    Confere(DI.adi, "adi");
    Confere(Item.Prod.NVE, "NVE");
    Confere(Item.Prod.detExport, "detExport");
    Confere(Item.Prod.rastro, "rastro");
    Confere(Item.Prod.med, "med");
    Confere(Item.Prod.arma, "arma");
    // Replaces the item that DI refers to, so that reference must not be used from here on. The
    // same happens to Item when Det is checked and to Vol when its list is.
    Confere(Item.Prod.DI, "DI");
    Confere(Vol.Lacres, "Lacres");
    Confere(N.Ide.NFref, "NFref");
    Confere(N.autXML, "autXML");
    Confere(N.Det, "Det");
    Confere(N.Transp.Vol, "Vol");
    Confere(N.Transp.Reboque, "Reboque");
    Confere(N.Cobr.Dup, "Dup");
    Confere(N.pag, "pag");
    Confere(N.InfAdic.obsCont, "obsCont");
    Confere(N.InfAdic.obsFisco, "obsFisco");
    Confere(N.InfAdic.procRef, "procRef");
    Confere(N.cana.fordia, "fordia");
    Confere(N.cana.deduc, "deduc");
}

TEST(NFe, AFullyFilledTreeIsFreedWhole) {
    // The sanitizer build reports any part left behind or freed twice.
    for (int i = 0; i < 3; ++i) {
        auto N = std::make_unique<TNFe>();
        Preencher(*N);
        TNFe Copia;
        Copia.Assign(*N);
        // Frees the only item together with its DI, adi and other inner lists before the model
        // itself goes.
        N->Det.Clear();
        // Removes one of the two volumes with its three seals, and the reset that follows frees
        // the other, so removal one by one and destruction as a whole are both exercised.
        N->Transp.Vol.Delete(0);
        N.reset();
        EXPECT_EQ(Copia.Transp.Vol.Count(), 2);
    }
}

}  // namespace pcn_nfe_test
