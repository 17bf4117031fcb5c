#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EsquemaFixture.h"
#include "NFeFixture.h"
#include "NFeWFixture.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DateTime.h"

using namespace nfe;
using namespace nfe_teste;

namespace {

// The items, which this writer does not write yet, as a whole 4.00 document of the test data holds them.
std::string Itens(const std::string& Arquivo) {
    const std::string dados = LerDadoNFe(Arquivo);
    const size_t inicio = dados.find("<det ");
    return dados.substr(inicio, dados.find("<total>") - inicio);
}

// The writer's output with the items put in before its totals.
std::string DocumentoInteiro(TNFeW& W, const std::string& Arquivo) {
    PrepararEscritor(W);
    W.GerarXml();
    std::string xml = W.Gerador.ArquivoFormatoXML;
    xml.insert(xml.find("<total>"), Itens(Arquivo));
    return xml;
}

// A payment, which every 4.00 document needs.
void Pagar(TNFe& NFe) { NFe.pag.New().vPag = 300; }

}  // namespace

// Whole 4.00 documents of every group written here, with the items of the test data, pass the official schema.
TEST(NFeWEsquema, WholeDocumentsPassTheSchema) {
    struct Caso {
        const char* nome;
        int modelo;
        const char* arquivo;
        std::function<void(TNFe&)> mudar;
    };
    const Caso casos[] = {
        {"NF-e with every party and reference", 55, "nfe55.xml",
         [](TNFe& n) {
             TNFrefCollectionItem& chaves = n.Ide.NFref.New();
             chaves.refNFe = ChaveReferenciada("55");
             n.Ide.NFref.New().RefNF = {35, "2402", "12345678000195", 1, 1, 77};
             n.Ide.NFref.New().RefNFP = {35, "2401", "12345678909", "ISENTO", "4", 1, 9};
             n.Ide.NFref.New().refCTe = ChaveReferenciada("57");
             n.Ide.NFref.New().RefECF = {ECFModRef2D, "001", "000123"};
             n.Ide.indIntermed = iiOperacaoSemIntermediador;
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
             n.Entrega = n.Retirada;
             n.Entrega.CNPJCPF = "12345678909";
             n.Entrega.IE = "111.222.333.444";
             n.autXML.New().CNPJCPF = "11222333000181";
             n.autXML.New().CNPJCPF = "12345678909";
         }},
        {"NF-e to a foreign recipient", 55, "nfe55.xml",
         [](TNFe& n) {
             n.Dest.CNPJCPF = "";
             n.Dest.idEstrangeiro = "AR-12345";
             n.Dest.EnderDest.cPais = 639;
             n.Dest.EnderDest.xPais = "ARGENTINA";
             n.Dest.indIEDest = inNaoContribuinte;
             n.Dest.IE = "";
         }},
        {"NF-e with every group after the items", 55, "nfe55.xml",
         [](TNFe& n) {
             n.pag.Clear();
             PreencherGruposFinais(n);
         }},
        {"NF-e with the smallest groups after the items", 55, "nfe55.xml",
         [](TNFe& n) {
             n.Total.ISSQNtot.vServ = 1;
             n.Total.ISSQNtot.dCompet = EncodeDate(2024, 3, 4);
             n.Total.ISSQNtot.cRegTrib = RTISSNenhum;
             n.Transp.Vol.New();
             n.Cobr.Dup.New() = {"001", EncodeDate(2024, 4, 5), 300};
             n.InfAdic.obsFisco.New() = {"Campo \"1\" <&>", "Texto"};
             n.cana.safra = "2023";
             n.cana.ref = "03/2024";
             n.cana.fordia.New().dia = 1;
         }},
        {"NFC-e without recipient", 65, "nfce65.xml",
         [](TNFe& n) {
             n.Dest = TDest{};
             n.Ide.tpImp = tiNFCe;
             n.Ide.idDest = doInterna;
             n.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + ChaveFixture() +
                                   "|2|2|1|3A7F5C1E2D4B6A8C9E0F1A2B3C4D5E6F7A8B9C0D";
             n.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc);
        doc.Ide.modelo = c.modelo;
        doc.signature.DigestValue = "ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=";
        doc.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
        doc.signature.X509Certificate = "Y2VydA==";
        Pagar(doc);
        c.mudar(doc);
        TNFeW W(doc);
        W.IdCSRT = 1;
        W.CSRT = CSRTTeste;
        const std::string xml = DocumentoInteiro(W, c.arquivo);
        EXPECT_EQ(ErrosDeEsquema(xml, std::string(EsquemasNFe) + "nfe_v4.00.xsd"), "") << xml;
    }
}

TEST(NFeWEsquema, ProcessedDocumentPassesTheSchema) {
    TNFe doc;
    PreencherNFe(doc);
    doc.signature.DigestValue = "ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=";
    doc.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
    doc.signature.X509Certificate = "Y2VydA==";
    doc.procNFe.tpAmb = taHomologacao;
    doc.procNFe.verAplic = "SP_NFE_PL009_V4";
    doc.procNFe.chNFe = ChaveFixture();
    doc.procNFe.dhRecbto = EncodeDateTime(2024, 3, 5, 10, 1, 2);
    doc.procNFe.nProt = "135240000012345";
    doc.procNFe.digVal = "ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=";
    doc.procNFe.cStat = 100;
    doc.procNFe.xMotivo = "Autorizado o uso da NF-e";
    Pagar(doc);
    TNFeW W(doc);
    const std::string xml = DocumentoInteiro(W, "nfe55.xml");
    EXPECT_EQ(ErrosDeEsquema(xml, std::string(EsquemasNFe) + "procNFe_v4.00.xsd"), "") << xml;
}
