// Documents and events written elsewhere in another spelling of the same signed text, in the three stacks: a
// character reference in a number or in an attribute value, a start tag with line breaks or tabs between its name
// and attributes, single quotes or blanks around "=". Each variant still verifies with xmlsec1 (canonical XML makes
// it the signed text), and each reads as the plain text reads; a text the readers cannot take is refused by name.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DocumentoExternoFixture.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace leitura_variantes_test {
using namespace externo;

namespace {

// What a variant of each stack's signed document and event changes, and how an event read is compared.
template <class Pilha>
struct Variantes;

template <>
struct Variantes<PilhaCTe> {
    static Trocas Numeros() {
        return {{"<vTPrest>1234.56<", "<vTPrest>&#49;234.56<"},
                {"<cMunIni>3550308<", "<cMunIni>&#51;550308<"},
                {"<dhEmi>2023-03-09T14:05", "<dhEmi>&#x32;023-03-09T14:05"}};
    }
    static constexpr const char* GrupoComAtributo = "<infModal versaoModal";
    static Trocas Atributos() {
        return {{"<infCte versao=\"3.00\" Id=\"CTe", "<infCte versao=\"&#x33;.00\" Id=\"&#x43;Te"},
                {"<infModal versaoModal=\"3.00\"", "<infModal versaoModal=\"&#51;.00\""}};
    }
    static Trocas NumerosDoEvento() { return {{"<latitude>-23.550520<", "<latitude>&#45;23.550520<"}}; }
    static Trocas AtributosDoEvento() {
        return {{"versao=\"3.00\"><infEvento", "versao=\"&#x33;.00\"><infEvento"},
                {"versaoEvento=\"3.00\"", "versaoEvento=\"&#51;.00\""}};
    }
    static std::string Resumo(const cte::TEventoCTe& E) {
        const cte::TInfEvento& I = E.Evento[0].InfEvento;
        return I.Id + " " + I.TipoEvento() + " " + I.chCTe + " seq=" + std::to_string(I.nSeqEvento) +
               " orgao=" + std::to_string(I.cOrgao()) + " lat=" + std::to_string(I.detEvento.latitude);
    }
};

template <>
struct Variantes<PilhaNFe> {
    static Trocas Numeros() {
        return {{"<vNF>300.00<", "<vNF>&#51;00.00<"},
                {"<cMunFG>3550308<", "<cMunFG>&#51;550308<"},
                {"<dhEmi>2018-12-14T09:30", "<dhEmi>&#50;018-12-14T09:30"}};
    }
    static constexpr const char* GrupoComAtributo = "<det nItem";
    static Trocas Atributos() {
        return {{"<infNFe versao=\"4.00\" Id=\"NFe", "<infNFe versao=\"&#x34;.00\" Id=\"&#x4E;Fe"},
                {"<det nItem=\"1\"", "<det nItem=\"&#x31;\""}};
    }
    static Trocas NumerosDoEvento() { return {{"<nSeqEvento>1<", "<nSeqEvento>&#49;<"}}; }
    static Trocas AtributosDoEvento() {
        return {{"versao=\"1.00\"><infEvento", "versao=\"&#x31;.00\"><infEvento"},
                {"<detEvento versao=\"1.00\"", "<detEvento versao=\"&#49;.00\""}};
    }
    static std::string Resumo(const nfe::TEventoNFe& E) {
        const nfe::TInfEvento& I = E.Evento[0].InfEvento;
        return I.id + " " + I.TipoEvento() + " " + I.chNFe + " seq=" + std::to_string(I.nSeqEvento) +
               " orgao=" + std::to_string(I.cOrgao());
    }
};

template <>
struct Variantes<PilhaMDFe> {
    static Trocas Numeros() {
        return {{"<qCarga>1000.0000<", "<qCarga>&#49;000.0000<"},
                {"<cMunCarrega>3106200<", "<cMunCarrega>&#51;106200<"},
                {"<dVenc>2024-04-09<", "<dVenc>&#50;024-04-09<"}};
    }
    static constexpr const char* GrupoComAtributo = "<infModal versaoModal";
    static Trocas Atributos() {
        return {{"<infMDFe versao=\"3.00\" Id=\"MDFe", "<infMDFe versao=\"&#x33;.00\" Id=\"&#x4D;DFe"},
                {"<infModal versaoModal=\"3.00\"", "<infModal versaoModal=\"&#51;.00\""}};
    }
    static Trocas NumerosDoEvento() { return {{"<cMun>4118402<", "<cMun>&#52;118402<"}}; }
    static Trocas AtributosDoEvento() {
        return {{"versao=\"3.00\"><infEvento", "versao=\"&#x33;.00\"><infEvento"},
                {"versaoEvento=\"3.00\"", "versaoEvento=\"&#51;.00\""}};
    }
    static std::string Resumo(const mdfe::TEventoMDFe& E) {
        const mdfe::TInfEvento& I = E.Evento[0].InfEvento;
        return I.Id + " " + I.TipoEvento() + " " + I.chMDFe + " seq=" + std::to_string(I.nSeqEvento) +
               " orgao=" + std::to_string(I.cOrgao()) + " cMun=" + std::to_string(I.detEvento.cMun);
    }
};

template <class Pilha>
class LeituraVariantes : public ::testing::Test {};
using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(LeituraVariantes, Pilhas, NomesDasPilhas);

struct Caso {
    const char* nome;
    Trocas trocas;
};

// The start tag of the document's group, from its "<" through its ">".
template <class Pilha>
std::string InicioDoGrupo() {
    const std::string& xml = Pilha::Assinado();
    const size_t p = xml.find(std::string("<") + Pilha::Grupo + " ");
    return xml.substr(p, xml.find('>', p) + 1 - p);
}

// The same start tag with each attribute's quotes and "=" respelled by Respelar("name", "value").
template <class Pilha, class F>
std::string Respelado(F Respelar) {
    std::string tag = InicioDoGrupo<Pilha>();
    std::string r = tag.substr(0, tag.find(' '));
    for (size_t p = tag.find(' '); p != std::string::npos && tag.find('=', p) != std::string::npos;) {
        const size_t igual = tag.find('=', p), abre = igual + 1, fecha = tag.find('"', abre + 1);
        r += " " + Respelar(tag.substr(p + 1, igual - p - 1), tag.substr(abre + 1, fecha - abre - 1));
        p = tag.find(' ', fecha);
    }
    return r + ">";
}

// The document read and written again: the signed text whenever the variant read as the signed text does.
template <class Pilha>
std::string LidoEEscrito(const std::string& Xml) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Xml);
    return Escrever<Pilha>(modelo, TTimeZoneConf());
}

template <class Pilha>
void EsperarLidoComoAssinado(const std::string& Variante) {
    ASSERT_TRUE(Xmlsec1Aceita(Variante, PastaTemporariaTeste(), Pilha::ElementoId)) << Variante;
    typename Pilha::Modelo assinado, lido;
    Ler<Pilha>(assinado, Pilha::Assinado());
    Ler<Pilha>(lido, Variante);
    EXPECT_EQ(Pilha::Id(lido), Pilha::Id(assinado));
    EXPECT_EQ(Pilha::Resumo(lido), Pilha::Resumo(assinado));
    EXPECT_EQ(LidoEEscrito<Pilha>(Variante), LidoEEscrito<Pilha>(Pilha::Assinado()));
}

template <class Pilha>
std::string EventoLido(const std::string& Xml) {
    typename Pilha::Evento evento;
    evento.LerXMLFromString(Xml);
    return evento.Evento.Count() == 1 ? Variantes<Pilha>::Resumo(evento)
                                      : "eventos lidos: " + std::to_string(evento.Evento.Count());
}

template <class Pilha>
void EsperarEventoLidoComoAssinado(const std::string& Variante) {
    ASSERT_TRUE(Xmlsec1Aceita(Variante, PastaTemporariaTeste(), Pilha::ElementoEvento)) << Variante;
    const std::string assinado = EventoLido<Pilha>(EventoAssinado<Pilha>());
    ASSERT_EQ(assinado.rfind("ID", 0), 0u) << assinado;
    EXPECT_EQ(EventoLido<Pilha>(Variante), assinado);
}

// A character reference inside a number, a code or a date is decoded as in a text, before the value is converted:
// the value read is the one the signature covers, and it is written back as signed.
TYPED_TEST(LeituraVariantes, NumbersCodesAndDatesAreDecodedBeforeTheyAreConverted) {
    using Pilha = TypeParam;
    {
        SCOPED_TRACE("document");
        EsperarLidoComoAssinado<Pilha>(Trocado(Pilha::Assinado(), Variantes<Pilha>::Numeros()));
    }
    {
        SCOPED_TRACE("event");
        EsperarEventoLidoComoAssinado<Pilha>(Trocado(EventoAssinado<Pilha>(), Variantes<Pilha>::NumerosDoEvento()));
    }
}

// The event read from Xml and written again by its stack's writer, left with the version it read: the event element
// alone (the NF-e writer puts it inside a batch).
template <class Pilha>
std::string EventoLidoEEscrito(const std::string& Xml) {
    typename Pilha::Evento evento;
    evento.LerXMLFromString(Xml);
    evento.GerarXML();
    return LerConteudoTag(evento.Gerador.ArquivoFormatoXML, Pilha::Pedido, true, false, false);
}

// Versions, item numbers and Ids written as character references are decoded as element text is: the document, the
// processed file that joins it with its protocol and the event read as the signed text, and written as signed.
TYPED_TEST(LeituraVariantes, AttributeValuesAreDecodedAsElementTextIs) {
    using Pilha = TypeParam;
    const std::string documento = Trocado(Pilha::Assinado(), Variantes<Pilha>::Atributos());
    {
        SCOPED_TRACE("document");
        EsperarLidoComoAssinado<Pilha>(documento);
        EXPECT_TRUE(Xmlsec1Aceita(LidoEEscrito<Pilha>(documento), PastaTemporariaTeste(), Pilha::ElementoId));
    }
    {
        SCOPED_TRACE("processed file");
        typename Pilha::Modelo assinado;
        Ler<Pilha>(assinado, Pilha::Assinado());
        typename Pilha::Processador processado;
        Pilha::Juntar(processado, RetirarDeclaracaoXML(documento),
                      ProtocoloDe<Pilha>(Pilha::Id(assinado).substr(std::string(Pilha::Raiz).size())));
        EXPECT_TRUE(processado.GerarXML()) << processado.Gerador.ListaDeAlertas.Text();
        EXPECT_TRUE(Xmlsec1Aceita(processado.Gerador.ArquivoFormatoXML, PastaTemporariaTeste(), Pilha::ElementoId));
    }
    {
        SCOPED_TRACE("event");
        const std::string evento = Trocado(EventoAssinado<Pilha>(), Variantes<Pilha>::AtributosDoEvento());
        EsperarEventoLidoComoAssinado<Pilha>(evento);
        const std::string escrito = EventoLidoEEscrito<Pilha>(evento);
        EXPECT_EQ(Inventados(EventoAssinado<Pilha>(), escrito), std::vector<std::string>{});
        EXPECT_TRUE(Xmlsec1Aceita(escrito, PastaTemporariaTeste(), Pilha::ElementoEvento)) << escrito;
    }
}

// Line breaks, tabs and carriage returns between a start tag's name and its attributes are XML white space like a
// blank: groups and events whose start tags hold them read as signed.
TYPED_TEST(LeituraVariantes, StartTagsReadWithAnyWhiteSpaceBeforeTheirAttributes) {
    using Pilha = TypeParam;
    const std::string grupo = Variantes<Pilha>::GrupoComAtributo;
    const std::string nome = grupo.substr(0, grupo.find(' '));
    for (const char* branco : {"\n", "\t", "\r\n\t"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(branco)));
        const Trocas documento = {{grupo, nome + branco + grupo.substr(nome.size() + 1)},
                                  {std::string("<") + Pilha::Grupo + " ", std::string("<") + Pilha::Grupo + branco}};
        EsperarLidoComoAssinado<Pilha>(Trocado(Pilha::Assinado(), documento));
        EsperarEventoLidoComoAssinado<Pilha>(
            Trocado(EventoAssinado<Pilha>(), {{"<infEvento Id=", std::string("<infEvento") + branco + "Id="}}));
    }
}

// A start tag the readers cannot cut (a form feed is no XML white space) leaves no empty event behind: it is
// refused by name.
TYPED_TEST(LeituraVariantes, AnEventStartTagTheReadersCannotReadIsRefused) {
    using Pilha = TypeParam;
    const std::string xml = Trocado(EventoAssinado<Pilha>(), {{"<infEvento Id=", "<infEvento\fId="}});
    typename Pilha::Evento evento;
    const std::string mensagem = MensagemDe<EROZuException>([&] { evento.LerXMLFromString(xml); });
    EXPECT_TRUE(mensagem.ends_with("a marca de início do elemento infEvento não pôde ser lida")) << mensagem;
    EXPECT_EQ(evento.Evento.Count(), 0);
}

// The document group's attributes in single quotes, or with blanks around "=", read as the signed ones: the item
// numbers of an NF-e among them.
TYPED_TEST(LeituraVariantes, AttributesAreReadWithEitherQuoteAndBlanksAroundTheirSign) {
    using Pilha = TypeParam;
    const std::string inicio = InicioDoGrupo<Pilha>();
    const Caso casos[] = {
        {"single quotes", {{inicio, Respelado<Pilha>([](auto n, auto v) { return n + "='" + v + "'"; })}}},
        {"blanks around =", {{inicio, Respelado<Pilha>([](auto n, auto v) { return n + " = \"" + v + "\""; })}}},
        {"a tab and a line break around =",
         {{inicio, Respelado<Pilha>([](auto n, auto v) { return n + "\t=\n'" + v + "'"; })}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EsperarLidoComoAssinado<Pilha>(Trocado(Pilha::Assinado(), c.trocas));
    }
}

// The layouts require UTF-8: a document in UTF-16, as bytes or as a file turned into UTF-8 on loading whose
// declaration still names UTF-16, is refused saying so.
TYPED_TEST(LeituraVariantes, ADocumentInUtf16IsRefusedSayingTheLayoutsRequireUtf8) {
    using Pilha = TypeParam;
    const std::string declarado =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + RetirarDeclaracaoXML(Pilha::Assinado());
    // Little-endian with its byte-order mark; the test reads no text of it, so each byte stands for a character.
    std::string bytes = "\xFF\xFE";
    for (char c : declarado) bytes += std::string{c, '\0'};
    const std::pair<const char*, std::string> casos[] = {
        {"UTF-16 bytes", bytes},
        {"a UTF-16 file loaded", LerArquivoTexto([&] {
             const std::string arquivo = PastaTemporariaTeste() + "/utf16.xml";
             GravarArquivoAtomico(arquivo, bytes);
             return arquivo;
         }())},
    };
    for (const auto& [nome, xml] : casos) {
        SCOPED_TRACE(nome);
        typename Pilha::Modelo modelo;
        const std::string mensagem = MensagemDe<EROZuException>([&] { Ler<Pilha>(modelo, xml); });
        EXPECT_EQ(mensagem, std::string(Pilha::Nome) + ": o documento está em UTF-16, e os leiautes exigem UTF-8");
    }
}

// An alphanumeric access key that passes the key check is written whole with no alert: the key field takes the
// key check alone, not the digits-only test of the generic field rule.
TEST(LeituraVariantes, AnAlphanumericKeyTakesTheKeyCheckAlone) {
    const std::string chave = "31261212ABC34501DE35580010000001231123456708";
    ASSERT_TRUE(ChaveAcessoCorreta(chave));
    const std::string xml = Trocado(
        PilhaMDFe::Assinado(), {{"<chCTe>31240312345678000195570010000000011100000016<", "<chCTe>" + chave + "<"}});
    mdfe::TMDFe modelo;
    Ler<PilhaMDFe>(modelo, xml);
    mdfe::TMDFeW W(modelo);
    W.GerarXml();
    EXPECT_NE(W.Gerador.ArquivoFormatoXML.find("<chCTe>" + chave + "</chCTe>"), std::string::npos);
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Text().find("chCTe"), std::string::npos) << W.Gerador.ListaDeAlertas.Text();
}

}  // namespace

}  // namespace leitura_variantes_test
