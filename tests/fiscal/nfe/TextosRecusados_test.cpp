// Outside texts every reader and load step of the three stacks refuses by name before reading anything: a document
// or event that writes an element of its layout's namespace with a prefix (legal XML, and signed again it verifies
// with xmlsec1, but the readers would read the element as absent), a text in UTF-16 in any of its forms, a start tag
// of more attributes than any layout uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DocumentoExternoFixture.h"
#include "FormasUTF16.h"
#include "NFeFixture.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace textos_recusados_test {
using namespace externo;

namespace {

// A reader or load step: its name, and the call that hands it the text (or the name of a file holding it).
struct Passo {
    const char* nome;
    std::function<void(const std::string&)> chamada;
};

// What each stack adds to the shared fixture: its component and list, its layout's namespace, a value element of
// its document, the name its events are refused under, and the steps only that stack has.
template <class Pilha>
struct Recusas;

template <>
struct Recusas<PilhaCTe> {
    using Componente = cte::TROZuCTe;
    static auto& Lista(Componente& C) { return C.Conhecimentos(); }
    static constexpr const char* Namespace = "http://www.portalfiscal.inf.br/cte";
    static constexpr const char* Valor = "vTPrest";
    static constexpr const char* OrigemEvento = "evento de CT-e";
    static std::vector<Passo> PassosProprios() { return {}; }
};

template <>
struct Recusas<PilhaNFe> {
    using Componente = nfe::TROZuNFe;
    static auto& Lista(Componente& C) { return C.NotasFiscais(); }
    static constexpr const char* Namespace = "http://www.portalfiscal.inf.br/nfe";
    static constexpr const char* Valor = "vNF";
    static constexpr const char* OrigemEvento = "evento de NF-e";
    static std::vector<Passo> PassosProprios() {
        return {{"the model's text setter", [](const std::string& Xml) { nfe::TNFe().SetXMLString(Xml); }}};
    }
};

template <>
struct Recusas<PilhaMDFe> {
    using Componente = mdfe::TROZuMDFe;
    static auto& Lista(Componente& C) { return C.Manifestos(); }
    static constexpr const char* Namespace = "http://www.portalfiscal.inf.br/mdfe";
    static constexpr const char* Valor = "qCarga";
    static constexpr const char* OrigemEvento = "evento de MDF-e";
    static std::vector<Passo> PassosProprios() { return {}; }
};

template <class Pilha>
class TextosRecusados : public ::testing::Test {};
using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(TextosRecusados, Pilhas, NomesDasPilhas);

// The lists' loads of a text: as a text and as a stream.
template <class Pilha>
std::vector<Passo> PassosDeCarga() {
    using R = Recusas<Pilha>;
    return {
        {"the list's text load",
         [](const std::string& Xml) {
             typename R::Componente componente;
             R::Lista(componente).LoadFromString(Xml);
         }},
        {"the list's stream load",
         [](const std::string& Xml) {
             typename R::Componente componente;
             std::istringstream fluxo(Xml);
             R::Lista(componente).LoadFromStream(fluxo);
         }},
    };
}

// The steps that take a text: the document reader, the list's text and stream loads, and the readers of the stack's
// own.
template <class Pilha>
std::vector<Passo> PassosDeTexto() {
    std::vector<Passo> passos = {
        {"the document reader",
         [](const std::string& Xml) {
             typename Pilha::Modelo modelo;
             Ler<Pilha>(modelo, Xml);
         }},
    };
    for (Passo& passo : PassosDeCarga<Pilha>()) passos.push_back(std::move(passo));
    for (Passo& passo : Recusas<Pilha>::PassosProprios()) passos.push_back(std::move(passo));
    return passos;
}

// The element's first start tag (followed by a blank or ">") and the first end tag after it, written with the
// prefix "p" bound to the stack's layout namespace.
template <class Pilha>
std::string ComPrefixo(const std::string& Texto, const std::string& Elemento) {
    size_t inicio = Texto.find("<" + Elemento);
    while (inicio != std::string::npos && Texto[inicio + 1 + Elemento.size()] != ' ' &&
           Texto[inicio + 1 + Elemento.size()] != '>')
        inicio = Texto.find("<" + Elemento, inicio + 1);
    if (inicio == std::string::npos) throw std::logic_error("elemento ausente: " + Elemento);
    const std::string fim = "</" + Elemento + ">";
    std::string r = Texto;
    r.replace(r.find(fim, inicio), fim.size(), "</p:" + Elemento + ">");
    return r.replace(inicio, 1 + Elemento.size(),
                     "<p:" + Elemento + " xmlns:p=\"" + std::string(Recusas<Pilha>::Namespace) + "\"");
}

std::string Prefixado(const std::string& Origem, const std::string& Elemento) {
    return Origem + ": o elemento p:" + Elemento +
           " está escrito com prefixo de namespace, e os leiautes exigem os elementos sem prefixo";
}

// A prefixed element of the layout, signed again with the test certificate (xmlsec1 verifies it), is refused by the
// readers, the lists and the event reader, naming it, and no event is left behind: the document element, the signed
// group and a value of the document, and the event's signed group.
TYPED_TEST(TextosRecusados, AnElementOfTheLayoutWrittenWithAPrefixIsRefusedNamingIt) {
    using Pilha = TypeParam;
    for (const std::string& elemento :
         {std::string(Pilha::Raiz), std::string(Pilha::Grupo), std::string(Recusas<Pilha>::Valor)}) {
        SCOPED_TRACE(elemento);
        const std::string raiz = elemento == Pilha::Raiz ? "p:" + elemento : Pilha::Raiz;
        const std::string xml =
            AssinadorNFe().Assinar(ComPrefixo<Pilha>(Pilha::Original(), elemento), raiz, Pilha::Grupo);
        ASSERT_TRUE(Xmlsec1Aceita(xml, PastaTemporariaTeste(), Pilha::ElementoId)) << xml;
        for (const Passo& passo : PassosDeTexto<Pilha>()) {
            SCOPED_TRACE(passo.nome);
            EXPECT_EQ(MensagemDe<EROZuException>([&] { passo.chamada(xml); }), Prefixado(Pilha::Nome, elemento));
        }
    }

    const std::string evento =
        AssinadorNFe().Assinar(ComPrefixo<Pilha>(LerArquivoBytes(ArquivoDadosTeste(Pilha::ArquivoEvento)), "infEvento"),
                               Pilha::Pedido, "infEvento");
    ASSERT_TRUE(Xmlsec1Aceita(evento, PastaTemporariaTeste(), Pilha::ElementoEvento)) << evento;
    typename Pilha::Evento lido;
    EXPECT_EQ(MensagemDe<EROZuException>([&] { lido.LerXMLFromString(evento); }),
              Prefixado(Recusas<Pilha>::OrigemEvento, "infEvento"));
    EXPECT_EQ(lido.Evento.Count(), 0);
}

std::string EmUTF16(const std::string& Origem) {
    return Origem + ": o documento está em UTF-16, e os leiautes exigem UTF-8";
}

// Every form of UTF-16 is refused alike, before any conversion, by every reader and load step: given as text, by
// the document reader, the lists and the event reader under the stack's name; given as a file, by the list's and the
// event's file loads naming the file. Nothing is loaded.
TYPED_TEST(TextosRecusados, EveryFormOfUtf16IsRefusedAlikeByEveryReaderAndLoadStep) {
    using Pilha = TypeParam;
    using R = Recusas<Pilha>;
    const std::string arquivo = PastaTemporariaTeste() + "/utf16.xml";
    const auto Gravado = [&](const std::string& Bytes) {
        GravarArquivoAtomico(arquivo, Bytes);
        return arquivo;
    };
    for (const auto& [forma, xml] : FormasUTF16(RetirarDeclaracaoXML(Pilha::Assinado()))) {
        SCOPED_TRACE(forma);
        for (const Passo& passo : PassosDeTexto<Pilha>()) {
            SCOPED_TRACE(passo.nome);
            EXPECT_EQ(MensagemDe<EROZuException>([&] { passo.chamada(xml); }), EmUTF16(Pilha::Nome));
        }
        typename R::Componente componente;
        EXPECT_EQ(MensagemDe<EROZuException>([&] { R::Lista(componente).LoadFromFile(Gravado(xml)); }),
                  EmUTF16(arquivo));
        EXPECT_EQ(R::Lista(componente).Count(), 0);
    }
    for (const auto& [forma, xml] : FormasUTF16(RetirarDeclaracaoXML(EventoAssinado<Pilha>()))) {
        SCOPED_TRACE(forma);
        typename Pilha::Evento evento;
        EXPECT_EQ(MensagemDe<EROZuException>([&] { evento.LerXMLFromString(xml); }), EmUTF16(R::OrigemEvento));
        EXPECT_EQ(MensagemDe<EROZuException>([&] { evento.LerXML(Gravado(xml)); }), EmUTF16(arquivo));
        EXPECT_EQ(evento.Evento.Count(), 0);
    }
}

// The line of the text a position is on.
std::string Linha(const std::string& Xml, size_t Posicao) {
    return std::to_string(std::count(Xml.begin(), Xml.begin() + static_cast<std::ptrdiff_t>(Posicao), '\n') + 1);
}

// What a refusal of a text that is no well-formed XML says: the origin, the line and the parser's own message.
std::string MalFormado(const std::string& Origem, const std::string& Xml, size_t Falha, const std::string& Mensagem) {
    return Origem + ": XML mal formado (linha " + Linha(Xml, Falha) + "): " + Mensagem;
}

// A text that is no well-formed XML is refused by every load of the lists, given as text, as a stream or as a file,
// with the parser's message and before anything is read from it: an attribute repeated in the document's start tag
// (followed by an element of the layout written with a prefix, which the readers would read as absent), an element
// left open, a second root after the document. Nothing is loaded.
TYPED_TEST(TextosRecusados, ATextThatIsNoWellFormedXmlIsRefusedByEveryLoadWithTheParsersMessage) {
    using Pilha = TypeParam;
    using R = Recusas<Pilha>;
    const std::string assinado = RetirarDeclaracaoXML(Pilha::Assinado());
    const std::string raiz = std::string("<") + Pilha::Raiz + " ";
    const std::string repetido = Inserir(ComPrefixo<Pilha>(assinado, R::Valor), raiz, "a=\"1\" a=\"2\" ", true);
    const std::string aberto = Inserir(assinado, "<xNome>", "<x>", true);
    const struct {
        const char* nome;
        std::string xml;
        size_t falha;
        std::string mensagem;
    } casos[] = {
        {"an attribute repeated", repetido, repetido.find("a=\"2\""), "Attribute a redefined"},
        {"an element left open", aberto, aberto.find("</xNome>"),
         "Opening and ending tag mismatch: x line " + Linha(aberto, aberto.find("<x>")) + " and xNome"},
        {"a second root", assinado + "<outro/>", assinado.size(), "Extra content at the end of the document"},
    };
    const std::string arquivo = PastaTemporariaTeste() + "/malformado.xml";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const Passo& passo : PassosDeCarga<Pilha>()) {
            SCOPED_TRACE(passo.nome);
            EXPECT_EQ(MensagemDe<EROZuException>([&] { passo.chamada(c.xml); }),
                      MalFormado(Pilha::Nome, c.xml, c.falha, c.mensagem));
        }
        typename R::Componente componente;
        GravarArquivoAtomico(arquivo, c.xml);
        EXPECT_EQ(MensagemDe<EROZuException>([&] { R::Lista(componente).LoadFromFile(arquivo); }),
                  MalFormado(arquivo, c.xml, c.falha, c.mensagem));
        EXPECT_EQ(R::Lista(componente).Count(), 0);
    }
}

// The parser compares each attribute of a start tag with every one before it, so that one tag of many attributes
// would hold a load for minutes. A start tag with more attributes than any layout uses is refused naming its element
// by every reader and load, at any size, before the parse; the same attributes one per element load.
TYPED_TEST(TextosRecusados, AStartTagWithMoreAttributesThanAnyLayoutUsesIsRefusedNamingIt) {
    using Pilha = TypeParam;
    using R = Recusas<Pilha>;
    const std::string original = RetirarDeclaracaoXML(Pilha::Original());
    const std::string arquivo = PastaTemporariaTeste() + "/atributos.xml";
    for (const size_t tamanho : {size_t{64} * 1024, size_t{1024} * 1024}) {
        SCOPED_TRACE(tamanho);
        std::string atributos, elementos;
        size_t quantos = 0;
        while (atributos.size() < tamanho) {
            const std::string atributo = " a" + std::to_string(quantos++) + "=\"1\"";
            atributos += atributo;
            elementos += "<x" + atributo + "/>";
        }
        const std::string juntos = Inserir(original, "<emit", atributos, true);
        const std::string recusa =
            ": o elemento emit traz " + std::to_string(quantos) + " atributos numa só marca, e o limite é 64";
        for (const Passo& passo : PassosDeTexto<Pilha>()) {
            SCOPED_TRACE(passo.nome);
            EXPECT_EQ(MensagemDe<EROZuException>([&] { passo.chamada(juntos); }), Pilha::Nome + recusa);
        }
        typename R::Componente componente;
        GravarArquivoAtomico(arquivo, juntos);
        EXPECT_EQ(MensagemDe<EROZuException>([&] { R::Lista(componente).LoadFromFile(arquivo); }), arquivo + recusa);
        EXPECT_EQ(R::Lista(componente).Count(), 0);

        const std::string separados = Inserir(original, "</emit>", elementos);
        for (const Passo& passo : PassosDeTexto<Pilha>()) {
            SCOPED_TRACE(passo.nome);
            EXPECT_EQ(MensagemDe<EROZuException>([&] { passo.chamada(separados); }), "(sem exceção)");
        }
        GravarArquivoAtomico(arquivo, separados);
        EXPECT_TRUE(R::Lista(componente).LoadFromFile(arquivo));
    }
}

}  // namespace

}  // namespace textos_recusados_test
