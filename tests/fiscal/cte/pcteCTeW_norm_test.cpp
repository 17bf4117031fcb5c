// The CT-e writer's normal content: cargo, carried and previous documents, the CT-e OS groups, insurance,
// dangerous goods, new vehicles, billing, substitution, global note and linked services.
#include <gtest/gtest.h>

#include <string>

#include "CTeFixture.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace pcte_cte_w_norm_test {
using namespace cte;
using namespace cte_teste;

namespace {

// Common start of the cap alerts. Tests append the limit as the message shows it, which is "02"
// for the cap of two.
const std::string MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

// A correct access key from its first 43 digits.
std::string Chave(const std::string& Inicio) {
    // The check digit is computed from the 43 digits into the first argument and appended, which
    // gives the 44 digits of a complete key.
    int digito = 0;
    DigitoChaveAcesso(digito, Inicio);
    return Inicio + std::to_string(digito);
}

// The same key with a wrong check digit.
std::string ChaveErrada(const std::string& Inicio) {
    // Starts from the correct key and moves its last digit up by one, with 9 going back to 0. The
    // result is still a digit and is sure to differ from the right one, so the key fails on its
    // check digit alone.
    std::string chave = Chave(Inicio);
    chave.back() = chave.back() == '9' ? '0' : static_cast<char>(chave.back() + 1);
    return chave;
}

// The two starts differ in their first four digits, 4123 and 3523. The test of previous documents
// uses this to tell which of two keys was written.
const std::string InicioCTe = "4123031144477700016157001000000077100000012";
const std::string InicioNFe = "3523031122233300018155001000000055100000034";

// Whether the modal writers are present: the modal block is theirs, its place in infCTeNorm is this file's
// subject. While they are absent the expected orders are compared without it.
bool ModalPresente() {
    // A full default document is generated once, and the answer is kept for the rest of the run,
    // because Ordem asks for it in many comparisons.
    static const bool presente = [] {
        TCTe doc;
        PreencherCTe(doc);
        TCTeW W(doc);
        W.GerarXml();
        return W.Gerador.ArquivoFormatoXML.find("<infModal") != std::string::npos;
    }();
    return presente;
}

// Adapts an expected child list to whether the modal block is being written. The blank before the
// name is removed with it: "infCarga infDoc infModal cobr" becomes "infCarga infDoc cobr". The
// name must therefore not come first in the list.
std::string Ordem(std::string Esperada) {
    if (ModalPresente()) return Esperada;
    const std::string modal = " infModal";
    const size_t pos = Esperada.find(modal);
    if (pos != std::string::npos) Esperada.erase(pos, modal.size());
    return Esperada;
}

// Gives each test an empty document of its own. Tests build their writer on it and generate
// through the fixture's Gerar(W). The writer goes on reading the document it was given, so several
// tests change the document and generate again with the same writer.
class CTeWNormTest : public ::testing::Test {
protected:
    TCTe CTe;
};

// --- Where the normal content is written ---

TEST_F(CTeWNormTest, OnlyNormalAndSubstituteDocumentsHaveNormalContent) {
    // Both model and type decide. Models 57 and 67 have the group for a normal document, and 57
    // also for a substitute; complements and annulments have none. Model 64 has none even when its
    // type is tcNormal.
    struct Caso {
        int modelo;
        TpcteTipoCTe tipo;
        bool escrito;
    } casos[] = {
        {57, tcNormal, true}, {57, tcSubstituto, true},   {57, tcComplemento, false}, {57, tcAnulacao, false},
        {67, tcNormal, true}, {67, tcComplemento, false}, {64, tcGTVe, false},        {64, tcNormal, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modelo) + " tpCTe " + std::to_string(c.tipo));
        TCTe doc;
        PreencherCTe(doc, c.modelo);
        doc.ide.tpCTe = c.tipo;
        // Filled for every case. The substitute refers to this key, and the other types take no
        // notice of it.
        doc.infCTeNorm.infCteSub.chCte = Chave(InicioCTe);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(Contar(xml.get(), "//c:infCTeNorm"), c.escrito ? 1 : 0);
    }
}

TEST_F(CTeWNormTest, DocumentsGroupIsWrittenUnlessTheServiceCarriesNoDocuments) {
    struct Caso {
        TpcteTipoServico tpServ;
        bool comDocumento;
        // tsIntermediario and tsMultimodal leave the documents out although the fixture holds an
        // NF-e. For the other services it is the empty list that removes the group.
        std::string filhos;
    } casos[] = {
        {tsNormal, true, "infCarga infDoc infModal"},
        {tsSubcontratacao, true, "infCarga infDoc infModal"},
        {tsRedespacho, true, "infCarga infDoc infModal"},
        {tsIntermediario, true, "infCarga infModal"},
        {tsMultimodal, true, "infCarga infModal"},
        // The schema refuses an empty documents group: without documents it is left out.
        {tsNormal, false, "infCarga infModal"},
        {tsRedespacho, false, "infCarga infModal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filhos);
        TCTe doc;
        PreencherCTe(doc);
        doc.ide.tpServ = c.tpServ;
        if (!c.comDocumento) doc.infCTeNorm.infDoc.infNFe.Clear();
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem(c.filhos));
        // Leaving the group out is silent in these cases, including those where the documents were
        // cleared.
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    }
}

// --- Cargo ---

TEST_F(CTeWNormTest, CargoWritesItsQuantitiesAndTheInsuredValueFrom300) {
    // The two layouts differ here in vCargaAverb alone, which is filled in both cases and written
    // at 3.00. The quantities are repeated elements in the order of the list, the fixture's first
    // and the boxes second.
    struct Caso {
        double versao;
        std::string filhos;
    } casos[] = {{3.0, "vCarga proPred xOutCat infQ infQ vCargaAverb"}, {2.0, "vCarga proPred xOutCat infQ infQ"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        TInfCarga& carga = doc.infCTeNorm.infCarga;
        carga.xOutCat = "REFRIGERADA";
        carga.vCargaAverb = 15000;
        TInfQCollectionItem& volumes = carga.infQ.New();
        volumes.cUnid = uUNIDADE;
        volumes.tpMed = "CAIXAS";
        volumes.qCarga = 40;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:infCarga"), c.filhos);
        EXPECT_EQ(Valor(xml.get(), "//c:infCarga/c:vCarga"), "15432.10");
        EXPECT_EQ(Filhos(xml.get(), "//c:infCarga/c:infQ[1]"), "cUnid tpMed qCarga");
        EXPECT_EQ(Valor(xml.get(), "//c:infCarga/c:infQ[1]/c:cUnid"), "01");
        // Quantities carry four decimals, while the money values of the group carry two.
        EXPECT_EQ(Valor(xml.get(), "//c:infCarga/c:infQ[1]/c:qCarga"), "1250.5000");
        EXPECT_EQ(Valor(xml.get(), "//c:infCarga/c:infQ[2]/c:cUnid"), "03");
        if (c.versao == 3.0) {
            EXPECT_EQ(Valor(xml.get(), "//c:infCarga/c:vCargaAverb"), "15000.00");
        }
    }

    // A CT-e without the cargo's required values is written all the same, with its alerts.
    PreencherCTe(CTe);
    // Resets every cargo field of the filled document. The required vCarga is then written as 0.00
    // and proPred as an empty element with its alert, while the optional text and the quantities
    // are missing.
    CTe.infCTeNorm.infCarga = TInfCarga{};
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:infCarga"), "vCarga proPred");
    EXPECT_EQ(Valor(xml.get(), "//c:infCarga/c:vCarga"), "0.00");
    EXPECT_EQ(ContarAlertas(W, "ID:#255/proPred(Produto predominante) - Nenhum valor informado."), 1) << Alertas(W);
}

// --- Carried documents ---

TEST_F(CTeWNormTest, InvoiceUnitsFollowTheLayoutOrder) {
    PreencherCTe(CTe);
    TInfNFeCollectionItem& nfe = CTe.infCTeNorm.infDoc.infNFe[0];
    nfe.PIN = "123456789";
    nfe.dPrev = EncodeDate(2023, 3, 12);
    // A cargo unit can hang in two places: inside a transport unit, as the pallet below, or
    // directly on the document, as the container further down. The paths t and n used later keep
    // the two apart.
    TinfUnidTranspCollectionItem& transp = nfe.infUnidTransp.New();
    transp.tpUnidTransp = utRodoReboque;
    transp.idUnidTransp = "ABC1D23";
    transp.lacUnidTransp.New().nLacre = "L-001";
    transp.lacUnidTransp.New().nLacre = "L-002";
    TinfUnidCargaCollectionItem& interna = transp.infUnidCarga.New();
    interna.tpUnidCarga = ucPallet;
    interna.idUnidCarga = "PAL-7";
    interna.lacUnidCarga.New().nLacre = "P-9";
    // The apportioned quantity is optional. The pallet has one, written as 0.25, and the container
    // has none.
    interna.qtdRat = 0.25;
    transp.qtdRat = 1.5;
    TinfUnidCargaCollectionItem& direta = nfe.infUnidCarga.New();
    direta.tpUnidCarga = ucContainer;
    direta.idUnidCarga = "MSCU1234567";

    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    const std::string n = "//c:infDoc/c:infNFe";
    // The transport units precede the document's own cargo units, and PIN and forecast date come
    // between the key and the units.
    EXPECT_EQ(Filhos(xml.get(), n), "chave PIN dPrev infUnidTransp infUnidCarga");
    EXPECT_EQ(Valor(xml.get(), n + "/c:chave"), ChaveNFeFixture());
    EXPECT_EQ(Valor(xml.get(), n + "/c:dPrev"), "2023-03-12");
    const std::string t = n + "/c:infUnidTransp";
    // Seals are repeated elements placed before the inner cargo unit. The transport unit's own
    // quantity closes the group, after the cargo unit and its quantity.
    EXPECT_EQ(Filhos(xml.get(), t), "tpUnidTransp idUnidTransp lacUnidTransp lacUnidTransp infUnidCarga qtdRat");
    EXPECT_EQ(Valor(xml.get(), t + "/c:tpUnidTransp"), "2");
    EXPECT_EQ(Valor(xml.get(), t + "/c:lacUnidTransp[2]/c:nLacre"), "L-002");
    EXPECT_EQ(Valor(xml.get(), t + "/c:qtdRat"), "1.50");
    EXPECT_EQ(Filhos(xml.get(), t + "/c:infUnidCarga"), "tpUnidCarga idUnidCarga lacUnidCarga qtdRat");
    EXPECT_EQ(Valor(xml.get(), t + "/c:infUnidCarga/c:tpUnidCarga"), "3");
    EXPECT_EQ(Valor(xml.get(), t + "/c:infUnidCarga/c:lacUnidCarga/c:nLacre"), "P-9");
    EXPECT_EQ(Valor(xml.get(), t + "/c:infUnidCarga/c:qtdRat"), "0.25");
    // The document's own cargo unit, without seals or apportioned quantity.
    EXPECT_EQ(Filhos(xml.get(), n + "/c:infUnidCarga"), "tpUnidCarga idUnidCarga");
    EXPECT_EQ(Valor(xml.get(), n + "/c:infUnidCarga/c:tpUnidCarga"), "1");
}

// The same unit structure serves three kinds of document, but the alert IDs differ by kind. Each
// document gets one transport unit with a seal and an inner cargo unit, and one direct cargo unit,
// each cargo unit with a seal of its own. That makes six blank fields.
TEST_F(CTeWNormTest, UnitFieldsCarryTheIDsOfTheirDocumentKind) {
    // Blank identifications and seals make every unit field alert with its own ID and place.
    auto unidades = [](auto& documento) {
        // Nothing is filled in the new items. The blank texts are what raises the alerts.
        TinfUnidTranspCollectionItem& transp = documento.infUnidTransp.New();
        transp.lacUnidTransp.New();
        transp.infUnidCarga.New().lacUnidCarga.New();
        documento.infUnidCarga.New().lacUnidCarga.New();
    };
    struct Caso {
        const char* tag;
        // Listed in the order in which the alerts arise. Within a kind the steps from the first ID
        // are the same, +2, +5, +7, +12 and +14: 281 leads to 283, 286, 288, 293 and 295, and 303
        // leads to 305, 308, 310, 315 and 317.
        const char* ids[6];  // idUnidTransp, its seal, inner idUnidCarga, its seal, own idUnidCarga, its seal
    } casos[] = {
        {"infNF", {"#281", "#283", "#286", "#288", "#293", "#295"}},
        {"infNFe", {"#303", "#305", "#308", "#310", "#315", "#317"}},
        {"infOutros", {"#328", "#330", "#333", "#335", "#340", "#342"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tag);
        TCTe doc;
        PreencherCTe(doc);
        TInfDoc& infDoc = doc.infCTeNorm.infDoc;
        // The fixture's invoice is removed so that the document under test is the only one and its
        // alerts are the only ones.
        infDoc.infNFe.Clear();
        const std::string tag = c.tag;
        if (tag == "infNF") {
            TInfNFCollectionItem& nf = infDoc.infNF.New();
            // The fields of the paper invoice itself are filled, so that the six unit alerts are
            // not mixed with others.
            nf.serie = "1";
            nf.nDoc = "123";
            nf.dEmi = EncodeDate(2023, 3, 8);
            nf.nCFOP = 5102;
            unidades(nf);
        } else if (tag == "infNFe") {
            infDoc.infNFe.New().chave = ChaveNFeFixture();
            unidades(infDoc.infNFe[0]);
        } else {
            infDoc.infOutros.New().tpDoc = tdOutros;
            unidades(infDoc.infOutros[0]);
        }
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        const std::string base = "TAG:<infCTeNorm><infDoc><" + tag + ">";
        const std::string esperados[] = {
            base + "<infUnidTransp> ID:" + c.ids[0] + "/idUnidTransp(Identificação da Unidade de Transporte)",
            base + "<infUnidTransp><lacUnidTransp> ID:" + c.ids[1] + "/nLacre(Número dos Lacres)",
            base + "<infUnidTransp><infUnidCarga> ID:" + c.ids[2] + "/idUnidCarga(Identificação da Unidade de Carga)",
            base + "<infUnidTransp><infUnidCarga><lacUnidCarga> ID:" + c.ids[3] + "/nLacre(Número dos Lacres)",
            base + "<infUnidCarga> ID:" + c.ids[4] + "/idUnidCarga(Identificação da Unidade de Carga)",
            base + "<infUnidCarga><lacUnidCarga> ID:" + c.ids[5] + "/nLacre(Número dos Lacres)",
        };
        // Fatal on purpose: the loop below indexes six alerts and must not run on a shorter list.
        ASSERT_EQ(W.Gerador.ListaDeAlertas.Count(), 6) << Alertas(W);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(W.Gerador.ListaDeAlertas[i], esperados[i] + " - Nenhum valor informado.") << Alertas(W);
        // The alerted elements are still written, so the structure is complete even with blank
        // content.
        EXPECT_EQ(Contar(xml.get(), "//c:" + tag + "/c:infUnidTransp/c:infUnidCarga/c:lacUnidCarga"), 1);
    }
}

TEST_F(CTeWNormTest, PaperInvoicesAndOtherDocumentsWriteTheirFields) {
    PreencherCTe(CTe);
    TInfDoc& infDoc = CTe.infCTeNorm.infDoc;
    TInfNFCollectionItem& nf = infDoc.infNF.New();
    nf.nRoma = "R1";
    nf.modelo = moNFProdutor;
    nf.serie = "2";
    // Reduced to its digits, with the leading zeros kept: "00.123-4" becomes "001234".
    nf.nDoc = "00.123-4";
    nf.dEmi = EncodeDate(2023, 3, 8);
    // Two of the six amounts, vBCST and vST, are left at zero. They are still written, as 0.00.
    nf.vBC = 100;
    nf.vICMS = 18;
    nf.vProd = 100;
    nf.vNF = 100;
    nf.nCFOP = 5102;
    // The weight has three decimals, so 12.5 becomes 12.500.
    nf.nPeso = 12.5;
    TInfOutrosCollectionItem& outro = infDoc.infOutros.New();
    outro.tpDoc = tdDeclaracao;
    // Accents are removed on output, giving DECLARACAO DE CONTEUDO.
    outro.descOutros = "DECLARAÇÃO DE CONTEÚDO";
    // Free text here: the letters and the hyphen stay, unlike in the number of a paper invoice.
    outro.nDoc = "DC-77";
    outro.vDocFisc = 350.4;

    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 0) << Alertas(W);
    // The three kinds stand side by side, the fixture's NF-e between the two added here. The order
    // is by kind and not by the moment of adding.
    EXPECT_EQ(Filhos(xml.get(), "//c:infDoc"), "infNF infNFe infOutros");
    EXPECT_EQ(Filhos(xml.get(), "//c:infNF"), "nRoma mod serie nDoc dEmi vBC vICMS vBCST vST vProd vNF nCFOP nPeso");
    EXPECT_EQ(Valor(xml.get(), "//c:infNF/c:mod"), "04");
    EXPECT_EQ(Valor(xml.get(), "//c:infNF/c:nDoc"), "001234");
    EXPECT_EQ(Valor(xml.get(), "//c:infNF/c:vBCST"), "0.00");
    EXPECT_EQ(Valor(xml.get(), "//c:infNF/c:nPeso"), "12.500");
    EXPECT_EQ(Filhos(xml.get(), "//c:infOutros"), "tpDoc descOutros nDoc vDocFisc");
    EXPECT_EQ(Valor(xml.get(), "//c:infOutros/c:tpDoc"), "00");
    EXPECT_EQ(Valor(xml.get(), "//c:infOutros/c:descOutros"), "DECLARACAO DE CONTEUDO");
    EXPECT_EQ(Valor(xml.get(), "//c:infOutros/c:nDoc"), "DC-77");
}

TEST_F(CTeWNormTest, InvoiceKeysAndSuframaRegistrationsAreChecked) {
    PreencherCTe(CTe);
    CTe.infCTeNorm.infDoc.infNFe[0].chave = ChaveErrada(InicioNFe);
    // Too short to be valid, but the first generation says nothing about it, because registrations
    // are checked on request. The access key has its check without that option.
    CTe.infCTeNorm.infDoc.infNFe[0].PIN = "12345";
    TCTeW W(CTe);
    Gerar(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."), 1)
        << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "/PIN("), 0) << Alertas(W);

    // The option can be changed on an existing writer and takes effect with the next generation.
    W.Opcoes.ValidarInscricoes = true;
    Gerar(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#299/PIN(Inscrição na SUFRAMA) - Conteúdo inválido."), 1) << Alertas(W);
}

TEST_F(CTeWNormTest, NineHundredNinetyOneInvoicesAreAllWrittenWithOneCapAlert) {
    PreencherCTe(CTe);
    // One more than the cap of 990. The few fields set on each invoice are enough to keep other
    // alerts away, so that the cap alert stands alone.
    for (int i = 0; i < 991; ++i) {
        TInfNFCollectionItem& nf = CTe.infCTeNorm.infDoc.infNF.New();
        nf.serie = "1";
        nf.nDoc = std::to_string(i + 1);
        nf.dEmi = EncodeDate(2023, 3, 8);
        nf.nCFOP = 5102;
    }
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Contar(xml.get(), "//c:infDoc/c:infNF"), 991);
    // The invoice beyond the cap is looked up by position, which shows that the last item was
    // written and not an earlier one in its place.
    EXPECT_EQ(Valor(xml.get(), "//c:infDoc/c:infNF[991]/c:nDoc"), "991");
    // Must stop the test on failure, as the next check reads the first alert.
    ASSERT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas[0],
              "TAG:<infCTeNorm><infDoc> ID:#262/infNF(Informações da Nota Fiscal) - " + MsgMaximo + "990.");

    // 990 are within the cap.
    CTe.infCTeNorm.infDoc.infNF.Delete(0);
    // The same writer runs again after one invoice was deleted and reports success, so the cap
    // alert has not stayed behind from the run before.
    EXPECT_TRUE(W.GerarXml()) << Alertas(W);
}

// --- Previous documents ---

TEST_F(CTeWNormTest, PreviousDocumentsWriteAllIdentifiersAndTheKeyTagOfTheVersion) {
    // Each layout takes the electronic key from a different field and writes it under a different
    // tag: chCTe at 3.00 and chave at 2.00. Both fields are filled with different keys, and the
    // first four digits of the written one show where it came from.
    struct Caso {
        double versao;
        const char* tagChave;
        const char* inicio;  // of the key written
    } casos[] = {{3.0, "chCTe", "4123"}, {2.0, "chave", "3523"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        TEmiDocAntCollectionItem& emissor = doc.infCTeNorm.docAnt.emiDocAnt.New();
        emissor.CNPJCPF = "11.444.777/0001-61";
        // The surrounding blanks are trimmed and the word is kept. The punctuated CNPJ above is
        // reduced to its digits.
        emissor.IE = " ISENTO ";
        emissor.UF = "PR";
        emissor.xNome = "TRANSPORTADORA ANTERIOR";
        // Three identifier groups are built, one with a paper document and two with an electronic
        // one. They come out as idDocAnt 1, 2 and 3 in that order.
        TIdDocAntCollectionItem& papel = emissor.idDocAnt.New();
        TIdDocAntPapCollectionItem& pap = papel.idDocAntPap.New();
        pap.tpDoc = daCTRC;
        pap.serie = "1";
        // The number of a previous paper document is text, so the letter and the hyphen remain.
        pap.nDoc = "A-889";
        pap.dEmi = EncodeDate(2023, 3, 1);
        TIdDocAntEleCollectionItem& ele = emissor.idDocAnt.New().idDocAntEle.New();
        // Each layout reads its own holder; the other one is left aside.
        ele.chCTe = Chave(InicioCTe);
        ele.chave = Chave(InicioNFe);
        emissor.idDocAnt.New().idDocAntEle.New() = ele;

        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infCarga infDoc docAnt infModal"));
        EXPECT_EQ(Filhos(xml.get(), "//c:emiDocAnt"), "CNPJ IE UF xNome idDocAnt idDocAnt idDocAnt");
        EXPECT_EQ(Valor(xml.get(), "//c:emiDocAnt/c:CNPJ"), "11444777000161");
        EXPECT_EQ(Valor(xml.get(), "//c:emiDocAnt/c:IE"), "ISENTO");
        EXPECT_EQ(Filhos(xml.get(), "//c:idDocAnt[1]/c:idDocAntPap"), "tpDoc serie nDoc dEmi");
        EXPECT_EQ(Valor(xml.get(), "//c:idDocAntPap/c:tpDoc"), "00");
        EXPECT_EQ(Valor(xml.get(), "//c:idDocAntPap/c:nDoc"), "A-889");
        EXPECT_EQ(Filhos(xml.get(), "//c:idDocAnt[2]/c:idDocAntEle"), c.tagChave);
        // The start of the key is compared in the third group, so the copied item is proved to be
        // written and not just counted.
        EXPECT_EQ(Valor(xml.get(), "//c:idDocAnt[3]/c:idDocAntEle").substr(0, 4), c.inicio);
        // Three identifier groups are all written; the cap of two only alerts.
        ASSERT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
        // The limit appears with two digits in this message, as "02".
        EXPECT_EQ(W.Gerador.ListaDeAlertas[0],
                  "TAG:<infCTeNorm><docAnt><emiDocAnt> ID:#351/idDocAnt(Documentos de transporte anterior) - " +
                      MsgMaximo + "02.");
    }
}

TEST_F(CTeWNormTest, PreviousDocumentChecksKeyStateAndRegistration) {
    PreencherCTe(CTe);
    TEmiDocAntCollectionItem& emissor = CTe.infCTeNorm.docAnt.emiDocAnt.New();
    // Eleven digits after the punctuation is removed, so the tag is CPF. The other test of this
    // group gets CNPJ from fourteen.
    emissor.CNPJCPF = "111.444.777-35";
    emissor.IE = "123.456";
    emissor.UF = "XX";
    emissor.xNome = "PESSOA FISICA";
    // The third argument of the check is the digit alone: the key is otherwise well formed, and
    // still the alert is raised.
    emissor.idDocAnt.New().idDocAntEle.New().chCTe = ChaveErrada(InicioCTe);
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:emiDocAnt"), "CPF IE UF xNome idDocAnt");
    EXPECT_EQ(Valor(xml.get(), "//c:emiDocAnt/c:IE"), "123456");
    EXPECT_EQ(ContarAlertas(W, "ID:#359/chCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido."), 1)
        << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#349/UF(Sigla da UF) - Conteúdo inválido."), 1) << Alertas(W);
    // The registration is written as digits but not judged yet. Key and state have been alerted in
    // the same run, without the option.
    EXPECT_EQ(ContarAlertas(W, "ID:#348/IE("), 0) << Alertas(W);

    W.Opcoes.ValidarInscricoes = true;
    Gerar(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#348/IE(Inscrição Estadual) - Conteúdo inválido."), 1) << Alertas(W);
}

// --- CT-e OS ---

TEST_F(CTeWNormTest, ServiceOrderWritesServiceReferencesAndInsuranceWithoutGoodsValues) {
    // A model 67 document describes a service in place of cargo. This test fills most of its lists
    // at once to fix their order, then generates a bare document to show what remains when they
    // are empty.
    PreencherCTe(CTe, 67);
    TInfCTeNorm& norm = CTe.infCTeNorm;
    // A quantity other than zero is what adds infQ to the service; the bare document at the end
    // has none.
    norm.infServico.qCarga = 12.5;
    // Identified by its key, so the reference consists of chBPe alone. The next one has no key and
    // is written by number, series, date and value.
    norm.infDocRef.New().chBPe = Chave("3523031122233300018163001000000099100000056");
    TinfDocRefCollectionItem& papel = norm.infDocRef.New();
    // Reduced to its digits in the output, so "N.45" becomes "45".
    papel.nDoc = "N.45";
    papel.serie = "1";
    papel.dEmi = EncodeDate(2023, 3, 2);
    papel.vDoc = 80;
    TSegCollectionItem& seg = norm.seg.New();
    seg.respSeg = rsEmitenteCTe;
    seg.xSeg = "SEGURADORA";
    seg.nApol = "AP-1";
    seg.nAver = "AV-1";  // not for a CT-e OS
    // The cargo value and the endorsement number are filled but not written for this model, where
    // the insurance ends with the policy number.
    seg.vCarga = 999;
    norm.cobr.dup.New().nDup = "001";
    norm.infGTVe.New().chCTe = Chave("3523031122233300018164001000000043100000090");

    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    // Insurance comes before the modal block, billing and the GTV-e references after it.
    EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infServico infDocRef infDocRef seg infModal cobr infGTVe"));
    EXPECT_EQ(Filhos(xml.get(), "//c:infServico"), "xDescServ infQ");
    EXPECT_EQ(Valor(xml.get(), "//c:infServico/c:infQ/c:qCarga"), "12.5000");
    EXPECT_EQ(Filhos(xml.get(), "//c:infDocRef[1]"), "chBPe");
    EXPECT_EQ(Filhos(xml.get(), "//c:infDocRef[2]"), "nDoc serie dEmi vDoc");
    EXPECT_EQ(Valor(xml.get(), "//c:infDocRef[2]/c:nDoc"), "45");
    EXPECT_EQ(Filhos(xml.get(), "//c:seg"), "respSeg xSeg nApol");
    EXPECT_EQ(Valor(xml.get(), "//c:seg/c:respSeg"), "4");

    // No quantity, no lists: the service alone.
    TCTe vazio;
    PreencherCTe(vazio, 67);
    // A second document and writer, so nothing of the lists above can take part. No alert means
    // that the lists are optional.
    TCTeW V(vazio);
    xml = Gerar(V);
    EXPECT_TRUE(V.Gerador.ListaDeAlertas.Empty()) << Alertas(V);
    EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infServico infModal"));
    EXPECT_EQ(Filhos(xml.get(), "//c:infServico"), "xDescServ");
}

// Two rules meet in these cases. The modal block needs road transport of something other than
// valuables, and the cancelled CT-e's key needs the valuables service, whatever the modal. Filling
// the key and the GTV-e list in each case makes the rules visible by what is missing.
TEST_F(CTeWNormTest, ServiceOrderModalBlockOnlyForRoadTransportOtherThanValuables) {
    struct Caso {
        TpcteModal modal;
        TpcteTipoServico tpServ;
        std::string filhos;
    } casos[] = {
        {mdRodoviario, tsTranspPessoas, "infServico infModal"},
        {mdRodoviario, tsExcessoBagagem, "infServico infModal"},
        {mdRodoviario, tsTranspValores, "infServico refCTeCanc infGTVe"},
        {mdAereo, tsTranspPessoas, "infServico"},
        {mdAquaviario, tsTranspValores, "infServico refCTeCanc infGTVe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filhos);
        TCTe doc;
        PreencherCTe(doc, 67);
        doc.ide.modal = c.modal;
        doc.ide.tpServ = c.tpServ;
        // Present in every case, so its absence from a list of children comes from the service
        // type.
        doc.infCTeNorm.refCTeCanc = Chave("3523031122233300018167001000000042100000078");
        TinfGTVeCollectionItem& gtve = doc.infCTeNorm.infGTVe.New();
        gtve.chCTe = Chave("3523031122233300018164001000000043100000090");
        TinfGTVeCompCollectionItem& comp = gtve.Comp.New();
        comp.tpComp = tcAdValorem;
        comp.vComp = 35.5;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        // The GTV-e references belong to every CT-e OS; only valuables transport refers to a cancelled CT-e.
        std::string esperado = c.filhos;
        // Some rows name infGTVe and others do not, but the group is expected in all of them. The
        // name is added at the end where it is missing: "infServico infModal" becomes "infServico
        // infModal infGTVe".
        if (esperado.find("infGTVe") == std::string::npos) esperado += " infGTVe";
        EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem(esperado));
        // Checked by a direct count too, because Ordem adapts the expected list when the modal
        // block is not being written.
        if (c.modal != mdRodoviario || c.tpServ == tsTranspValores) {
            EXPECT_EQ(Contar(xml.get(), "//c:infModal"), 0);
        }
        EXPECT_EQ(Filhos(xml.get(), "//c:infGTVe"), "chCTe Comp");
        EXPECT_EQ(Filhos(xml.get(), "//c:infGTVe/c:Comp"), "tpComp vComp");
        EXPECT_EQ(Valor(xml.get(), "//c:infGTVe/c:Comp/c:tpComp"), "5");
    }

    // Valuables transport without the cancelled CT-e's key: the empty special field is still alerted.
    PreencherCTe(CTe, 67);
    CTe.ide.tpServ = tsTranspValores;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), "infServico");
    // An empty key leaves the element out and yet raises an alert, described as "Chave do CTe". A
    // filled key with a wrong digit is reported with another description, as the check further
    // down shows. Neither has a number after the "#".
    EXPECT_EQ(ContarAlertas(W, "ID:#/refCTeCanc(Chave do CTe) - Conteúdo inválido."), 1) << Alertas(W);
    CTe.infCTeNorm.refCTeCanc = ChaveErrada(InicioCTe);
    xml = Gerar(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#/refCTeCanc(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."), 1)
        << Alertas(W);
}

TEST_F(CTeWNormTest, ReferencedDocumentsAndGTVeListsHaveTheirCaps) {
    PreencherCTe(CTe, 67);
    // One reference more than the cap of 990, and below one GTV-e more than the cap of 999. Number
    // and date are enough to avoid further alerts.
    for (int i = 0; i < 991; ++i) {
        TinfDocRefCollectionItem& ref = CTe.infCTeNorm.infDocRef.New();
        ref.nDoc = std::to_string(i + 1);
        ref.dEmi = EncodeDate(2023, 3, 2);
    }
    // The same key is repeated a thousand times. Duplicates raise no alert, so the total stays at
    // two.
    for (int i = 0; i < 1000; ++i) CTe.infCTeNorm.infGTVe.New().chCTe = Chave(InicioCTe);
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Contar(xml.get(), "//c:infDocRef"), 991);
    EXPECT_EQ(Contar(xml.get(), "//c:infGTVe"), 1000);
    ASSERT_EQ(W.Gerador.ListaDeAlertas.Count(), 2) << Alertas(W);
    // The references are written before the modal block, so their path is <infCTeNorm> alone. The
    // GTV-e list comes after it and has the longer path.
    EXPECT_EQ(
        ContarAlertas(W, "<infCTeNorm> ID:#136/infDocRef(Informações de quantidades da Carga) - " + MsgMaximo + "990."),
        1);
    // The modal block's opening tag carries its version, so its entry stays in the alert path after it closes.
    EXPECT_EQ(ContarAlertas(W, "<infCTeNorm><infModal versaoModal=\"3.00\"> ID:#/infGTVe(Informações do GTVe) - " +
                                   MsgMaximo + "999."),
              1)
        << Alertas(W);
}

// --- Insurance, dangerous goods and new vehicles ---

TEST_F(CTeWNormTest, InsuranceAndDangerousGoodsOfLayout200) {
    // Generates the same document at 2.00 and then at 3.00 to show which groups belong to the
    // older layout. The new vehicles are written in both.
    PreencherCTe(CTe, 57, 2.0);
    TInfCTeNorm& norm = CTe.infCTeNorm;
    TSegCollectionItem& seg = norm.seg.New();
    seg.respSeg = rsTomadorServico;
    seg.xSeg = "SEGURADORA";
    seg.nAver = "AV-1";
    seg.vCarga = 15432.1;
    TPeriCollectionItem& peri = norm.peri.New();
    peri.nONU = "1203";
    peri.xNomeAE = "GASOLINA";
    peri.xClaRisco = "3";
    peri.qTotProd = "500 L";
    peri.pontoFulgor = "-43";
    // Filled to show that a field of the newer layout is passed over without an alert.
    peri.qTotEmb = "10";  // a 3.00 field
    TVeicNovosCollectionItem& veic = norm.veicNovos.New();
    veic.chassi = "9BWZZZ377VT004251";
    veic.cCor = "01";
    veic.xCor = "BRANCO";
    veic.cMod = "123456";
    veic.vUnit = 80000;
    veic.vFrete = 900;

    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    // Insurance stands before the modal block, dangerous goods and new vehicles after it.
    EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infCarga infDoc seg infModal peri veicNovos"));
    EXPECT_EQ(Filhos(xml.get(), "//c:seg"), "respSeg xSeg nAver vCarga");
    EXPECT_EQ(Valor(xml.get(), "//c:seg/c:respSeg"), "5");
    EXPECT_EQ(Valor(xml.get(), "//c:seg/c:vCarga"), "15432.10");
    EXPECT_EQ(Filhos(xml.get(), "//c:peri"), "nONU xNomeAE xClaRisco qTotProd pontoFulgor");
    EXPECT_EQ(Filhos(xml.get(), "//c:veicNovos"), "chassi cCor xCor cMod vUnit vFrete");
    EXPECT_EQ(Valor(xml.get(), "//c:veicNovos/c:vFrete"), "900.00");

    // From 3.00 a road CT-e has neither insurance nor dangerous goods in infCTeNorm.
    CTe.infCTe.versao = 3.0;
    // The writer was built while the document was at 2.00. Generating again takes up the new
    // version, so no second writer is needed.
    xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infCarga infDoc infModal veicNovos"));
    EXPECT_EQ(Contar(xml.get(), "//c:peri"), 0);
}

// --- Billing ---

TEST_F(CTeWNormTest, BillingIsWrittenOnlyWithAnInvoiceOrDuplicates) {
    // The aggregate values of fat are, in order, nFat, vOrig, vDesc and vLiq. A blank number and
    // zero amounts make no invoice, and then cobr depends on the duplicates. One amount other than
    // zero is enough for fat, which then holds that amount alone.
    struct Caso {
        const char* nome;
        TFat fat;
        int duplicatas;
        std::string cobr;  // children of cobr; empty: no cobr
        std::string fatFilhos;
    } casos[] = {
        {"duplicates only", {}, 2, "dup dup", ""},
        {"zero and blank invoice", {"   ", 0, 0, 0}, 0, "", ""},
        {"blank invoice number with duplicates", {" ", 0, 0, 0}, 1, "dup", ""},
        {"net value only", {"", 0, 0, 950}, 0, "fat", "vLiq"},
        {"whole invoice", {"FAT-1", 1000, 50, 950}, 1, "fat dup", "nFat vOrig vDesc vLiq"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc);
        doc.infCTeNorm.cobr.fat = c.fat;
        for (int i = 0; i < c.duplicatas; ++i) {
            TDupCollectionItem& dup = doc.infCTeNorm.cobr.dup.New();
            dup.nDup = "00" + std::to_string(i + 1);
            // Due dates run from 10 April, one day later for each duplicate, so the first one is
            // 2023-04-10.
            dup.dVenc = EncodeDate(2023, 4, 10 + i);
            dup.vDup = 475;
        }
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        // Counted on its own, because an empty list of children would not show whether cobr is
        // missing or just empty.
        EXPECT_EQ(Contar(xml.get(), "//c:cobr"), c.cobr.empty() ? 0 : 1);
        EXPECT_EQ(Filhos(xml.get(), "//c:cobr"), c.cobr);
        EXPECT_EQ(Filhos(xml.get(), "//c:cobr/c:fat"), c.fatFilhos);
        if (c.duplicatas > 0) {
            EXPECT_EQ(Filhos(xml.get(), "//c:cobr/c:dup[1]"), "nDup dVenc vDup");
            EXPECT_EQ(Valor(xml.get(), "//c:cobr/c:dup[1]/c:dVenc"), "2023-04-10");
        }
    }
}

// --- Substitution ---

TEST_F(CTeWNormTest, SubstitutionWritesOneReferenceByPrecedence) {
    // Up to three references are filled at the same time and one is written. The NF-e key comes
    // first, then the paper invoice, then the CT-e key. The last case finds the same order between
    // the first two at 2.00.
    const std::string chaveNFe = Chave(InicioNFe);
    const std::string chaveCTe = Chave(InicioCTe);
    struct Caso {
        const char* nome;
        double versao;
        bool refNFe, refNF, refCte;
        std::string infCteSub, tomaICMS;
    } casos[] = {
        {"NF-e over NF and CT-e", 3.0, true, true, true, "chCte tomaICMS", "refNFe"},
        {"NF over CT-e", 3.0, false, true, true, "chCte tomaICMS", "refNF"},
        {"CT-e alone", 3.0, false, false, true, "chCte tomaICMS", "refCte"},
        {"NF-e over NF at 2.00", 2.0, true, true, false, "chCte tomaICMS", "refNFe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        doc.ide.tpCTe = tcSubstituto;
        TInfCteSub& sub = doc.infCTeNorm.infCteSub;
        sub.chCte = chaveCTe;
        if (c.refNFe) sub.tomaICMS.refNFe = chaveNFe;
        if (c.refNF) {
            // Filled completely, so that the case in which the paper invoice wins can compare its
            // fields and raises no alert.
            TRefNF& nf = sub.tomaICMS.refNF;
            nf.CNPJCPF = "11444777000161";
            nf.modelo = "01";
            nf.serie = 1;
            nf.nro = 4321;
            nf.valor = 1500;
            nf.dEmi = EncodeDate(2023, 3, 1);
        }
        if (c.refCte) sub.tomaICMS.refCte = chaveCTe;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infCarga infDoc infModal infCteSub"));
        EXPECT_EQ(Filhos(xml.get(), "//c:infCteSub"), c.infCteSub);
        EXPECT_EQ(Filhos(xml.get(), "//c:infCteSub/c:tomaICMS"), c.tomaICMS);
        if (c.tomaICMS == "refNF") {
            // The model is held in the field modelo and written as mod, and the fourteen-digit
            // document gives the CNPJ tag.
            EXPECT_EQ(Filhos(xml.get(), "//c:refNF"), "CNPJ mod serie nro valor dEmi");
            EXPECT_EQ(Valor(xml.get(), "//c:refNF/c:nro"), "4321");
        }
    }
}

// The key of an annulment has one field per layout: refCteAnu directly in the group at 3.00, and
// the one inside tomaNaoICMS at 2.00. When the field of the current layout is empty, the writer
// goes to tomaICMS, even if the other layout's field is filled.
TEST_F(CTeWNormTest, SubstitutionAnnulmentReferenceAndPayerChangeByVersion) {
    const std::string chave = Chave(InicioCTe);
    struct Caso {
        const char* nome;
        double versao;
        bool refCteAnu;    // the 3.00 holder
        bool tomaNaoICMS;  // the 2.00 holder
        TIndicador alteraToma;
        std::string filhos;
    } casos[] = {
        {"3.00 annulment key", 3.0, true, false, tiNao, "chCte refCteAnu"},
        {"3.00 payer change", 3.0, true, false, tiSim, "chCte refCteAnu indAlteraToma"},
        {"3.00 ignores the 2.00 holder", 3.0, false, true, tiNao, "chCte tomaICMS"},
        {"2.00 annulment key", 2.0, false, true, tiSim, "chCte tomaNaoICMS"},
        {"2.00 ignores the 3.00 holder", 2.0, true, false, tiSim, "chCte tomaICMS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        doc.ide.tpCTe = tcSubstituto;
        TInfCteSub& sub = doc.infCTeNorm.infCteSub;
        sub.chCte = chave;
        // Set in every case as the reference to fall back on. Where an annulment key is written,
        // tomaICMS is left out although this is filled.
        sub.tomaICMS.refCte = chave;
        if (c.refCteAnu) sub.refCteAnu = chave;
        if (c.tomaNaoICMS) sub.tomaNaoICMS.refCteAnu = chave;
        // The payer change is written when it is tiSim and the layout is 3.00. The two 2.00 cases
        // have tiSim as well and must not show it.
        sub.indAlteraToma = c.alteraToma;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:infCteSub"), c.filhos);
        if (c.filhos.find("indAlteraToma") != std::string::npos) {
            EXPECT_EQ(Valor(xml.get(), "//c:infCteSub/c:indAlteraToma"), "1");
        }
        if (c.tomaNaoICMS && c.versao == 2.0) {
            EXPECT_EQ(Valor(xml.get(), "//c:tomaNaoICMS/c:refCteAnu"), chave);
        }
    }
}

TEST_F(CTeWNormTest, SubstitutionWithoutReferenceAlertsTheEmptyKey) {
    PreencherCTe(CTe);
    CTe.ide.tpCTe = tcSubstituto;
    // No reference of any kind is given. The writer ends at the last choice, refCte, and writes it
    // empty, with one alert for the missing value and another for the invalid key. The substituted
    // document's own key is wrong too and is alerted separately.
    CTe.infCTeNorm.infCteSub.chCte = ChaveErrada(InicioCTe);
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:tomaICMS"), "refCte");
    EXPECT_EQ(Valor(xml.get(), "//c:tomaICMS/c:refCte"), "");
    EXPECT_EQ(ContarAlertas(W, "ID:#407/refCte(Chave do CTe) - Conteúdo inválido."), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#407/refCte(Chave do CTe) - Nenhum valor informado."), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#395/chCte(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."), 1)
        << Alertas(W);

    // A normal CT-e ignores the substitution data.
    CTe.ide.tpCTe = tcNormal;
    // The faulty substitution data is still in the document; changing the type is enough to leave
    // the group out.
    xml = Gerar(W);
    EXPECT_EQ(Contar(xml.get(), "//c:infCteSub"), 0);
}

// --- Global note and linked multimodal CT-e ---

TEST_F(CTeWNormTest, GlobalNoteAndLinkedMultimodalCTeFrom300) {
    PreencherCTe(CTe);
    // Blanks count as no note, so the group is missing from the first result.
    CTe.infCTeNorm.infGlobalizado.xObs = "   ";
    // Gives the document a billing group, so that the new groups can be seen to follow it.
    CTe.infCTeNorm.cobr.dup.New().nDup = "1";
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infCarga infDoc infModal cobr"));

    CTe.infCTeNorm.infGlobalizado.xObs = "CT-e globalizado de 12 notas";
    // Exactly at the cap, which is still without alert. The one added below makes a thousand, all
    // of them written, and raises the alert once.
    for (int i = 0; i < 999; ++i) CTe.infCTeNorm.infServVinc.infCTeMultimodal.New().chCTeMultimodal = Chave(InicioCTe);
    xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:infCTeNorm"), Ordem("infCarga infDoc infModal cobr infGlobalizado infServVinc"));
    EXPECT_EQ(Valor(xml.get(), "//c:infGlobalizado/c:xObs"), "CT-e globalizado de 12 notas");
    EXPECT_EQ(Contar(xml.get(), "//c:infServVinc/c:infCTeMultimodal/c:chCTeMultimodal"), 999);

    CTe.infCTeNorm.infServVinc.infCTeMultimodal.New().chCTeMultimodal = Chave(InicioCTe);
    xml = Gerar(W);
    EXPECT_EQ(Contar(xml.get(), "//c:infServVinc/c:infCTeMultimodal"), 1000);
    ASSERT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
    // The path ends in <infServVinc>, the group that holds the list, and it includes the modal
    // block's entry with its version.
    EXPECT_EQ(W.Gerador.ListaDeAlertas[0],
              "TAG:<infCTeNorm><infModal versaoModal=\"3.00\"><infServVinc> ID:#389/infCTeMultimodal(Informações do "
              "CT-e Multimodal) - " +
                  MsgMaximo + "999.");

    // Layout 2.00 has neither group.
    CTe.infCTe.versao = 2.0;
    // Note and linked documents are still filled here, so the change of version alone removes both
    // groups.
    xml = Gerar(W);
    EXPECT_EQ(Contar(xml.get(), "//c:infGlobalizado"), 0);
    EXPECT_EQ(Contar(xml.get(), "//c:infServVinc"), 0);
}

}  // namespace

}  // namespace pcte_cte_w_norm_test
