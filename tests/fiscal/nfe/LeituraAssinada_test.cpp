// Documents written elsewhere, in the three stacks: a reader reads the element the signature covers, or refuses the
// text. A second element where the layout allows one is refused naming it; attributes come from the element
// itself, never from text that looks like it; every character reference is decoded once; an event file the
// outside-text check refuses adds nothing to print; alphanumeric CNPJs are written as read; and a signed document
// read and written again still verifies.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "DocumentoExternoFixture.h"
#include "NFeFixture.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Excecoes.h"

namespace leitura_assinada_test {
using namespace externo;

namespace {

template <class Pilha>
class LeituraAssinada : public ::testing::Test {};
using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(LeituraAssinada, Pilhas, NomesDasPilhas);

struct Caso {
    const char* nome;
    std::string xml;
    std::string esperado;  // the reader's message, or empty when the text is read
};

template <class Pilha>
std::string Documento() {
    return RetirarDeclaracaoXML(Pilha::Assinado());
}

// The document inside its processed wrapper, with Antes in front of it.
template <class Pilha>
std::string Processado(const std::string& Antes) {
    return std::string("<") + Pilha::RaizProcessada + " versao=\"3.00\">" + Antes + Documento<Pilha>() + "</" +
           Pilha::RaizProcessada + ">";
}

template <class Pilha>
typename Pilha::Modelo Lido(const std::string& Xml) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Xml);
    return modelo;
}

// A valid alphanumeric CNPJ (its check digits follow the letters' rule).
constexpr const char* Alfanumerico = "<CNPJ>12ABC34501DE35</CNPJ>";

size_t Ocorrencias(const std::string& Texto, const std::string& Trecho) {
    size_t n = 0;
    for (size_t p = Texto.find(Trecho); p != std::string::npos; p = Texto.find(Trecho, p + 1)) ++n;
    return n;
}

struct Escrito {
    std::string Xml, Alertas;
};

template <class Pilha>
Escrito LidoEEscrito(const std::string& Xml) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Xml);
    typename Pilha::Escritor W(modelo);
    W.GerarXml();
    return {W.Gerador.ArquivoFormatoXML, W.Gerador.ListaDeAlertas.Text()};
}

// A fake group, document or issuer beside the signed one: the reader refuses the text, naming the element, instead
// of reading the first.
TYPED_TEST(LeituraAssinada, ASecondElementWhereTheLayoutAllowsOneIsRefused) {
    using Pilha = TypeParam;
    const std::string grupo = std::string("<") + Pilha::Grupo + " ";
    const std::string falso =
        std::string("<") + Pilha::Raiz + " xmlns=\"x\">" + Pilha::GrupoFalso + "</" + Pilha::Raiz + ">";
    const Caso casos[] = {
        {"an unsigned group before the signed one", Inserir(Documento<Pilha>(), grupo, Pilha::GrupoFalso),
         std::string("mais de um elemento ") + Pilha::Grupo + " no arquivo"},
        {"an unsigned document before the signed one", Processado<Pilha>(falso),
         std::string("mais de um elemento ") + Pilha::Raiz + " no arquivo"},
        {"a second issuer before the signed one",
         Inserir(Documento<Pilha>(), "<emit>", "<emit><xNome>EMITENTE FALSO</xNome></emit>"),
         "mais de um elemento emit no arquivo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        typename Pilha::Modelo modelo;
        EXPECT_EQ(MensagemDe<EROZuException>([&] { Ler<Pilha>(modelo, c.xml); }), c.esperado);
    }
}

// Text that names the group with another Id, wherever it stands, is no element: the Id read is the signed one's,
// and so is everything else.
TYPED_TEST(LeituraAssinada, AttributesAreReadFromTheElementItself) {
    using Pilha = TypeParam;
    const typename Pilha::Modelo assinado = Lido<Pilha>(Documento<Pilha>());
    ASSERT_FALSE(Pilha::Id(assinado).empty());
    const std::string nome = std::string(Pilha::Grupo) + " versao=\"4.00\" Id=\"" + Pilha::Raiz + "FALSO99\"";
    const std::string grupo = std::string("<") + Pilha::Grupo + " ";
    const std::string documento = Documento<Pilha>();
    const Caso casos[] = {
        {"character data before the root", nome + documento, ""},
        {"escaped text inside the processed wrapper", Processado<Pilha>("<x>&lt;" + nome + "&gt;</x>"), ""},
        {"a CDATA section before the root", "<![CDATA[<" + nome + ">]]>" + documento, ""},
        {"a CDATA section before the group", Inserir(documento, grupo, "<![CDATA[" + nome + "]]>"), ""},
        {"a comment inside the processed wrapper", Processado<Pilha>("<!--<" + nome + "/>-->"), ""},
        {"a processing instruction before the root", "<?x <" + nome + "/>?>" + documento, ""},
        {"an attribute value before the group", Processado<Pilha>("<x a='&lt;" + nome + "/&gt;'/>"), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const typename Pilha::Modelo lido = Lido<Pilha>(c.xml);
        EXPECT_EQ(Pilha::Id(lido), Pilha::Id(assinado));
        EXPECT_EQ(Pilha::Resumo(lido), Pilha::Resumo(assinado));
    }
}

// Decimal and hexadecimal references and the five named ones come back as their characters, and are written as
// text, never escaped a second time.
TYPED_TEST(LeituraAssinada, EveryCharacterReferenceIsDecodedOnce) {
    using Pilha = TypeParam;
    const std::string documento = Documento<Pilha>();
    const typename Pilha::Modelo assinado = Lido<Pilha>(documento);
    const std::string antes = "<xNome>" + Pilha::Emitente(assinado) + "</xNome>";
    std::string xml = documento;
    ASSERT_NE(xml.find(antes), std::string::npos);
    xml.replace(xml.find(antes), antes.size(),
                "<xNome>Andr&#233; d&apos;&#xC1;vila &amp;#233; &quot;&lt;&gt;&quot;</xNome>");
    typename Pilha::Modelo lido = Lido<Pilha>(xml);
    EXPECT_EQ(Pilha::Emitente(lido), "André d'Ávila &#233; \"<>\"");
    const std::string escrito = Escrever<Pilha>(lido, TTimeZoneConf());
    EXPECT_NE(escrito.find("André"), std::string::npos) << escrito.substr(0, 600);
    EXPECT_EQ(escrito.find("&amp;#233; &amp;"), std::string::npos);
    EXPECT_EQ(Pilha::Emitente(Lido<Pilha>(escrito)), Pilha::Emitente(lido));
}

// An event file the outside-text check refuses, or that holds a second event group, raises the reader's message and
// leaves no event to print.
TYPED_TEST(LeituraAssinada, ARefusedEventFileAddsNothing) {
    using Pilha = TypeParam;
    const std::string pedido = Pilha::Pedido;
    const std::string evento =
        "<" + pedido + " versao=\"3.00\"><infEvento Id=\"ID1101113524\"><detEvento/>" + "</infEvento></" + pedido + ">";
    const Caso casos[] = {
        {"a document type declaration", "<!DOCTYPE " + pedido + " [<!ENTITY x \"y\">]>" + evento,
         "declaração de tipo de documento (DTD) não é aceita"},
        {"a second event group", Inserir(evento, "<infEvento", "<infEvento Id=\"ID9\"><detEvento/></infEvento>"),
         "mais de um elemento infEvento no arquivo"},
        {"a second request", "<r>" + evento + evento + "</r>", "mais de um elemento " + pedido + " no arquivo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        typename Pilha::Evento lido;
        const std::string mensagem = MensagemDe<EROZuException>([&] { lido.LerXMLFromString(c.xml); });
        EXPECT_TRUE(mensagem.ends_with(c.esperado)) << mensagem;
        EXPECT_EQ(lido.Evento.Count(), 0);
    }
}

// A signed document read and written again, whatever the writer's options, is the signed text: its accents are
// not folded, its date-times keep their offsets, and its signature verifies.
TYPED_TEST(LeituraAssinada, ASignedDocumentReadAndWrittenKeepsItsSignature) {
    using Pilha = TypeParam;
    const std::string assinado = Pilha::Assinado();
    for (const TTimeZoneConf& fuso : FusosDoEscritor()) {
        SCOPED_TRACE(fuso.GetModoDeteccao());
        typename Pilha::Modelo lido;
        Ler<Pilha>(lido, assinado);
        typename Pilha::Escritor W(lido);
        W.Gerador.Opcoes.FusoHorario = fuso;
        ASSERT_TRUE(W.Gerador.Opcoes.RetirarAcentos);
        W.GerarXml();
        const std::string escrito = W.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(DatasHoras(escrito), DatasHoras(assinado));
        EXPECT_TRUE(Xmlsec1Aceita(escrito, PastaTemporariaTeste(), Pilha::ElementoId)) << escrito;
    }
}

// Every CNPJ element read is written again as read, never cut to its digits: the MDF-e layout admits alphanumeric
// CNPJs and keeps them without a word; the CT-e and NF-e layouts admit digits only, and each such field is refused
// by name.
TYPED_TEST(LeituraAssinada, AlphanumericCNPJsAreWrittenAsReadAndRefusedWhereTheLayoutAdmitsDigitsOnly) {
    using Pilha = TypeParam;
    const std::string xml =
        std::regex_replace(RetirarDeclaracaoXML(Pilha::Assinado()), std::regex("<CNPJ>[0-9]{14}</CNPJ>"), Alfanumerico);
    const size_t campos = Ocorrencias(xml, Alfanumerico);
    ASSERT_GT(campos, 0u);

    const Escrito escrito = LidoEEscrito<Pilha>(xml);
    EXPECT_EQ(Ocorrencias(escrito.Xml, Alfanumerico), campos) << escrito.Xml;
    EXPECT_EQ(Ocorrencias(escrito.Xml, "<CNPJ>1234501</CNPJ>"), 0u);
    const size_t recusas = Ocorrencias(escrito.Alertas, MsgCNPJComLetras);
    if (Pilha::AdmiteCNPJAlfanumerico) {
        EXPECT_EQ(recusas, 0u) << escrito.Alertas;
        EXPECT_EQ(Ocorrencias(escrito.Alertas, "/CNPJ("), 0u) << escrito.Alertas;
    } else {
        EXPECT_EQ(recusas, campos) << escrito.Alertas;
        EXPECT_EQ(Ocorrencias(escrito.Alertas, "/CNPJ(CNPJ"), campos) << escrito.Alertas;
    }
}

}  // namespace

}  // namespace leitura_assinada_test
