// Whole NF-e and NFC-e documents of layout 4.00 as the writer writes them, items included: each is written
// without alerts, signed through the signing facade with the test certificate, validated against the official
// schema and checked by xmlsec1; read back and written again it gives the same bytes, and with its protocol it
// becomes a processed document that validates and still verifies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "NFeFixture.h"
#include "NFeWFixture.h"
#include "NFeWFixtureImpostos.h"
#include "NFeWFixtureItens.h"
#include "RelogioFixo.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "XmlTeste.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DateTime.h"

namespace pcn_nfe_w_esquema_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// The file name is appended directly, so EsquemasNFe has to end with a path separator. A bare NFe
// and a processed document have different root elements, hence two schemas.
const std::string EsquemaNFe = std::string(EsquemasNFe) + "nfe_v4.00.xsd";
const std::string EsquemaProcNFe = std::string(EsquemasNFe) + "procNFe_v4.00.xsd";

// One document to build and check. The marks are needed because a schema accepts a document that
// lacks an optional group: without them, a writer that dropped such a group would still pass.
struct Fixture {
    const char* nome;
    int modelo;
    // Runs after the common data, the model and one payment are in place, so it may override any
    // of them.
    std::function<void(TNFe&)> preencher;
    std::vector<std::string> marcas;  // texts the written document must hold
};

// Without a payment the 4.00 writer puts out an empty pag group, so every fixture starts with this
// one.
void Pagar(TNFe& NFe) { NFe.pag.New().vPag = 300; }

// Turns the common document into a consumer one: no recipient, its own print format, an internal
// operation and two items. The model comes from the fixture's modelo and the environment from its
// lambda; neither is set here.
void NFCe(TNFe& NFe, const std::string& QrCode) {
    NFe.Dest = TDest{};
    NFe.Ide.tpImp = tiNFCe;
    NFe.Ide.idDest = doInterna;
    NFe.infNFeSupl.qrCode = QrCode;
    NFe.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
    NovoItem(NFe, "Café torrado");
    NovoItem(NFe, "Pão de queijo");
}

const Fixture Fixtures[] = {
    {"NF-e with every party and reference",
     55,
     [](TNFe& n) {
         // The references that follow cover the kinds one by one, with a new list entry for each,
         // and both an NF-e key and a CT-e key are used.
         NovoItem(n);
         TNFrefCollectionItem& chaves = n.Ide.NFref.New();
         chaves.refNFe = ChaveReferenciada("55");
         n.Ide.NFref.New().RefNF = {35, "2402", "12345678000195", 1, 1, 77};
         n.Ide.NFref.New().RefNFP = {35, "2401", "12345678909", "ISENTO", "4", 1, 9};
         n.Ide.NFref.New().refCTe = ChaveReferenciada("57");
         n.Ide.NFref.New().RefECF = {ECFModRef2D, "001", "000123"};
         n.Ide.indIntermed = iiOperacaoSemIntermediador;
         // Contingency emission goes together with the date and reason set below; the three are
         // filled as a unit.
         n.Ide.tpEmis = teContingencia;
         n.Ide.dhCont = EncodeDateTime(2024, 3, 5, 9, 0, 0);
         n.Ide.xJust = "Falha de comunicação com a autorizadora";
         n.Emit.IM = "12345";
         n.Emit.CNAE = "4930202";
         n.Dest.ISUF = "123456789";
         n.Retirada.CNPJCPF = "11222333000181";
         n.Retirada.xLgr = "Rua do Galpão";
         n.Retirada.nro = "1";
         n.Retirada.xBairro = "Brás";
         n.Retirada.cMun = 3550308;
         n.Retirada.xMun = "São Paulo";
         n.Retirada.UF = "SP";
         n.Retirada.IE = "ISENTO";
         // The delivery place starts as a copy of the pickup place, and then gets a CPF instead of
         // a CNPJ and a punctuated state registration instead of ISENTO. Both forms of each field
         // are thus validated with one address.
         n.Entrega = n.Retirada;
         n.Entrega.CNPJCPF = "12345678909";
         n.Entrega.IE = "111.222.333.444";
         n.autXML.New().CNPJCPF = "11222333000181";
         n.autXML.New().CNPJCPF = "12345678909";
     },
     {"<refNFP>", "<retirada>", "<autXML>"}},
    {"NF-e to a foreign recipient",
     55,
     [](TNFe& n) {
         NovoItem(n);
         // The CNPJ is emptied so that the foreign identifier takes its place, and the state
         // registration is cleared below to agree with a recipient who is not a contributor.
         n.Dest.CNPJCPF = "";
         n.Dest.idEstrangeiro = "AR-12345";
         n.Dest.EnderDest.cPais = 639;
         n.Dest.EnderDest.xPais = "ARGENTINA";
         n.Dest.indIEDest = inNaoContribuinte;
         n.Dest.IE = "";
     },
     {"<idEstrangeiro>AR-12345</idEstrangeiro>"}},
    {"NF-e with every group after the items",
     55,
     [](TNFe& n) {
         NovoItem(n);
         // Removes the payment added by Pagar, so that the final groups start from an empty
         // payment list.
         n.pag.Clear();
         PreencherGruposFinais(n);
     },
     {"<retTransp>", "<cana>", "<infRespTec>"}},
    {"NF-e with the smallest groups after the items",
     55,
     [](TNFe& n) {
         NovoItem(n);
         // Each group gets about as little as will open it: one amount and a date for the services
         // total, a volume with nothing filled, a supply with just its day. The observation name
         // carries quotes and markup characters, which must survive the attribute, the signature
         // and the rereading.
         n.Total.ISSQNtot.vServ = 1;
         n.Total.ISSQNtot.dCompet = EncodeDate(2024, 3, 4);
         n.Total.ISSQNtot.cRegTrib = RTISSNenhum;
         n.Transp.Vol.New();
         n.Cobr.Dup.New() = {"001", EncodeDate(2024, 4, 5), 300};
         n.InfAdic.obsFisco.New() = {"Campo \"1\" <&>", "Texto"};
         n.cana.safra = "2023";
         n.cana.ref = "03/2024";
         n.cana.fordia.New().dia = 1;
     },
     {"<ISSQNtot>", "<vol>", "<forDia "}},
    {"NF-e with every normal-regime ICMS group and every product group",
     55,
     PreencherItensRegimeNormal,
     {"<ICMS00>", "<ICMS10>", "<ICMS20>",   "<ICMS30>",      "<ICMS40>",      "<ICMS51>",  "<ICMS60>",
      "<ICMS70>", "<ICMS90>", "<ICMSPart>", "<CST>10</CST>", "<CST>90</CST>", "<ICMSST>",  "<CST>41</CST>",
      "<NVE>",    "<CEST>",   "<DI>",       "<adi>",         "<exportInd>",   "<rastro>",  "<veicProd>",
      "<med>",    "<arma>",   "<comb>",     "<CIDE>",        "<encerrante>",  "<nRECOPI>", "<pGLP>100.00</pGLP>"}},
    {"NF-e of the Simples Nacional",
     55,
     PreencherItensSimples,
     {"<ICMSSN101>", "<ICMSSN102>", "<ICMSSN201>", "<ICMSSN202>", "<ICMSSN500>", "<ICMSSN900>"}},
    {"NF-e with every other tax of the items",
     55,
     PreencherItensOutrosImpostos,
     {"<IPITrib><CST>50</CST><vBC>21.00</vBC><pIPI>", "<IPITrib><CST>99</CST><qUnid>", "<IPINT><CST>53</CST>", "<II>",
      "<PISAliq>", "<PISQtde>", "<PISNT>", "<PISOutr>", "<COFINSAliq>", "<COFINSQtde>", "<COFINSNT>", "<COFINSOutr>",
      "<indSomaPISST>1</indSomaPISST>", "<indSomaCOFINSST>0</indSomaCOFINSST>", "<ISSQN>", "<ISSQNtot>", "<ICMSUFDest>",
      "<impostoDevol>", "<obsItem><obsCont xCampo=\"Lote &quot;A&quot; &lt;1&gt; &amp; Ação\">"}},
    {"NFC-e with the other taxes of the items",
     65,
     [](TNFe& n) {
         n.Ide.tpAmb = taHomologacao;
         NFCe(n, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + ChaveFixture() +
                     "|2|2|1|3A7F5C1E2D4B6A8C9E0F1A2B3C4D5E6F7A8B9C0D");
         PreencherItensOutrosImpostosNFCe(n);
     },
     {"<PISNT><CST>07</CST>", "<COFINSNT><CST>06</CST>", "<PISOutr><CST>49</CST>", "<COFINSOutr><CST>99</CST>",
      "<ISSQN>", "<obsItem><obsFisco "}},
    {"NFC-e in homologation with a ?p= QR code",
     65,
     [](TNFe& n) {
         // The environment has to be set here, since the common document is not in homologation:
         // the next fixture leaves it alone and keeps its first item's own name. The name given to
         // the first item is replaced here, the second one stays.
         n.Ide.tpAmb = taHomologacao;
         NFCe(n, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + ChaveFixture() +
                     "|2|2|1|3A7F5C1E2D4B6A8C9E0F1A2B3C4D5E6F7A8B9C0D");
     },
     {"<qrCode>https://", "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>",
      "<xProd>Pao de queijo</xProd>"}},
    {"NFC-e with a CDATA QR code",
     65,
     [](TNFe& n) {
         // This form of the address contains ampersands, and the writer wraps it in CDATA; the ?p=
         // form has none and goes out as plain text. The runs of repeated letters are filler of a
         // fixed length.
         NFCe(n, "https://www.nfce.fazenda.sp.gov.br/qrcode?chNFe=" + ChaveFixture() + "&nVersao=100&tpAmb=1&dhEmi=" +
                     std::string(50, 'a') + "&vNF=21.00&vICMS=2.52&digVal=" + std::string(56, 'b') +
                     "&cIdToken=000001&cHashQRCode=" + std::string(40, 'c'));
     },
     {"<qrCode><![CDATA[https://", "<xProd>Cafe torrado</xProd>"}},
};

// Holds the signing facade for the test. The two helpers are static and work on models of their
// own, so nothing passes from one fixture to the next except the XML text.
class NFeWEsquema : public ::testing::Test {
protected:
    // Library choice, certificate and password must all be in place before Assinar is called.
    void SetUp() override {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
        ssl.SetSenha(SenhaCertificadoTeste);
    }

    // The fixture's document as written, with the writer's alerts.
    static std::string Escrever(const Fixture& F, std::string& Alertas) {
        // The order matters: model and payment come before the fixture's lambda, which may read or
        // replace them.
        TNFe doc;
        PreencherNFe(doc);
        doc.Ide.modelo = F.modelo;
        Pagar(doc);
        // The export and drawback numbers are checked against the years around today.
        const RelogioFixo relogio(DataDosRegistros());
        // The fixed clock is a local object that lives to the end of the function, so filling and
        // writing both see the same date.
        F.preencher(doc);
        TNFeW W(doc);
        // Identifier and code belong to the writer, not to the model, so every writer in this file
        // has to receive them again to produce the same hash.
        W.IdCSRT = 1;
        W.CSRT = CSRTTeste;
        const std::string xml = GerarVerificado(W);
        Alertas = nfe_teste::Alertas(W);
        return xml;
    }

    // The document read back and written again; Mudar changes the read model first.
    static std::string Reescrever(const std::string& Xml, const std::function<void(TNFe&)>& Mudar = {}) {
        // Starts from an empty model, so whatever reaches the second text has passed through the
        // XML. The check on the reader is an EXPECT because a function that returns a value cannot
        // use ASSERT. An empty Mudar tests as false and is skipped.
        TNFe lido;
        TNFeR R(lido);
        R.Leitor.Arquivo = Xml;
        EXPECT_TRUE(R.LerXml());
        if (Mudar) Mudar(lido);
        const RelogioFixo relogio(DataDosRegistros());
        TNFeW W(lido);
        W.IdCSRT = 1;
        W.CSRT = CSRTTeste;
        return GerarVerificado(W);
    }

    TDFeSSL ssl;
};

// Adds an authorization protocol, after which the writer wraps the document in nfeProc. The key
// must be that of the fixture document. The digest is one constant used for all fixtures, so it
// does not match the documents' real digests, and the checks made here do not depend on it.
void Autorizar(TNFe& NFe) {
    TProcNFe& proc = NFe.procNFe;
    proc.tpAmb = taHomologacao;
    proc.verAplic = "SP_NFE_PL009_V4";
    proc.chNFe = ChaveFixture();
    proc.dhRecbto = EncodeDateTime(2024, 3, 5, 10, 1, 2);
    proc.nProt = "135240000012345";
    proc.digVal = "ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=";
    proc.cStat = 100;
    proc.xMotivo = "Autorizado o uso da NF-e";
}

// Each fixture goes through three stages, and each stage works on the text of the one before: the
// unsigned document, the signed one and the processed one. A failed EXPECT lets the remaining
// checks run, with the trace naming the fixture.
TEST_F(NFeWEsquema, WholeDocumentsAreValidSignedAndWrittenAgainAsRead) {
    for (const Fixture& f : Fixtures) {
        SCOPED_TRACE(f.nome);
        std::string alertas;
        const std::string xml = Escrever(f, alertas);
        EXPECT_EQ(alertas, "");
        for (const std::string& marca : f.marcas) EXPECT_NE(xml.find(marca), std::string::npos) << marca;
        EXPECT_EQ(Reescrever(xml), xml);

        // The second and third arguments name the document element and the element being signed.
        // The ASSERT below stops the test when there is no signature, because everything after it
        // relies on one.
        const std::string assinado = ssl.Assinar(xml, "NFe", "infNFe");
        ASSERT_NE(assinado.find("<SignatureValue>"), std::string::npos) << assinado;
        EXPECT_EQ(ErrosDeEsquema(assinado, EsquemaNFe), "") << assinado;
        EXPECT_TRUE(Xmlsec1AceitaNFe(assinado, PastaTemporariaTeste()));
        // The signature must survive reading and writing. Here the expected text is first passed
        // through ElementosVaziosCurtosNaAssinatura, whereas the unsigned and the processed texts
        // are compared as they stand.
        EXPECT_EQ(Reescrever(assinado), ElementosVaziosCurtosNaAssinatura(assinado));

        // The protocol is added to the model read from the signed text, so the signature in the
        // result is the one carried over by the reader. It has to verify inside the new root as
        // well.
        const std::string processado = Reescrever(assinado, Autorizar);
        EXPECT_EQ(processado.rfind("<nfeProc ", 0), 0u) << processado;
        EXPECT_EQ(ErrosDeEsquema(processado, EsquemaProcNFe), "") << processado;
        EXPECT_TRUE(Xmlsec1AceitaNFe(processado, PastaTemporariaTeste()));
        // Autorizar is not passed this time: the protocol has to come back from the XML itself.
        EXPECT_EQ(Reescrever(processado), processado);
    }
}

}  // namespace

}  // namespace pcn_nfe_w_esquema_test
