/*
 * Builds NF-e items for the writer tests and runs one-item cases through the writer. NovoItem
 * appends a complete item taxed by ICMS 00, and the small helpers above it then replace or add one
 * block of fields, so they can rely on its base of 21.00. The two functions that fill a whole
 * regime chain these steps, finishing each item before they append the next. VerificarItem works
 * on a single item, lets the case change it and compares the resulting XML and alerts.
 */
#include "NFeWFixtureItens.h"

#include <gtest/gtest.h>

#include "NFeWFixture.h"
#include "RelogioFixo.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DateTime.h"

namespace nfe_teste {
using namespace nfe;

namespace {

TICMS& ICMS(TDetCollectionItem& Item, TpcnCSTIcms CST) {
    Item.Imposto.ICMS.CST = CST;
    return Item.Imposto.ICMS;
}

// 2% of 21.00 gives 0.42. The base is fixed here, so it does not follow a caller that has reduced
// vBC.
void FCP(TICMS& i) {
    i.vBCFCP = 21;
    i.pFCP = 2;
    i.vFCP = 0.42;
}

// The figures follow from NovoItem: 21.00 plus the 40% margin is 29.40, less the 10% reduction
// 26.46; 18% of that is 4.76, and taking off the item's own 2.52 leaves 2.24. A new price or rate
// has to be carried through here and into FCPST.
void ST(TICMS& i) {
    i.modBCST = dbisMargemValorAgregado;
    i.pMVAST = 40;
    i.pRedBCST = 10;
    i.vBCST = 26.46;
    i.pICMSST = 18;
    i.vICMSST = 2.24;
}

// 2% of 26.46 is 0.5292, rounded to 0.53. The base has to stay equal to the vBCST that ST sets.
void FCPST(TICMS& i) {
    i.vBCFCPST = 26.46;
    i.pFCPST = 2;
    i.vFCPST = 0.53;
}

void STDESON(TICMS& i) {
    i.vICMSSTDeson = 1;
    i.motDesICMSST = mdiProdutorAgropecuario;
}

// For items whose tax was withheld earlier. It stands on a base of 20.00 of its own, of which 2%
// is the 0.40 of vFCPSTRet.
void Retido(TICMS& i) {
    i.vBCSTRet = 20;
    i.pST = 18;
    i.vICMSSubstituto = 1.5;
    i.vICMSSTRet = 2;
    i.vBCFCPSTRet = 20;
    i.pFCPSTRet = 2;
    i.vFCPSTRet = 0.4;
}

void Efetivo(TICMS& i) {
    i.vBCEfet = 21;
    i.pICMSEfet = 18;
    i.vICMSEfet = 3.78;
}

// An import declaration by sea with two additions, an export with its indirect export and one without, batches,
// NVE codes and the tax-substitution code with its scale and maker.
void ProdutoImportado(TProd& p) {
    p.cEAN = GTINTeste;
    p.cEANTrib = GTINTeste;
    p.cBarra = "AÇÃO-123";
    p.cBarraTrib = "AÇÃO-124";
    p.NVE.New().NVE = "AB1234";
    p.NVE.New().NVE = "CD5678";
    p.CEST = "28.038.00";
    p.indEscala = ieRelevante;
    p.CNPJFab = "11222333000181";
    p.cBenef = "SP123456";
    p.EXTIPI = "01";
    p.vFrete = 1.5;
    p.vSeg = 0.5;
    p.vDesc = 1;
    p.vOutro = 0.25;
    TDICollectionItem& di = p.DI.New();
    di.nDi = "2401234567";
    di.dDi = EncodeDate(2024, 2, 20);
    di.xLocDesemb = "Porto de Santos";
    di.UFDesemb = "SP";
    di.dDesemb = EncodeDate(2024, 2, 22);
    di.tpViaTransp = tvMaritima;
    di.vAFRMM = 12.34;
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = "11222333000181";
    di.UFTerceiro = "RJ";
    di.cExportador = "Exportadora Ação";
    di.adi.New() = {1, 1, "Fábrica Ação", 0.5, "231234562"};
    di.adi.New() = {1, 2, "Fábrica 2", 0, ""};
    p.detExport.New() = {"231234562", "230000000001", ChaveReferenciada("55"), 2};
    p.detExport.New().nDraw = "231234562";
    p.xPed = "PED-1";
    p.nItemPed = "12";
    p.nFCI = "12345678-90AB-CDEF-1234-567890ABCDEF";
    p.rastro.New() = {"LOTE-1", 1.5, EncodeDate(2024, 1, 10), EncodeDate(2025, 1, 10), "AGR-1"};
}

void Veiculo(TveicProd& v) {
    v.tpOP = toVendaConcessionaria;
    v.chassi = "9BWZZZ377VT004251";
    v.cCor = "01";
    v.xCor = "Prata";
    v.pot = "110";
    v.Cilin = "1600";
    v.pesoL = "1100";
    v.pesoB = "1200";
    v.nSerie = "123456";
    v.tpComb = "16";
    v.nMotor = "MOTOR12345";
    v.CMT = "1500";
    v.dist = "2500";
    v.anoMod = 2024;
    v.anoFab = 2023;
    v.tpPint = "M";
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = "N";
    v.condVeic = cvAcabado;
    v.cMod = "123456";
    v.cCorDENATRAN = "1";
    v.lota = 5;
    v.tpRest = 0;
}

// LPG from petroleum only, with its CIDE and a pump meter.
void GLP(TComb& c) {
    c.cProdANP = 210203001;
    c.descANP = "GLP";
    c.pGLP = 100;
    c.vPart = 10;
    c.CODIF = "123456";
    c.qTemp = 2.5;
    c.UFcons = "SP";
    c.CIDE = {2, 0.1, 0.2};
    // The meter goes from 1000.5 to 1002.5, which matches the 2 units that NovoItem sells.
    c.encerrante = {1, 2, 3, 1000.5, 1002.5};
}

}  // namespace

// A fixed day instead of today's keeps the registration numbers within the accepted years whenever
// the tests run. PreencherItensRegimeNormal sets no clock, so a test that checks its items has to
// hold this date itself.
TDateTime DataDosRegistros() { return EncodeDate(2024, 3, 5); }

TDetCollectionItem& NovoItem(TNFe& NFe, const std::string& Descricao) {
    // Counted before New() adds the item, so an empty document starts at number 1 with code P-1.
    const int numero = NFe.Det.Count() + 1;
    TDetCollectionItem& item = NFe.Det.New();
    TProd& p = item.Prod;
    p.nItem = numero;
    p.cProd = "P-" + std::to_string(numero);
    p.xProd = Descricao;
    p.NCM = "84212300";
    p.CFOP = "6.102";
    p.uCom = "UN";
    p.qCom = 2;
    p.vUnCom = 10.5;
    p.vProd = 21;
    p.uTrib = "UN";
    p.qTrib = 2;
    p.vUnTrib = 10.5;
    TICMS& i = item.Imposto.ICMS;
    i.CST = cst00;
    i.modBC = dbiValorOperacao;
    i.vBC = 21;
    i.pICMS = 12;
    i.vICMS = 2.52;
    item.Imposto.vTotTrib = 5.25;
    return item;
}

void PreencherItensRegimeNormal(TNFe& NFe) {
    NFe.Emit.CRT = crtRegimeNormal;

    TDetCollectionItem& i00 = NovoItem(NFe, "Bomba importada de Ação");
    i00.Imposto.ICMS.orig = oeEstrangeiraImportacaoDireta;
    // Group ICMS00 has a rate and an amount for this charge but no base, so both are set by hand
    // instead of through FCP.
    i00.Imposto.ICMS.pFCP = 2;
    i00.Imposto.ICMS.vFCP = 0.42;
    ProdutoImportado(i00.Prod);
    i00.infAdProd = "Informação adicional do item";

    TDetCollectionItem& i10 = NovoItem(NFe, "Automóvel novo");
    TICMS& c10 = ICMS(i10, cst10);
    FCP(c10);
    ST(c10);
    FCPST(c10);
    STDESON(c10);
    Veiculo(i10.Prod.veicProd);

    TDetCollectionItem& i20 = NovoItem(NFe, "Medicamento de ação contínua");
    TICMS& c20 = ICMS(i20, cst20);
    c20.pRedBC = 10;
    // The 10% reduction takes 21.00 down to 18.90, and 12% of that is 2.268, rounded to 2.27.
    c20.vBC = 18.9;
    c20.vICMS = 2.27;
    FCP(c20);
    c20.vICMSDeson = 0.25;
    c20.motDesICMS = mdiOutros;
    TmedCollectionItem& med = i20.Prod.med.New();
    med.cProdANVISA = "1234567890123";
    med.vPMC = 35.9;

    TDetCollectionItem& i30 = NovoItem(NFe, "Pistola");
    TICMS& c30 = ICMS(i30, cst30);
    ST(c30);
    FCPST(c30);
    c30.vICMSDeson = 1;
    c30.motDesICMS = mdiAmazoniaLivreComercio;
    i30.Prod.arma.New() = {taUsoPermitido, "SER-1", "CANO-1", "Pistola de ação simples"};
    i30.Prod.arma.New() = {taUsoRestrito, "SER-2", "CANO-2", "Pistola de ação dupla"};

    TDetCollectionItem& i40 = NovoItem(NFe, "Gás liquefeito de petróleo");
    TICMS& c40 = ICMS(i40, cst40);
    c40.vICMSDeson = 2;
    c40.motDesICMS = mdiTaxi;
    GLP(i40.Prod.comb);

    TDetCollectionItem& i51 = NovoItem(NFe, "Papel imune");
    TICMS& c51 = ICMS(i51, cst51);
    c51.pICMS = 18;
    // 18% of 21.00 is 3.78; deferring 33.33% of it takes off 1.26 and leaves 2.52, the vICMS that
    // NovoItem has already set.
    c51.vICMSOp = 3.78;
    c51.pDif = 33.33;
    c51.vICMSDif = 1.26;
    FCP(c51);
    c51.pFCPDif = 1;
    c51.vFCPDif = 0.21;
    c51.vFCPEfet = 0.21;
    i51.Prod.nRECOPI = "20230309120500000145";

    TDetCollectionItem& i60 = NovoItem(NFe, "Peça com ST retida");
    TICMS& c60 = ICMS(i60, cst60);
    Retido(c60);
    Efetivo(c60);

    TDetCollectionItem& i70 = NovoItem(NFe, "Peça com redução e ST");
    TICMS& c70 = ICMS(i70, cst70);
    c70.pRedBC = 10;
    FCP(c70);
    ST(c70);
    FCPST(c70);
    c70.vICMSDeson = 0.5;
    c70.motDesICMS = mdiOrgaoFomento;
    STDESON(c70);

    TDetCollectionItem& i90 = NovoItem(NFe, "Outras saídas");
    TICMS& c90 = ICMS(i90, cst90);
    c90.pRedBC = 5;
    FCP(c90);
    ST(c90);
    FCPST(c90);
    c90.vICMSDeson = 0.3;
    c90.motDesICMS = mdiOutros;
    STDESON(c90);

    TICMS& p10 = ICMS(NovoItem(NFe, "Partilha da CST 10"), cstPart10);
    p10.pRedBC = 10;
    ST(p10);
    FCPST(p10);
    p10.pBCOp = 100;
    p10.UFST = "MG";

    TICMS& p90 = ICMS(NovoItem(NFe, "Partilha da CST 90"), cstPart90);
    ST(p90);
    p90.pBCOp = 90;
    p90.UFST = "RJ";

    TICMS& r41 = ICMS(NovoItem(NFe, "Repasse da CST 41"), cstRep41);
    r41.vBCSTRet = 10;
    r41.pST = 18;
    r41.vICMSSTRet = 1.8;
    r41.vBCSTDest = 10;
    r41.vICMSSTDest = 1.2;

    TICMS& r60 = ICMS(NovoItem(NFe, "Repasse da CST 60"), cstRep60);
    Retido(r60);
    r60.vBCSTDest = 20;
    r60.vICMSSTDest = 2.4;
    Efetivo(r60);
}

void PreencherItensSimples(TNFe& NFe) {
    NFe.Emit.CRT = crtSimplesNacional;
    // NovoItem sets cst00, which has to be cleared so that the CSOSN alone tells the situation.
    // The rest of the block, such as the base of 21.00, is kept.
    const auto simples = [&](const std::string& Descricao, TpcnCSOSNIcms CSOSN) -> TICMS& {
        TICMS& i = NovoItem(NFe, Descricao).Imposto.ICMS;
        i.CST = cstVazio;
        i.CSOSN = CSOSN;
        return i;
    };
    TICMS& sn101 = simples("Com crédito", csosn101);
    sn101.pCredSN = 2.5;
    sn101.vCredICMSSN = 0.53;

    // CSOSN 400 is written in group ICMSSN102, just as the 203 further down belongs to ICMSSN202.
    simples("Sem crédito", csosn400);

    TICMS& sn201 = simples("Com crédito e ST", csosn201);
    ST(sn201);
    FCPST(sn201);
    sn201.pCredSN = 2.5;
    sn201.vCredICMSSN = 0.53;

    TICMS& sn202 = simples("Sem crédito e com ST", csosn203);
    ST(sn202);
    FCPST(sn202);

    TICMS& sn500 = simples("ST retida anteriormente", csosn500);
    Retido(sn500);
    Efetivo(sn500);

    TICMS& sn900 = simples("Outros", csosn900);
    ST(sn900);
    FCPST(sn900);
    sn900.pCredSN = 1.25;
    sn900.vCredICMSSN = 0.26;
}

void VerificarItem(const CasoItem& Caso) {
    SCOPED_TRACE(Caso.nome);
    TNFe doc;
    PreencherNFe(doc, Caso.versao);
    NovoItem(doc);
    // Declared before mudar runs and held until the function returns, so the change, the writing
    // and the checks all see the same date.
    const RelogioFixo relogio(DataDosRegistros());
    Caso.mudar(doc);
    TNFeW W(doc);
    // opcoes is empty by default, and calling an empty std::function would throw.
    if (Caso.opcoes) Caso.opcoes(W);
    const std::string xml = GerarVerificado(W);
    for (const std::string& p : Caso.presentes) EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
    for (const std::string& a : Caso.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << a << "\n" << xml;
    const std::string alertas = Alertas(W);
    // Each alert takes one line, so counting line breaks catches an alert the case does not
    // expect. In the loop below, a text found twice fails just like one not found.
    EXPECT_EQ(Contar(alertas, "\n"), static_cast<int>(Caso.alertas.size())) << alertas;
    for (const std::string& a : Caso.alertas) EXPECT_EQ(Contar(alertas, a), 1) << a << "\n" << alertas;
}

// Needs at least one item; VerificarItem adds it before it calls mudar.
TProd& Produto(TNFe& NFe) { return NFe.Det[0].Prod; }

TDICollectionItem& NovaDI(TNFe& NFe) {
    TDICollectionItem& d = Produto(NFe).DI.New();
    d.nDi = "2401234567";
    d.dDi = EncodeDate(2024, 2, 20);
    d.xLocDesemb = "Porto de Santos";
    d.UFDesemb = "SP";
    d.dDesemb = EncodeDate(2024, 2, 22);
    d.cExportador = "Exportadora";
    return d;
}

}  // namespace nfe_teste
