// Processed documents written elsewhere, in the three stacks, taken by the document reader and by every load of the
// lists (a text, a stream, a file): a spelling XML allows and the canonical form drops reads as the signed text,
// and what the canonical form carries into the signed group is checked as xmlsec1 checks it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AssinadorTeste.h"
#include "DocumentoExternoFixture.h"
#include "PilhasDocumentos.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace processados_de_fora_test {
using namespace externo;

namespace {

// The values that say which document was read, whose authority, in which environment, as one line to compare.
std::string IdentidadeDe(double Total, const std::string& Id, const std::string& Chave, const std::string& nProt,
                         TpcnTipoAmbiente tpAmb, const std::string& Nome) {
    return "total=" + FormatarDecimal(Total, 2) + " Id=" + Id + " chave=" + Chave + " nProt=" + nProt +
           " tpAmb=" + TipoAmbienteToStr(tpAmb) + " emit=" + Nome;
}

// What each stack adds to the shared fixture: its configured test component, the model of a list item and the
// protocol's digest in it, a value, a group and a list item of its signed document, its total's element and the
// values that identify what was read (IdentidadeDe).
template <class Pilha>
struct Carga;

template <>
struct Carga<PilhaCTe> {
    using Pilhas = pilhas_teste::PilhaCTe;
    static const cte::TCTe& Modelo(const cte::Conhecimento& D) { return D.CTe; }
    static const std::string& DigVal(const cte::TCTe& M) { return M.procCTe.digVal; }
    static constexpr const char* Elementos[] = {"vTPrest", "emit", "infNFe"};
    static constexpr const char* Total = "vTPrest";
    static std::string Identidade(const cte::TCTe& M) {
        return IdentidadeDe(M.vPrest.vTPrest, M.infCTe.Id, M.procCTe.chCTe, M.procCTe.nProt, M.ide.tpAmb, M.emit.xNome);
    }
};

template <>
struct Carga<PilhaCTeOS> : Carga<PilhaCTe> {
    static constexpr const char* Elementos[] = {"vTPrest", "emit", "xDescServ"};
};

template <>
struct Carga<PilhaNFe> {
    using Pilhas = pilhas_teste::PilhaNFe;
    static const nfe::TNFe& Modelo(const nfe::NotaFiscal& D) { return D.NFe; }
    static const std::string& DigVal(const nfe::TNFe& M) { return M.procNFe.digVal; }
    static constexpr const char* Elementos[] = {"vNF", "emit", "det"};
    static constexpr const char* Total = "vNF";
    static std::string Identidade(const nfe::TNFe& M) {
        return IdentidadeDe(M.Total.ICMSTot.vNF, M.infNFe.ID, M.procNFe.chNFe, M.procNFe.nProt, M.Ide.tpAmb,
                            M.Emit.xNome);
    }
};

template <>
struct Carga<PilhaMDFe> {
    using Pilhas = pilhas_teste::PilhaMDFe;
    static const mdfe::TMDFe& Modelo(const mdfe::Manifesto& D) { return D.MDFe; }
    static const std::string& DigVal(const mdfe::TMDFe& M) { return M.procMDFe.digVal; }
    static constexpr const char* Elementos[] = {"placa", "emit", "infCTe"};
    static constexpr const char* Total = "vCarga";
    static std::string Identidade(const mdfe::TMDFe& M) {
        return IdentidadeDe(M.tot.vCarga, M.infMDFe.Id, M.procMDFe.chMDFe, M.procMDFe.nProt, M.Ide.tpAmb, M.emit.xNome);
    }
};

template <class Pilha>
class ProcessadosDeFora : public ::testing::Test {};
using Pilhas = ::testing::Types<PilhaCTe, PilhaCTeOS, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(ProcessadosDeFora, Pilhas, NomesDasPilhas);

// The stack's signed document (or Assinado) joined with an authorization protocol of its key that carries its digest.
template <class Pilha>
std::string Autorizado(const std::string& Assinado = Pilha::Assinado()) {
    typename Pilha::Modelo assinado;
    Ler<Pilha>(assinado, Assinado);
    const std::string chave = SomenteDigitos(Pilha::Id(assinado));
    typename Pilha::Processador processado;
    Pilha::Juntar(processado, RetirarDeclaracaoXML(Assinado),
                  Inserir(ProtocoloDe<Pilha>(chave), "<cStat>", DigValDoAssinado(Assinado)));
    if (!processado.GerarXML()) throw std::logic_error(processado.Gerador.ListaDeAlertas.Text());
    return processado.Gerador.ArquivoFormatoXML;
}

template <class Pilha>
std::string Chave(const std::string& Xml) {
    typename Pilha::Modelo lido;
    Ler<Pilha>(lido, Xml);
    return SomenteDigitos(Pilha::Id(lido));
}

// A way into a model: its name and the call that takes the text and says what was read.
struct Via {
    const char* nome;
    std::function<std::string(const std::string&)> ler;
};

template <class Pilha>
std::string Lido(const typename Pilha::Modelo& M) {
    return Pilha::Resumo(M) + " digVal=" + Carga<Pilha>::DigVal(M);
}

// What a way in says of the model it read.
template <class Pilha>
using Resumir = std::function<std::string(const typename Pilha::Modelo&)>;

// What the list of a configured component loaded by Carregar holds, once the signatures of what it loaded were
// checked as a clerk's load checks them (ConferirAssinaturasCarregadas, which raises).
template <class Pilha, class F>
std::string LidoPelaLista(F Carregar, const Resumir<Pilha>& R) {
    using P = typename Carga<Pilha>::Pilhas;
    typename P::Teste t;
    auto& lista = P::Lista(t.Componente);
    lista.Clear();
    Carregar(lista);
    ConferirAssinaturasCarregadas(lista);
    if (lista.Count() != 1) return "documentos carregados: " + std::to_string(lista.Count());
    return R(Carga<Pilha>::Modelo(lista.Items(0)));
}

// The lists' loads: a text, a stream, a file.
template <class Pilha>
std::vector<Via> Cargas(const Resumir<Pilha>& R = Lido<Pilha>) {
    return {
        {"the list's text load",
         [R](const std::string& Xml) { return LidoPelaLista<Pilha>([&](auto& L) { L.LoadFromString(Xml); }, R); }},
        {"the list's stream load",
         [R](const std::string& Xml) {
             return LidoPelaLista<Pilha>(
                 [&](auto& L) {
                     std::istringstream fluxo(Xml);
                     L.LoadFromStream(fluxo);
                 },
                 R);
         }},
        {"the list's file load",
         [R](const std::string& Xml) {
             // Written once the test component has made its folder afresh.
             return LidoPelaLista<Pilha>(
                 [&](auto& L) {
                     const std::string arquivo = PastaTemporariaTeste() + "/processado.xml";
                     GravarArquivoAtomico(arquivo, Xml);
                     L.LoadFromFile(arquivo);
                 },
                 R);
         }},
    };
}

template <class Pilha>
std::vector<Via> Vias(const Resumir<Pilha>& R = Lido<Pilha>) {
    std::vector<Via> vias = {{"the document reader", [R](const std::string& Xml) {
                                  typename Pilha::Modelo modelo;
                                  Ler<Pilha>(modelo, Xml);
                                  return R(modelo);
                              }}};
    for (Via& via : Cargas<Pilha>(R)) vias.push_back(std::move(via));
    return vias;
}

// The text with every end tag of Elemento written with Brancos before its ">".
std::string ComBrancosNoFim(const std::string& Xml, const std::string& Elemento, const std::string& Brancos) {
    return StringReplace(Xml, "</" + Elemento + ">", "</" + Elemento + Brancos + ">");
}

// XML allows blanks between an end tag's name and its ">" (the canonical form drops them, so the signatures stay
// valid): a value, a group, a list item and the protocol's digest closed so read as the text without them, on every
// way in.
TYPED_TEST(ProcessadosDeFora, EndTagsWithBlanksBeforeTheirCloseReadAsTheSignedText) {
    using Pilha = TypeParam;
    const std::string autorizado = Autorizado<Pilha>();
    const auto& elementos = Carga<Pilha>::Elementos;
    std::string todos = ComBrancosNoFim(autorizado, "digVal", " ");
    for (const char* elemento : elementos) todos = ComBrancosNoFim(todos, elemento, "\r\n\t ");
    const struct {
        const char* nome;
        std::string xml;
    } casos[] = {
        {"a value", ComBrancosNoFim(autorizado, elementos[0], " ")},
        {"a group", ComBrancosNoFim(autorizado, elementos[1], "\t")},
        {"a list item", ComBrancosNoFim(autorizado, elementos[2], "\r\n ")},
        {"the protocol's digest", ComBrancosNoFim(autorizado, "digVal", " ")},
        {"all of them", todos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(c.xml, autorizado);
        EXPECT_TRUE(Xmlsec1Aceita(c.xml, PastaTemporariaTeste(), Pilha::ElementoId));
    }
    for (const Via& via : Vias<Pilha>()) {
        SCOPED_TRACE(via.nome);
        const std::string esperado = via.ler(autorizado);
        ASSERT_NE(esperado.find("digVal=" + TextoEntreMarcas(autorizado, "<digVal>", "</digVal>")), std::string::npos)
            << esperado;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(via.ler(c.xml), esperado);
        }
    }
}

// A document changed after its authorization and signed again with another key is refused on every load, however
// its protocol's digest element is closed.
TYPED_TEST(ProcessadosDeFora, ADocumentSignedAgainIsRefusedHoweverItsDigestIsClosed) {
    using Pilha = TypeParam;
    const std::string autorizado = Autorizado<Pilha>();
    const std::string forjado = AssinadoDeNovoComOutroEmitente(autorizado, Pilha::Raiz, Pilha::Grupo);
    const std::string recusa = RecusaDeOutroTexto(autorizado, forjado, Chave<Pilha>(autorizado));
    for (const char* brancos : {"", " ", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(brancos)));
        const std::string xml = ComBrancosNoFim(forjado, "digVal", brancos);
        EXPECT_TRUE(Xmlsec1Aceita(xml, PastaTemporariaTeste(), Pilha::ElementoId));
        for (const Via& via : Cargas<Pilha>()) {
            SCOPED_TRACE(via.nome);
            EXPECT_EQ(MensagemDe<EROZuException>([&] { via.ler(xml); }), recusa);
        }
    }
}

// Canonical XML carries the xml: attributes of the signed group's ancestors into it: xml:space put on the root of
// the processed file, outside the signed document, changes what was signed. xmlsec1 refuses the file, and so does
// every load; on the document element itself the same holds.
TYPED_TEST(ProcessadosDeFora, AnXmlAttributeAroundTheSignedDocumentIsRefusedAsXmlsec1RefusesIt) {
    using Pilha = TypeParam;
    const std::string autorizado = Autorizado<Pilha>();
    ASSERT_TRUE(Xmlsec1Aceita(autorizado, PastaTemporariaTeste(), Pilha::ElementoId));
    const std::string inicio = Carga<Pilha>::Pilhas::FalhaDeAssinatura;
    const std::string fim = std::string("DigestValue não confere. Conteúdo de \"") + Pilha::Grupo + "\" foi alterado";
    const std::string espaco = " xml:space=\"preserve\"";
    const struct {
        const char* nome;
        std::string xml;
    } casos[] = {
        {"on the processed file's root", Inserir(autorizado, std::string("<") + Pilha::RaizProcessada, espaco, true)},
        {"on the document element", Inserir(autorizado, std::string("<") + Pilha::Raiz + " ", espaco + " ", true)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(Xmlsec1Aceita(c.xml, PastaTemporariaTeste(), Pilha::ElementoId));
        for (const Via& via : Cargas<Pilha>()) {
            SCOPED_TRACE(via.nome);
            const std::string mensagem = MensagemDe<EROZuException>([&] { via.ler(c.xml); });
            EXPECT_TRUE(mensagem.starts_with(inicio) && mensagem.ends_with(fim)) << mensagem;
        }
    }
}

// The text signed with each "|" a line end: the program's signer takes line ends out of the texts it signs, and
// xmlsec1 signs its signature again over the text with them.
template <class Pilha>
std::string ComLinhas(const std::string& Xml) {
    return AssinadoPeloXmlsec1(StringReplace(Assinar<Pilha>(Xml), "|", "\n"), PastaTemporariaTeste(),
                               Pilha::ElementoId);
}

// A way of writing tags that XML reads as the writer's: Antes goes before each ">" (of a start or an end tag), Entre
// before each attribute and Igual between its name and its value (instead of one space and "="), Aspas quotes the
// values; with Referencias every digit of a text or a value is written as its character reference, and with
// LinhasCRLF every line end as CR LF. Comments, the declaration and CDATA sections stay as written.
struct Grafia {
    const char* nome;
    std::string Antes, Entre = " ", Igual = "=";
    char Aspas = '"';
    bool Referencias = false, LinhasCRLF = false;
};

// The text with each digit outside the references written as its character reference.
std::string ComReferencias(std::string_view Texto) {
    std::string r;
    for (size_t i = 0; i < Texto.size(); ++i) {
        const char c = Texto[i];
        if (c == '&') {
            const size_t fim = Texto.find(';', i);
            r += Texto.substr(i, fim + 1 - i);
            i = fim;
        } else {
            r += c >= '0' && c <= '9' ? "&#" + std::to_string(static_cast<int>(c)) + ";" : std::string(1, c);
        }
    }
    return r;
}

// The writer's text (single spaces, double quotes, no blank before a ">") written as G says.
std::string Regrafado(const std::string& Xml, const Grafia& G) {
    std::string r;
    const auto texto = [&](std::string_view T) { r += G.Referencias ? ComReferencias(T) : std::string(T); };
    size_t i = 0;
    for (size_t lt = Xml.find('<'); lt != std::string::npos; lt = Xml.find('<', i)) {
        texto(std::string_view(Xml).substr(i, lt - i));
        if (Xml[lt + 1] == '!' || Xml[lt + 1] == '?') {
            const std::string fim = Xml.compare(lt, 9, "<![CDATA[") == 0 ? "]]>" : Xml[lt + 1] == '?' ? "?>" : "-->";
            i = Xml.find(fim, lt) + fim.size();
            r += Xml.substr(lt, i - lt);
            continue;
        }
        const size_t gt = Xml.find('>', lt);
        std::string_view marca = std::string_view(Xml).substr(lt + 1, gt - lt - 1);
        const bool vazio = marca.ends_with('/');
        if (vazio) marca.remove_suffix(1);
        size_t p = marca.find(' ');
        r += "<" + std::string(marca.substr(0, p));
        while (p != std::string::npos) {
            const size_t igual = marca.find("=\"", p), fecha = marca.find('"', igual + 2);
            r += G.Entre + std::string(marca.substr(p + 1, igual - p - 1)) + G.Igual + G.Aspas;
            texto(marca.substr(igual + 2, fecha - igual - 2));
            r += G.Aspas;
            p = fecha + 1 < marca.size() ? fecha + 1 : std::string::npos;
        }
        r += G.Antes + (vazio ? "/>" : ">");
        i = gt + 1;
    }
    texto(std::string_view(Xml).substr(i));
    return G.LinhasCRLF ? StringReplace(r, "\n", "\r\n") : r;
}

// Every start and end tag of the authorized document written again in each way XML allows (the signature stays
// valid): the document the program writes from what it read is the one it writes from the text as signed, on every
// way in. The issuer's name holds a line end.
TYPED_TEST(ProcessadosDeFora, EveryTagRespelledAsXmlAllowsReadsAsSigned) {
    using Pilha = TypeParam;
    const std::string base =
        Autorizado<Pilha>(ComLinhas<Pilha>(Inserir(Pilha::Original(), "</xNome>", "|SEGUNDA LINHA")));
    const Grafia grafias[] = {
        {.nome = "a blank before each \">\"", .Antes = " "},
        {.nome = "a tab before each \">\"", .Antes = "\t"},
        {.nome = "an LF before each \">\"", .Antes = "\n"},
        {.nome = "a CR LF before each \">\"", .Antes = "\r\n"},
        {.nome = "blanks between the attributes", .Entre = "\r\n\t ", .Igual = " = "},
        {.nome = "single quotes", .Aspas = '\''},
        {.nome = "character references", .Referencias = true},
        {.nome = "CR LF line ends", .LinhasCRLF = true},
        {.nome = "all of them",
         .Antes = "\r\n ",
         .Entre = "\t\r\n",
         .Igual = "= ",
         .Aspas = '\'',
         .Referencias = true,
         .LinhasCRLF = true},
    };
    std::vector<std::pair<const char*, std::string>> casos;
    for (const Grafia& g : grafias) {
        casos.emplace_back(g.nome, Regrafado(base, g));
        SCOPED_TRACE(g.nome);
        ASSERT_NE(casos.back().second, base);
        EXPECT_TRUE(Xmlsec1Aceita(casos.back().second, PastaTemporariaTeste(), Pilha::ElementoId));
    }
    const Resumir<Pilha> escrito = [](const typename Pilha::Modelo& M) {
        typename Pilha::Modelo modelo = M;
        return Escrever<Pilha>(modelo, TTimeZoneConf());
    };
    for (const Via& via : Vias<Pilha>(escrito)) {
        SCOPED_TRACE(via.nome);
        const std::string esperado = via.ler(base);
        ASSERT_NE(esperado.find("SEGUNDA LINHA"), std::string::npos) << esperado;
        for (const auto& [nome, xml] : casos) {
            SCOPED_TRACE(nome);
            EXPECT_EQ(via.ler(xml), esperado);
        }
    }
}

// The character reference of Tamanho characters, from its "&" to its ";", that stands for Codigo: its digits
// (hexadecimal with Hexa) after as many leading zeros as it takes.
std::string ReferenciaDe(unsigned long Codigo, bool Hexa, size_t Tamanho) {
    std::ostringstream digitos;
    if (Hexa) digitos << std::hex << std::uppercase;
    digitos << Codigo;
    const std::string inicio = Hexa ? "&#x" : "&#";
    return inicio + std::string(Tamanho - inicio.size() - digitos.str().size() - 1, '0') + digitos.str() + ";";
}

// The text with the character just after the first Marca written as the reference Referencia gives for it.
std::string ComReferenciaApos(const std::string& Xml, const std::string& Marca,
                              const std::function<std::string(unsigned long)>& Referencia) {
    const size_t p = Xml.find(Marca);
    if (p == std::string::npos) throw std::logic_error("marca ausente: " + Marca);
    const size_t c = p + Marca.size();
    return Xml.substr(0, c) + Referencia(static_cast<unsigned char>(Xml[c])) + Xml.substr(c + 1);
}

// XML allows any number of leading zeros in a character reference, and the canonical form writes the character, so
// the signature stays valid: the first digit of the total, of the key (in the document's Id and in the protocol), of
// the protocol's number, the environment code and the issuer's first letter, each written as a decimal or a
// hexadecimal reference of 11 to 60 characters, read on every way in as the text written plainly. A reference
// with zeros whose code is above U+10FFFF or a character XML forbids is ill-formed: xmlsec1 and every load refuse
// it, as they refuse it written without zeros.
TYPED_TEST(ProcessadosDeFora, ReferencesWithLeadingZerosReadAsTheirCharacters) {
    using Pilha = TypeParam;
    const std::string autorizado = Autorizado<Pilha>();
    typename Pilha::Modelo plano;
    Ler<Pilha>(plano, autorizado);
    const std::string id = Pilha::Id(plano);
    const std::string marcas[] = {std::string("<") + Carga<Pilha>::Total + ">",
                                  "Id=\"" + id.substr(0, id.find_first_of("0123456789")),
                                  std::string("<") + Pilha::TagChave + ">",
                                  "<nProt>",
                                  "<tpAmb>",
                                  "<xNome>"};
    const auto grafado = [&](const std::function<std::string(unsigned long)>& Referencia) {
        std::string xml = autorizado;
        for (const std::string& marca : marcas) xml = ComReferenciaApos(xml, marca, Referencia);
        return xml;
    };
    const Resumir<Pilha> identidade = [](const typename Pilha::Modelo& M) { return Carga<Pilha>::Identidade(M); };
    std::vector<std::pair<std::string, std::string>> casos;
    for (const bool hexa : {false, true})
        for (const size_t tamanho : {11, 12, 13, 14, 15, 20, 33, 60}) {
            casos.emplace_back((hexa ? "hexadecimal of " : "decimal of ") + std::to_string(tamanho),
                               grafado([=](unsigned long c) { return ReferenciaDe(c, hexa, tamanho); }));
            SCOPED_TRACE(casos.back().first);
            ASSERT_NE(casos.back().second.find(ReferenciaDe('2', hexa, tamanho)), std::string::npos);
            EXPECT_TRUE(Xmlsec1Aceita(casos.back().second, PastaTemporariaTeste(), Pilha::ElementoId));
        }
    for (const Via& via : Vias<Pilha>(identidade)) {
        SCOPED_TRACE(via.nome);
        const std::string esperado = via.ler(autorizado);
        ASSERT_EQ(esperado, Carga<Pilha>::Identidade(plano));
        ASSERT_EQ(esperado.find("total=0.00"), std::string::npos) << esperado;
        ASSERT_NE(esperado.find("tpAmb=2"), std::string::npos) << esperado;
        for (const auto& [nome, xml] : casos) {
            SCOPED_TRACE(nome);
            EXPECT_EQ(via.ler(xml), esperado);
        }
    }

    // Each ill-formed reference with its zeros, and written without them.
    const std::pair<const char*, const char*> malFormadas[] = {
        {"&#x00000000110000;", "&#x110000;"},  // above U+10FFFF
        {"&#00000000000001;", "&#1;"},         // a control character
        {"&#x0000000000FFFE;", "&#xFFFE;"},    // a code XML excludes
    };
    const std::string total = std::string("<") + Carga<Pilha>::Total + ">";
    for (const auto& [comZeros, semZeros] : malFormadas) {
        SCOPED_TRACE(comZeros);
        const std::string xml = ComReferenciaApos(autorizado, total, [&](auto) { return comZeros; });
        const std::string semZerosXml = ComReferenciaApos(autorizado, total, [&](auto) { return semZeros; });
        EXPECT_FALSE(Xmlsec1Aceita(xml, PastaTemporariaTeste(), Pilha::ElementoId));
        for (const Via& via : Cargas<Pilha>(identidade)) {
            SCOPED_TRACE(via.nome);
            // The parser's reason may be worded otherwise for the two spellings.
            const std::string recusa = MensagemDe<EROZuException>([&] { via.ler(semZerosXml); });
            const std::string inicio = recusa.substr(0, recusa.find("XML mal formado (linha 1): xmlParseCharRef: "));
            ASSERT_LT(inicio.size(), recusa.size()) << recusa;
            const std::string mensagem = MensagemDe<EROZuException>([&] { via.ler(xml); });
            EXPECT_TRUE(mensagem.starts_with(inicio + "XML mal formado (linha 1): ")) << mensagem;
            EXPECT_NE(mensagem.find("CharRef: "), std::string::npos) << mensagem;
        }
    }
}

// The signed NF-e of three items, each description of two lines.
std::string NFeDeTresItens() {
    const std::string original = PilhaNFe::Original(), fim = "</det>";
    const size_t inicio = original.find("<det nItem=\"1\">");
    const size_t depois = original.find(fim, inicio) + fim.size();
    std::string itens;
    for (const std::string n : {"1", "2", "3"})
        itens += Inserir(StringReplace(original.substr(inicio, depois - inicio), "nItem=\"1\"", "nItem=\"" + n + "\""),
                         "</xProd>", "|LINHA " + n);
    return ComLinhas<PilhaNFe>(original.substr(0, inicio) + itens + original.substr(depois));
}

// XML reads a CR LF between an item's name and its number as a blank, and a CR LF or a lone CR in a text as LF (the
// signature stays valid): every item is read, with its description as signed, on every way in.
TEST(ProcessadosDeForaNFe, ItemsReadWhateverLineEndsTheirTagsAndTextsHold) {
    const std::string autorizado = Autorizado<PilhaNFe>(NFeDeTresItens());
    const Resumir<PilhaNFe> itens = [](const nfe::TNFe& M) {
        std::string r = "itens=" + std::to_string(M.Det.Count());
        for (const auto& item : M.Det) r += " [" + std::to_string(item.Prod.nItem) + " " + item.Prod.xProd + "]";
        return r;
    };
    std::string esperado = "itens=3";
    for (const std::string n : {"1", "2", "3"})
        esperado += " [" + n + " Peça de reposição para caminhão\nLINHA " + n + "]";
    const std::string numeros = StringReplace(autorizado, "<det nItem=", "<det\r\nnItem=");
    const struct {
        const char* nome;
        std::string xml;
    } casos[] = {
        {"a CR LF before each item's number", numeros},
        {"CR LF line ends in the items' texts", StringReplace(autorizado, "\nLINHA", "\r\nLINHA")},
        {"a lone CR in the items' texts", StringReplace(autorizado, "\nLINHA", "\rLINHA")},
        {"all of them", StringReplace(numeros, "\nLINHA", "\r\nLINHA")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(c.xml, autorizado);
        EXPECT_TRUE(Xmlsec1Aceita(c.xml, PastaTemporariaTeste(), PilhaNFe::ElementoId));
    }
    for (const Via& via : Vias<PilhaNFe>(itens)) {
        SCOPED_TRACE(via.nome);
        EXPECT_EQ(via.ler(autorizado), esperado);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(via.ler(c.xml), esperado);
        }
    }
}

// The processed text with its document signed again where it stands by the test certificate, whatever is declared
// around it and put inside it, and its protocol carrying the new digest.
template <class Pilha>
std::string AssinadoNoLugar(const std::string& Xml) {
    const std::string assinado = Assinar<Pilha>(Xml);
    return StringReplace(assinado, DigValDoAssinado(Xml), DigValDoAssinado(assinado));
}

// Canonical XML 1.0, which the signatures' transforms name, carries every namespace declared around the signed group
// into it and keeps the processing instructions inside it. Put there after the signing, either changes what was
// signed: xmlsec1 refuses the file, and so does every load. Signed with them in place (a declaration made again
// inside, as the canonical form drops it, included), the file is taken as xmlsec1 takes it. The same holds for a
// document element that declares no namespace and is in the one its processed file's root declares.
TYPED_TEST(ProcessadosDeFora, NamespacesAroundAndInstructionsInsideGetXmlsec1sVerdict) {
    using Pilha = TypeParam;
    const std::string autorizado = Autorizado<Pilha>();
    const auto naRaiz = [&](const std::string& Declaracao) {
        return Inserir(autorizado, std::string("<") + Pilha::RaizProcessada, " " + Declaracao, true);
    };
    const std::string prefixo = "xmlns:p=\"urn:x\"", xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const std::string instrucao = Inserir(autorizado, "<emit>", "<?talvi conferido?>", true);
    const std::string assinadoComPrefixo = AssinadoNoLugar<Pilha>(naRaiz(prefixo));
    // The processed file's root with another default namespace: the document element declares its own.
    const std::string padrao = "xmlns=\"" + TextoEntreMarcas(autorizado, "xmlns=\"", "\"") + "\"";
    const auto ComPadraoNaRaiz = [&](const std::string& Namespace) {
        return Trocado(autorizado, {{padrao, "xmlns=\"" + Namespace + "\""}});
    };
    // The document element in the namespace it inherits from the processed file's root.
    const auto SemDeclaracaoPropria = [](const std::string& Xml) {
        const std::string raiz = std::string("<") + Pilha::Raiz;
        return Trocado(Xml, {{raiz + " xmlns=\"" + TextoEntreMarcas(Xml, raiz + " xmlns=\"", "\"") + "\"", raiz}});
    };
    // What a refusal ends with: the digest's failure, or nothing for a signature whose value does not match.
    const std::string digest =
        std::string("DigestValue não confere. Conteúdo de \"") + Pilha::Grupo + "\" foi alterado";
    const std::string valor = "\r\n";
    const struct {
        const char* nome;
        std::string xml;
        std::optional<std::string> recusa;
    } casos[] = {
        {"a prefix declared on the processed file's root after the signing", naRaiz(prefixo), digest},
        {"xsi declared on the processed file's root after the signing", naRaiz(xsi), digest},
        {"an instruction put inside the signed group after the signing", instrucao, digest},
        {"an instruction put inside the signed information after the signing",
         Inserir(autorizado, "<SignedInfo>", "<?talvi conferido?>", true), valor},
        {"a prefix declared on the processed file's root before the signing", assinadoComPrefixo, std::nullopt},
        {"xsi declared on the processed file's root before the signing", AssinadoNoLugar<Pilha>(naRaiz(xsi)),
         std::nullopt},
        {"the prefix declared again inside", Inserir(assinadoComPrefixo, "<emit", " " + prefixo, true), std::nullopt},
        {"an instruction inside the signed group before the signing", AssinadoNoLugar<Pilha>(instrucao), std::nullopt},
        {"the processed file's root in another namespace", ComPadraoNaRaiz("urn:x"), std::nullopt},
        {"the processed file's root in none", ComPadraoNaRaiz(""), std::nullopt},
        {"a prefix declared on the root after the signing, the document declaring no namespace of its own",
         SemDeclaracaoPropria(naRaiz(prefixo)), digest},
        {"a prefix declared on the root before the signing, the document declaring no namespace of its own",
         AssinadoNoLugar<Pilha>(SemDeclaracaoPropria(naRaiz(prefixo))), std::nullopt},
    };
    const std::string inicio = Carga<Pilha>::Pilhas::FalhaDeAssinatura;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Xmlsec1Aceita(c.xml, PastaTemporariaTeste(), Pilha::ElementoId), !c.recusa);
        const std::string lido = Vias<Pilha>()[0].ler(c.xml);
        ASSERT_NE(lido.find("digVal=" + TextoEntreMarcas(c.xml, "<digVal>", "</digVal>")), std::string::npos) << lido;
        for (const Via& via : Cargas<Pilha>()) {
            SCOPED_TRACE(via.nome);
            std::string carregado;
            const std::string mensagem = MensagemDe<EROZuException>([&] { carregado = via.ler(c.xml); });
            if (!c.recusa) {
                EXPECT_EQ(carregado, lido) << mensagem;
                continue;
            }
            EXPECT_TRUE(mensagem.starts_with(inicio) && mensagem.ends_with(*c.recusa)) << mensagem;
        }
    }
}

}  // namespace

}  // namespace processados_de_fora_test
