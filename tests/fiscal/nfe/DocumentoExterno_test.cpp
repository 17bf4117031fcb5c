// Documents written elsewhere, in both document stacks: markup a signature does not cover is never read, outside
// text the safe-parse check refuses is refused by every reader, the signature check and validation with its one
// clear message, and a signed document read and written again keeps its signature and its instants.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentoExternoFixture.h"
#include "NFeFixture.h"
#include "Programa.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/dfe/XmlExterno.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace documento_externo_test {
using namespace externo;

namespace {

template <class Pilha>
class DocumentoExterno : public ::testing::Test {};
using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe>;
TYPED_TEST_SUITE(DocumentoExterno, Pilhas, NomesDasPilhas);

struct Variante {
    const char* nome;
    std::function<std::string(const std::string&)> alterar;
};

// Markup that no signature covers, slipped into a signed document of the stack.
template <class Pilha>
std::vector<Variante> Escondidos() {
    const std::string grupo = std::string("<") + Pilha::Grupo + " ", raiz = std::string("<") + Pilha::Raiz + " ";
    return {
        {"the signed group faked in a comment before the real one",
         [=](const std::string& x) { return Inserir(x, grupo, std::string("<!--") + Pilha::GrupoFalso + "-->"); }},
        {"the signed group faked in a CDATA section before the real one",
         [=](const std::string& x) { return Inserir(x, grupo, std::string("<![CDATA[") + Pilha::GrupoFalso + "]]>"); }},
        {"the signed group faked in a processing instruction before the root",
         [=](const std::string& x) { return Inserir(x, raiz, std::string("<?falso ") + Pilha::GrupoFalso + "?>"); }},
        {"another issuer name in a comment inside emit",
         [](const std::string& x) { return Inserir(x, "<emit>", "<!--<xNome>EMITENTE FALSO</xNome>-->", true); }},
        {"a comment inside the issuer name",
         [](const std::string& x) { return Inserir(x, "<xNome>", "<!--x-->", true); }},
    };
}

// The same for what is of one stack alone.
template <class Pilha>
std::vector<Variante> EscondidosDaPilha();

template <>
std::vector<Variante> EscondidosDaPilha<PilhaCTe>() {
    return {{"another total commented out inside vPrest",
             [](const std::string& x) { return Inserir(x, "<vPrest>", "<!--<vTPrest>999999.99</vTPrest>-->", true); }}};
}

template <>
std::vector<Variante> EscondidosDaPilha<PilhaNFe>() {
    return {
        {"a whole item in a comment before the real one",
         [](const std::string& x) {
             return Inserir(x, "<det ",
                            "<!--<det nItem=\"2\"><prod><cProd>FALSO</cProd><xProd>ITEM FALSO</xProd></prod></det>-->");
         }},
        {"the totals' start in a comment inside the item",
         [](const std::string& x) { return Inserir(x, "<prod>", "<!--<total>-->", true); }},
    };
}

// Texts the safe-parse check refuses: a document type declaring entities used in a number and in a text, an
// oversized text, too deep a nesting. Each row names the start of the check's reason.
template <class Pilha>
std::vector<std::pair<Variante, std::string>> Recusados() {
    const std::string raiz = std::string("<") + Pilha::Raiz + " ";
    const std::string declaracao =
        std::string("<!DOCTYPE ") + Pilha::Raiz + " [<!ENTITY v \"999999.99\"><!ENTITY n \"EMITENTE FALSO\">]>";
    std::string fundo, fim;
    for (int i = 0; i < 300; ++i) {
        fundo += "<x>";
        fim += "</x>";
    }
    return {
        {{"an entity in a number",
          [=](const std::string& x) {
              return Inserir(Inserir(x, raiz, declaracao), std::string("<") + Pilha::Numero + ">", "&v;", true);
          }},
         "declaração de tipo de documento (DTD) não é aceita"},
        {{"an entity in a text",
          [=](const std::string& x) { return Inserir(Inserir(x, raiz, declaracao), "<xNome>", "&n;", true); }},
         "declaração de tipo de documento (DTD) não é aceita"},
        {{"a text of 10 MB",
          [](const std::string& x) { return Inserir(x, "<xNome>", std::string(10'000'001, 'A'), true); }},
         "texto de um elemento passa de 10000000 caracteres"},
        {{"300 nested elements", [=](const std::string& x) { return Inserir(x, "<emit>", fundo + fim, true); }},
         "elementos aninhados em mais de 256 níveis"},
    };
}

template <class Pilha>
std::string ResumoDe(const std::string& Xml) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Xml);
    return Pilha::Resumo(modelo);
}

std::string EsquemaCompleto(const char* Esquema) { return PastaCompartilhada() + "/schemas/" + Esquema; }

// The stack's signed document signed again by xmlsec1 with its signature under the namespace prefix "ds".
template <class Pilha>
std::string AssinadoComPrefixo() {
    std::string x = Pilha::Assinado();
    const std::string uri = TextoEntreMarcas(x, "<Reference URI=\"", "\"");
    const std::string algoritmo = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    const std::string modelo =
        "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo><ds:CanonicalizationMethod "
        "Algorithm=\"" +
        algoritmo +
        "\"/><ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<ds:Reference URI=\"" +
        uri +
        "\"><ds:Transforms><ds:Transform Algorithm=\"http://www.w3.org/2000/09/"
        "xmldsig#enveloped-signature\"/><ds:Transform Algorithm=\"" +
        algoritmo +
        "\"/></ds:Transforms><ds:DigestMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><ds:DigestValue></ds:DigestValue></ds:Reference>"
        "</ds:SignedInfo><ds:SignatureValue></ds:SignatureValue><ds:KeyInfo><ds:X509Data><ds:X509Certificate>"
        "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></ds:Signature>";
    const size_t inicio = x.find("<Signature "), fim = x.find("</Signature>") + std::string("</Signature>").size();
    x.replace(inicio, fim - inicio, modelo);
    const std::string pasta = PastaTemporariaTeste();
    GravarArquivoAtomico(pasta + "/modelo.xml", x);
    return ExecutarPrograma({"xmlsec1", "--sign", "--privkey-pem",
                             CertificadoTeste("a1.key") + "," + CertificadoTeste("a1.pem"), "--id-attr:Id",
                             Pilha::ElementoId, pasta + "/modelo.xml"});
}

// What the signature covers is what is read: the signature still verifies (here and by xmlsec1), and the reader
// gives back the signed values, never the added ones.
TYPED_TEST(DocumentoExterno, ReadsWhatTheSignatureCovers) {
    using Pilha = TypeParam;
    const std::string assinado = Pilha::Assinado();
    const std::string esperado = ResumoDe<Pilha>(assinado);
    ASSERT_EQ(esperado.find("FALSO"), std::string::npos);
    std::vector<Variante> variantes = Escondidos<Pilha>();
    for (const Variante& v : EscondidosDaPilha<Pilha>()) variantes.push_back(v);
    for (const Variante& v : variantes) {
        SCOPED_TRACE(v.nome);
        const std::string xml = v.alterar(assinado);
        std::string erro;
        EXPECT_TRUE(AssinadorNFe().VerificarAssinatura(xml, erro, Pilha::Grupo)) << erro;
        EXPECT_TRUE(Xmlsec1Aceita(xml, PastaTemporariaTeste(), Pilha::ElementoId));
        EXPECT_EQ(ResumoDe<Pilha>(xml), esperado);
    }
}

// A text the safe-parse check refuses is refused by the reader, the signature check and the validation alike,
// each naming itself before the check's one reason.
TYPED_TEST(DocumentoExterno, WhatTheSafeParseCheckRefusesEveryoneRefuses) {
    using Pilha = TypeParam;
    for (const auto& [variante, motivo] : Recusados<Pilha>()) {
        SCOPED_TRACE(variante.nome);
        const std::string xml = variante.alterar(Pilha::Assinado());
        const std::string razao = MensagemDe<EROZuException>([&] { VerificarXMLExterno(xml, "X"); }).substr(3);
        EXPECT_TRUE(razao.starts_with(motivo)) << razao;

        typename Pilha::Modelo modelo;
        EXPECT_EQ(MensagemDe<EROZuException>([&] { Ler<Pilha>(modelo, xml); }),
                  std::string(Pilha::Nome) + ": " + razao);
        std::string erro;
        EXPECT_FALSE(AssinadorNFe().VerificarAssinatura(xml, erro, Pilha::Grupo));
        EXPECT_EQ(erro, "Verificação da assinatura: " + razao);
        EXPECT_FALSE(AssinadorNFe().Validar(xml, EsquemaCompleto(Pilha::Esquema), erro));
        EXPECT_EQ(erro, "Validação: " + razao);
    }
}

// What the model keeps of a protocol and of a signature is written back as it was read: the protocol's Id, and a
// signature under a namespace prefix, which still verifies.
TYPED_TEST(DocumentoExterno, TheProtocolIdAndAPrefixedSignatureComeBack) {
    using Pilha = TypeParam;
    const std::string processado = LerArquivoBytes(ArquivoDadosTeste(Pilha::Processado));
    const std::string id = TextoEntreMarcas(processado, "<infProt Id=\"", "\"");
    ASSERT_FALSE(id.empty());
    typename Pilha::Modelo lido;
    Ler<Pilha>(lido, processado);
    EXPECT_NE(Escrever<Pilha>(lido, TTimeZoneConf()).find("<infProt Id=\"" + id + "\">"), std::string::npos);

    const std::string prefixado = AssinadoComPrefixo<Pilha>();
    ASSERT_TRUE(Xmlsec1Aceita(prefixado, PastaTemporariaTeste(), Pilha::ElementoId)) << prefixado;
    typename Pilha::Modelo assinado;
    Ler<Pilha>(assinado, prefixado);
    const std::string escrito = Escrever<Pilha>(assinado, TTimeZoneConf());
    EXPECT_NE(escrito.find("<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"),
              std::string::npos)
        << escrito;
    EXPECT_TRUE(Xmlsec1Aceita(escrito, PastaTemporariaTeste(), Pilha::ElementoId)) << escrito;
}

}  // namespace

}  // namespace documento_externo_test
