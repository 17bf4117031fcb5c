/*
 * Checks the request that voids a range of NF-e numbers: writing it, signing it, the alerts for
 * broken rules, and reading requests and answers back. The fixture's Pedido gives a valid request,
 * which each writing test alters before calling GerarXML and reading ID and Gerador. The signing
 * test sends the output through the signer, the schema and xmlsec1, then repeats the check after a
 * read and a rewrite. The reading tests show how one TinutNFe takes in both the request and the
 * answer, the latter in RetInutNFe.
 */
#include "fiscal/nfe/pcnInutNFe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "InutNFeFixture.h"
#include "NFeFixture.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_inut_nfe_test {
using namespace nfe;
using namespace inut_nfe;

namespace {

// An alert raised inside infInut of the request whose Id is IdPedido.
std::string Alerta(const std::string& IdPedido, const std::string& Texto) {
    // The alert path quotes the opening tag with its Id, so the expected text depends on the Id of
    // each case, even when that Id is itself invalid.
    return "TAG:" + Raiz + "<infInut Id=\"" + IdPedido + "\"> " + Texto;
}

TEST(TinutNFe, WritesTheRequestWithItsIdAndTheTwoDigitYear) {
    TinutNFe Inut = Pedido();
    EXPECT_TRUE(Inut.GerarXML()) << Inut.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Inut.ID, ID);
    // "ID" plus 41 digits: state 2, year 2, CNPJ 14, model 2, series 3 and two numbers of 9 each.
    // The file name uses the same digits without the prefix.
    EXPECT_EQ(Inut.ID.size(), 43u);
    EXPECT_EQ(Inut.ano, 23);  // the object keeps the reduced year
    EXPECT_EQ(Inut.Gerador.ArquivoFormatoXML, PedidoEsperado());
    EXPECT_EQ(Inut.ObterNomeArquivo(), "35231234567800019555001000000010000000020-ped-inu.xml");

    // Written again, the year given with two digits gives the same request.
    EXPECT_TRUE(Inut.GerarXML());
    EXPECT_EQ(Inut.Gerador.ArquivoFormatoXML, PedidoEsperado());
}

TEST(TinutNFe, SignedThroughTheFacadeTheRequestIsValidAndItsSignatureVerifies) {
    TinutNFe Inut = Pedido();
    ASSERT_TRUE(Inut.GerarXML());
    const std::string Assinado = AssinadorNFe().Assinar(Inut.Gerador.ArquivoFormatoXML, "inutNFe", "infInut");
    EXPECT_NE(Assinado.find("</infInut><Signature"), std::string::npos) << Assinado;
    // An empty error text means that the document matches the schema.
    EXPECT_EQ(ErrosDeEsquema(Assinado, std::string(EsquemasNFe) + "inutNFe_v4.00.xsd"), "");
    const std::string Pasta = PastaTemporariaTeste();
    // The qualified element name tells xmlsec1 which element carries the Id that the signature
    // refers to.
    EXPECT_TRUE(Xmlsec1Aceita(Assinado, Pasta, "http://www.portalfiscal.inf.br/nfe:infInut"));

    // Read back and written again by the request itself, with the signature it read: the signature still holds.
    TinutNFe Lido;
    ASSERT_TRUE(Lido.LerXMLFromString(Assinado));
    // The rewrite must reproduce infInut exactly in its signed form. Any change in a value, in the
    // order of tags or in spacing inside it would alter the digest and make the verification below
    // fail.
    ASSERT_TRUE(Lido.GerarXML()) << Lido.Gerador.ListaDeAlertas.Text();
    EXPECT_NE(Lido.Gerador.ArquivoFormatoXML.find("</infInut><Signature"), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(Lido.Gerador.ArquivoFormatoXML, std::string(EsquemasNFe) + "inutNFe_v4.00.xsd"), "");
    EXPECT_TRUE(Xmlsec1Aceita(Lido.Gerador.ArquivoFormatoXML, Pasta, "http://www.portalfiscal.inf.br/nfe:infInut"));
}

TEST(TinutNFe, EachBrokenRuleIsAnAlertAndTheRequestIsWrittenAllTheSame) {
    struct Caso {
        const char* Nome;
        // A plain function pointer, so the lambdas of the table cannot capture anything.
        void (*Alterar)(TinutNFe&);
        bool Resultado;
        std::string Id;
        // Compared as a whole list, so the order of the alerts counts and an unexpected extra one
        // fails the case.
        std::vector<std::string> Alertas;
        std::string Trecho;  // what the XML holds
    };
    // For state 51 the CPF is padded to 14 digits, 00012345678909, and the Id keeps its 43
    // characters. For state 35 it goes in with 11 digits, the Id has only 40, and the Id alert
    // follows.
    const std::string IdCPF51 = "ID51230001234567890955001000000010000000020";
    const std::string IdCPF35 = "ID35231234567890955001000000010000000020";
    // Year 2000 shows the edge of the reduction: it stays 2000 in the tag and is reported as too
    // long, while the Id takes its last two digits, 00. The other years of the table are written
    // as 23.
    const Caso Casos[] = {
        {"state 51 with a CPF",
         [](TinutNFe& i) {
             // State 51 may use a CPF: the tag changes from CNPJ to CPF and no alert is raised.
             // The punctuation is removed on writing.
             i.cUF = 51;
             i.CNPJ = "123.456.789-09";
         },
         true,
         IdCPF51,
         {},
         "<ano>23</ano><CPF>12345678909</CPF><mod>55</mod>"},
        {"another state with a CPF",
         [](TinutNFe& i) { i.CNPJ = "123.456.789-09"; },
         false,
         IdCPF35,
         {Alerta(IdCPF35, "ID:DP04/ID() - ID de inutilização inválido."),
          Alerta(IdCPF35, "ID:DP09/CNPJ(CNPJ(MF)) - Tamanho menor que o mínimo permitido [12345678909]."),
          Alerta(IdCPF35, "ID:DP09/CNPJ(CNPJ(MF)) - Conteúdo inválido.")},
         "<CNPJ>12345678909</CNPJ>"},
        {"year 2000 is not reduced",
         [](TinutNFe& i) { i.ano = 2000; },
         false,
         "ID35001234567800019555001000000010000000020",
         {Alerta("ID35001234567800019555001000000010000000020",
                 "ID:DP08/ano(Ano) - Tamanho maior que o máximo permitido [2000].")},
         "<ano>2000</ano>"},
        {"final number below the first",
         [](TinutNFe& i) {
             // The range is written and put into the Id as given, 9 and then 5; the numbers are
             // not swapped.
             i.nNFIni = 9;
             i.nNFFin = 5;
         },
         false,
         "ID35231234567800019555001000000009000000005",
         {Alerta("ID35231234567800019555001000000009000000005",
                 "ID:DP13/nNFFin(Numero final) - O numero final não pode ser menor que o inicial.")},
         "<nNFIni>9</nNFIni><nNFFin>5</nNFFin>"},
        {"state code",
         [](TinutNFe& i) { i.cUF = 91; },
         false,
         "ID91231234567800019555001000000010000000020",
         {Alerta("ID91231234567800019555001000000010000000020",
                 "ID:DP07/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido.")},
         "<cUF>91</cUF>"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TinutNFe Inut = Pedido();
        c.Alterar(Inut);
        EXPECT_EQ(Inut.GerarXML(), c.Resultado);
        EXPECT_EQ(Inut.ID, c.Id);
        EXPECT_EQ(Inut.Gerador.ListaDeAlertas.Linhas(), c.Alertas);
        EXPECT_NE(Inut.Gerador.ArquivoFormatoXML.find("<infInut Id=\"" + c.Id + "\">"), std::string::npos);
        EXPECT_NE(Inut.Gerador.ArquivoFormatoXML.find(c.Trecho), std::string::npos) << Inut.Gerador.ArquivoFormatoXML;
        // The closing tags show that an alert does not stop the writing halfway.
        EXPECT_TRUE(EndsStr("</xJust></infInut></inutNFe>", Inut.Gerador.ArquivoFormatoXML));
    }
}

TEST(TinutNFe, ACorrectedRequestPassesOnTheNextRun) {
    TinutNFe Inut = Pedido();
    // The fixture's range starts at 10, so a final number of 5 breaks the order. Restoring 20 must
    // give the normal output, with no alert left from the first run.
    Inut.nNFFin = 5;
    EXPECT_FALSE(Inut.GerarXML());
    Inut.nNFFin = 20;
    EXPECT_TRUE(Inut.GerarXML()) << Inut.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Inut.Gerador.ArquivoFormatoXML, PedidoEsperado());
}

TEST(TinutNFe, TheJustificationIsFilteredAndEscapedOnce) {
    struct Caso {
        const char* Nome;
        std::string xJust;
        bool RetirarAcentos;
        std::string Escrito;
    };
    // A CR LF pair becomes one semicolon and a double space becomes a single one. Folding accents
    // here gives no alert, unlike in the correction text of an event, so true is expected in all
    // four cases.
    const Caso Casos[] = {
        {"ampersand", "Falha & erro de sistema", true, "Falha &amp; erro de sistema"},
        {"markup", "Numeros <10> pulados \"por\" erro", true, "Numeros &lt;10&gt; pulados &quot;por&quot; erro"},
        {"line break", "Falha no sistema\r\nnumeração pulada", true, "Falha no sistema;numeracao pulada"},
        {"accents kept", "Ação de  correção da numeração", false, "Ação de correção da numeração"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TinutNFe Inut = Pedido();
        Inut.xJust = c.xJust;
        Inut.Gerador.Opcoes.RetirarAcentos = c.RetirarAcentos;
        EXPECT_TRUE(Inut.GerarXML()) << Inut.Gerador.ListaDeAlertas.Text();
        // The search includes both tags, so the whole content must match; an ampersand escaped
        // twice, as &amp;amp;, would fail.
        EXPECT_NE(Inut.Gerador.ArquivoFormatoXML.find("<xJust>" + c.Escrito + "</xJust>"), std::string::npos)
            << Inut.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(Inut.xJust, c.xJust);  // the object keeps the text as given
    }
}

// The request signed through the facade, its justification with accents, followed by the answer under
// ProcInutNFe: the processed inutilization as it is stored.
std::string InutilizacaoProcessada() {
    TinutNFe Inut = Pedido();
    Inut.xJust = "Ação de correção da numeração";
    // Folding is switched off so that the accented justification reaches the signed text and can
    // be compared after reading.
    Inut.Gerador.Opcoes.RetirarAcentos = false;
    Inut.GerarXML();
    const std::string Assinado = AssinadorNFe().Assinar(Inut.Gerador.ArquivoFormatoXML, "inutNFe", "infInut");
    const std::string Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // An XML declaration may stand only at the very start of a document, so the one in the signed
    // request is removed before wrapping and a single one is put in front.
    return Declaracao + "<ProcInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" +
           StringReplace(Assinado, Declaracao, "", false) + Resposta() + "</ProcInutNFe>";
}

TEST(TinutNFe, ReadsAProcessedInutilizationBack) {
    const std::string Texto = InutilizacaoProcessada();
    ASSERT_EQ(ErrosDeEsquema(Texto, std::string(EsquemasNFe) + "procInutNFe_v4.00.xsd"), "");

    const std::string Arquivo = PastaTemporariaTeste() + "/" + ID.substr(2) + "-procInutNFe.xml";
    GravarArquivoAtomico(Arquivo, Texto);
    TinutNFe Inut;
    ASSERT_TRUE(Inut.LerXML(Arquivo));
    // The text is kept exactly as read, besides being split into fields.
    EXPECT_EQ(Inut.XML, Texto);
    EXPECT_EQ(Inut.ID, ID);
    EXPECT_EQ(Inut.Versao, "4.00");
    EXPECT_EQ(Inut.tpAmb, taHomologacao);
    EXPECT_EQ(Inut.cUF, 35);
    EXPECT_EQ(Inut.ano, 23);
    EXPECT_EQ(Inut.CNPJ, "12345678000195");
    EXPECT_EQ(Inut.modelo, 55);
    EXPECT_EQ(Inut.serie, 1);
    EXPECT_EQ(Inut.nNFIni, 10);
    EXPECT_EQ(Inut.nNFFin, 20);
    EXPECT_EQ(Inut.xJust, "Ação de correção da numeração");
    EXPECT_EQ(Inut.signature.URI, "#" + ID);
    EXPECT_EQ(Inut.signature.X509Certificate, AssinadorNFe().DadosCertificado().DERBase64);
    // Digest and signature are computed during signing, so only their presence is checked here.
    EXPECT_FALSE(Inut.signature.DigestValue.empty());
    EXPECT_FALSE(Inut.signature.SignatureValue.empty());

    const TRetInutNFe& Ret = Inut.RetInutNFe;
    // This is the request's Id. The answer's own infInut carries ID135230000000050, as the bare
    // answer in the next test shows.
    EXPECT_EQ(Ret.Id, ID);
    EXPECT_EQ(Ret.versao, "");  // not carried over
    EXPECT_EQ(Ret.tpAmb, taHomologacao);
    EXPECT_EQ(Ret.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(Ret.cStat, 102);
    EXPECT_EQ(Ret.xMotivo, "Inutilização de número homologado");
    EXPECT_EQ(Ret.xJust, "Ação de correção da numeração");
    EXPECT_EQ(Ret.cUF, 35);
    EXPECT_EQ(Ret.ano, 23);
    EXPECT_EQ(Ret.CNPJ, "12345678000195");
    EXPECT_EQ(Ret.Modelo, 55);
    EXPECT_EQ(Ret.Serie, 1);
    EXPECT_EQ(Ret.nNFIni, 10);
    EXPECT_EQ(Ret.nNFFin, 20);
    EXPECT_EQ(Ret.dhRecbto, EncodeDateTime(2023, 3, 11, 10, 0, 0));
    EXPECT_EQ(Ret.nProt, "135230000000050");
}

TEST(TinutNFe, ReadsABareRequestAndABareAnswer) {
    // The variable hides the fixture's function of the same name for the rest of this test.
    TinutNFe Pedido;
    ASSERT_TRUE(Pedido.LerXMLFromString(PedidoEsperado()));
    EXPECT_EQ(Pedido.ID, ID);
    EXPECT_EQ(Pedido.xJust, Justificativa);
    // The answer's Id is filled from the request even when there is no answer, so it cannot tell
    // whether one arrived. The status of 0 and the empty protocol can.
    EXPECT_EQ(Pedido.RetInutNFe.Id, ID);
    EXPECT_EQ(Pedido.RetInutNFe.cStat, 0);
    EXPECT_EQ(Pedido.RetInutNFe.nProt, "");

    // In a bare answer the first infInut is the answer's own: it fills the request's fields, and no request Id
    // is found for the answer.
    TinutNFe SoResposta;
    ASSERT_TRUE(SoResposta.LerXMLFromString(Resposta()));
    EXPECT_EQ(SoResposta.ID, "ID135230000000050");
    EXPECT_EQ(SoResposta.nNFFin, 20);
    EXPECT_EQ(SoResposta.RetInutNFe.Id, "");
    EXPECT_EQ(SoResposta.RetInutNFe.cStat, 102);
}

TEST(TinutNFe, ATextWithoutInutilizationGivesFalseAndAMissingFileRaises) {
    TinutNFe Inut;
    // Well-formed XML of another kind is a normal false that leaves the fields empty, while a file
    // that cannot be opened raises. Callers have to handle both.
    EXPECT_FALSE(Inut.LerXMLFromString("<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>"));
    EXPECT_EQ(Inut.ID, "");
    EXPECT_THROW(Inut.LerXML(PastaTemporariaTeste() + "/ausente.xml"), EInOutError);
}

}  // namespace

}  // namespace pcn_inut_nfe_test
