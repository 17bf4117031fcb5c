#include "fiscal/dfe/XmlExterno.h"

#include <climits>
#include <mutex>
#include <utility>

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include "fiscal/dfe/XmlExterno_libxml2.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// What one read of outside XML keeps besides the library's own state; the parser context carries it in
// _private. libxml2 caps a text node at XML_MAX_TEXT_LENGTH only when it grows by pieces: text read from memory
// in one run is taken whole, whatever its size. Counting each node's text here holds every read to the cap.
struct Leitura {
    // The first error names the fault; libxml2 keeps only the last one, which is often a consequence of it
    // ("Premature end of data" after a mismatched tag).
    bool erroRegistrado = false;
    std::string mensagem;
    int linha = 0;
    bool fundoDemais = false;  // the first error is the library's limit on nesting depth

    const void* noDeTexto = nullptr;  // the text node growing now (the tree's node, or a mark without a tree)
    size_t tamanhoDoTexto = 0;
    bool textoGrandeDemais = false;
    bool declaracaoDeTipo = false;
    std::string prefixado;  // the first element of a layout written with a prefix, as written ("p:infCte")
};

Leitura& EstadoDa(void* Contexto) { return *static_cast<Leitura*>(static_cast<xmlParserCtxt*>(Contexto)->_private); }

void GuardarPrimeiroErro(void* Contexto, xmlErrorPtr Erro) {
    auto* contexto = static_cast<xmlParserCtxt*>(Contexto);
    if (!contexto || !contexto->_private || !Erro || Erro->level < XML_ERR_ERROR) return;
    Leitura& l = EstadoDa(Contexto);
    if (l.erroRegistrado) return;
    l.erroRegistrado = true;
    l.mensagem = Erro->message ? Trim(Erro->message) : "";
    l.linha = Erro->line;
    l.fundoDemais = Erro->code == XML_ERR_INTERNAL_ERROR && l.mensagem.starts_with("Excessive depth");
}

// Adds Tamanho characters to the node No; false (and the parse stopped) when the node would pass the cap.
bool CabeNoTexto(void* Contexto, const void* No, int Tamanho) {
    Leitura& l = EstadoDa(Contexto);
    const size_t atual = No && No == l.noDeTexto ? l.tamanhoDoTexto : 0;
    if (atual + static_cast<size_t>(Tamanho) > XML_MAX_TEXT_LENGTH) {
        l.textoGrandeDemais = true;
        xmlStopParser(static_cast<xmlParserCtxt*>(Contexto));
        return false;
    }
    l.noDeTexto = No;
    l.tamanhoDoTexto = atual + static_cast<size_t>(Tamanho);
    return true;
}

// The text node the library will put these characters into: the last child when it is one of that kind.
const void* NoQueRecebe(void* Contexto, xmlElementType Tipo) {
    const xmlNode* pai = static_cast<xmlParserCtxt*>(Contexto)->node;
    const xmlNode* ultimo = pai ? pai->last : nullptr;
    return ultimo && ultimo->type == Tipo ? ultimo : nullptr;
}

// Tree building with the count in front.
void CaracteresNaArvore(void* Contexto, const xmlChar* Texto, int Tamanho) {
    if (!CabeNoTexto(Contexto, NoQueRecebe(Contexto, XML_TEXT_NODE), Tamanho)) return;
    xmlSAX2Characters(Contexto, Texto, Tamanho);
    EstadoDa(Contexto).noDeTexto = NoQueRecebe(Contexto, XML_TEXT_NODE);
}

void CdataNaArvore(void* Contexto, const xmlChar* Texto, int Tamanho) {
    if (!CabeNoTexto(Contexto, nullptr, Tamanho)) return;
    xmlSAX2CDataBlock(Contexto, Texto, Tamanho);
}

// Without a tree: consecutive pieces of text are one node; anything else in between ends it.
void CaracteresSemArvore(void* Contexto, const xmlChar*, int Tamanho) {
    CabeNoTexto(Contexto, EstadoDa(Contexto).noDeTexto ? EstadoDa(Contexto).noDeTexto : Contexto, Tamanho);
}

void CdataSemArvore(void* Contexto, const xmlChar*, int Tamanho) {
    if (CabeNoTexto(Contexto, nullptr, Tamanho)) EstadoDa(Contexto).noDeTexto = nullptr;
}

// The readers find the layouts' elements by their plain names: one written with a prefix would be read as absent.
// A prefix that names no namespace may stand for a layout's too. The signature's elements have a namespace of their
// own and may carry one.
void InicioSemArvore(void* Contexto, const xmlChar* Nome, const xmlChar* Prefixo, const xmlChar* URI, int,
                     const xmlChar**, int, int, const xmlChar**) {
    Leitura& l = EstadoDa(Contexto);
    l.noDeTexto = nullptr;
    if (!Prefixo || (URI && !NamespaceDeLeiaute(URI))) return;
    l.prefixado = std::string(reinterpret_cast<const char*>(Prefixo)) + ":" + reinterpret_cast<const char*>(Nome);
    xmlStopParser(static_cast<xmlParserCtxt*>(Contexto));
}

void FimSemArvore(void* Contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
    EstadoDa(Contexto).noDeTexto = nullptr;
}

void DeclaracaoDeTipo(void* Contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
    EstadoDa(Contexto).declaracaoDeTipo = true;
    xmlStopParser(static_cast<xmlParserCtxt*>(Contexto));
}

constexpr size_t UsoMaximoDoDicionario = 1 << 20;

// Each thread keeps one parser context per kind of read and reuses it (xmlCtxtReadMemory resets it first):
// making a context creates a dictionary and seeds its hash under the library's global locks, which alone kept
// parallel reads from scaling. Trees are built without the context's dictionary (XML_PARSE_NODICT) so that no
// document holds a reference to it, which is counted under the same locks. Prepara sets the handlers of a new
// context; null when the library cannot make one.
xmlParserCtxt* ContextoDaThread(ContextoLeituraPtr& Guardado, void (*Prepara)(xmlSAXHandler&)) {
    // The dictionary keeps every name the context has seen: outside texts with ever new names would make it grow
    // without end. A fresh context starts over past a megabyte.
    if (Guardado && xmlDictGetUsage(Guardado->dict) > UsoMaximoDoDicionario) Guardado.reset();
    if (!Guardado) {
        IniciarLibXml2();
        Guardado.reset(xmlNewParserCtxt());
        if (!Guardado) return nullptr;
        Guardado->sax->serror = GuardarPrimeiroErro;
        Prepara(*Guardado->sax);
    }
    return Guardado.get();
}

// Reads the text with Estado attached to the context for the duration of the read only.
DocPtr Ler(xmlParserCtxt* Contexto, Leitura& Estado, std::string_view XML, const char* Codificacao) {
    struct Anexo {
        xmlParserCtxt* contexto;
        ~Anexo() { contexto->_private = nullptr; }
    } anexo{Contexto};
    Contexto->_private = &Estado;
    return DocPtr(xmlCtxtReadMemory(Contexto, XML.data(), static_cast<int>(XML.size()), nullptr, Codificacao,
                                    OpcoesLeituraSegura | XML_PARSE_NODICT));
}

void HandlersDaArvore(xmlSAXHandler& Sax) {
    Sax.internalSubset = DeclaracaoDeTipo;
    Sax.externalSubset = DeclaracaoDeTipo;
    Sax.characters = CaracteresNaArvore;
    Sax.ignorableWhitespace = CaracteresNaArvore;
    Sax.cdataBlock = CdataNaArvore;
}

// Well-formedness needs no tree: the elements and texts are only counted, so memory stays with the text's size
// however many elements it holds.
void HandlersSemArvore(xmlSAXHandler& Sax) {
    Sax.startDocument = nullptr;
    Sax.endDocument = nullptr;
    Sax.startElementNs = InicioSemArvore;
    Sax.endElementNs = FimSemArvore;
    Sax.characters = CaracteresSemArvore;
    Sax.ignorableWhitespace = CaracteresSemArvore;
    Sax.cdataBlock = CdataSemArvore;
    Sax.comment = nullptr;
    Sax.processingInstruction = nullptr;
    Sax.reference = nullptr;
    Sax.internalSubset = DeclaracaoDeTipo;
    Sax.externalSubset = DeclaracaoDeTipo;
}

thread_local ContextoLeituraPtr ContextoArvore;
thread_local ContextoLeituraPtr ContextoSemArvore;

// Reads the text with this thread's context of the kind (Prepara sets a new one's handlers) under the rules of
// outside XML; EROZuException "<Origem>: <reason>" for a text the rules refuse. For one that is no well-formed XML,
// the refusal goes into MalFormado instead when it is given. The document built, when the handlers build one.
DocPtr LerSobAsRegras(ContextoLeituraPtr& Guardado, void (*Prepara)(xmlSAXHandler&), std::string_view XML,
                      const std::string& Origem, size_t Limite, const char* Codificacao,
                      std::string* MalFormado = nullptr) {
    const auto recusar = [&](const std::string& Motivo) { return EROZuException(Origem + ": " + Motivo); };
    const std::string declaracao = "declaração de tipo de documento (DTD) não é aceita";
    // Refused before parsing, so that no declaration in the text is ever looked at by the parser.
    if (XML.find("<!DOCTYPE") != std::string_view::npos) throw recusar(declaracao);
    if (XML.size() > Limite || XML.size() > static_cast<size_t>(INT_MAX))
        throw recusar("XML grande demais (" + std::to_string(XML.size()) + " bytes; o limite é " +
                      std::to_string(Limite) + ")");
    // The parser compares each attribute of a start tag with every one before it, and each new name with those in a
    // chain of its dictionary that grows with their number: a tag of thousands of attributes, or a text of hundreds
    // of thousands of names, would hold the read for minutes. No layout comes near either limit.
    if (const auto demais = MarcacaoDemais(XML, MaximoDeAtributos, MaximoDeNomes)) {
        if (demais->Atributos > 0)
            throw recusar("o elemento " + demais->Nome + " traz " + std::to_string(demais->Atributos) +
                          " atributos numa só marca, e o limite é " + std::to_string(MaximoDeAtributos));
        throw recusar("o texto usa mais de " + std::to_string(MaximoDeNomes) +
                      " nomes diferentes de elementos, atributos e namespaces (o primeiro além do limite é " +
                      demais->Nome + ")");
    }

    xmlParserCtxt* contexto = ContextoDaThread(Guardado, Prepara);
    if (!contexto) throw recusar("falha ao criar o leitor de XML (libxml2)");
    // The context is kept for the next read, but not the copy of this text it holds.
    struct Liberar {
        xmlParserCtxt* contexto;
        ~Liberar() { xmlCtxtReset(contexto); }
    } liberar{contexto};
    Leitura estado;
    DocPtr documento = Ler(contexto, estado, XML, Codificacao);

    if (estado.declaracaoDeTipo) throw recusar(declaracao);
    if (!estado.prefixado.empty())
        throw recusar("o elemento " + estado.prefixado +
                      " está escrito com prefixo de namespace, e os leiautes exigem os elementos sem prefixo");
    if (estado.textoGrandeDemais)
        throw recusar("texto de um elemento passa de " + std::to_string(XML_MAX_TEXT_LENGTH) + " caracteres");
    if (estado.fundoDemais)
        throw recusar("elementos aninhados em mais de " + std::to_string(xmlParserMaxDepth) + " níveis (linha " +
                      std::to_string(estado.linha) + ")");
    if (!contexto->wellFormed) {
        const EROZuException recusa = recusar("XML mal formado (linha " + std::to_string(estado.linha) +
                                              "): " + (estado.mensagem.empty() ? "XML ilegível" : estado.mensagem));
        if (!MalFormado) throw recusa;
        *MalFormado = recusa.what();
    }
    return documento;
}

thread_local std::vector<std::string>* ArquivosAbertos = nullptr;

xmlParserInputPtr CarregarSemRede(const char* URL, const char* ID, xmlParserCtxtPtr Contexto) {
    if (ArquivosAbertos && URL) ArquivosAbertos->emplace_back(URL);
    return xmlNoNetExternalEntityLoader(URL, ID, Contexto);
}

}  // namespace

// The web services' wrappers live further down ("http://www.portalfiscal.inf.br/cte/wsdl/...") and are no layout.
bool NamespaceDeLeiaute(const xmlChar* URI) {
    constexpr std::string_view portal = "http://www.portalfiscal.inf.br/";
    const std::string_view uri = URI ? reinterpret_cast<const char*>(URI) : "";
    return uri.size() > portal.size() && uri.starts_with(portal) && uri.find('/', portal.size()) == uri.npos;
}

// A text in UTF-16 shows it by its byte-order mark, by a zero byte beside its first character, or, when a file was
// turned into UTF-8 on loading, by the encoding its declaration still names.
void RecusarUTF16(std::string_view XML, const std::string& Origem) {
    bool utf16 = XML.starts_with("\xFF\xFE") || XML.starts_with("\xFE\xFF") ||
                 (XML.size() >= 2 && (XML[0] == '\0' || XML[1] == '\0'));
    if (XML.starts_with("\xEF\xBB\xBF")) XML.remove_prefix(3);
    if (!utf16 && XML.starts_with("<?xml")) {
        const std::string declaracao = LowerCase(std::string(XML.substr(0, XML.find("?>"))));
        const size_t codificacao = declaracao.find("encoding");
        utf16 = codificacao != std::string::npos && declaracao.find("utf-16", codificacao) != std::string::npos;
    }
    if (utf16) throw EROZuException(Origem + ": o documento está em UTF-16, e os leiautes exigem UTF-8");
}

void RecusarSeGrandeDemais(size_t Tamanho, const std::string& Origem) {
    if (Tamanho > TamanhoMaximoXMLExterno)
        throw EROZuException(Origem + ": arquivo grande demais (" + std::to_string(Tamanho) + " bytes; o limite é " +
                             std::to_string(TamanhoMaximoXMLExterno) + ")");
}

std::string LerArquivoXMLExterno(const std::string& Arquivo) {
    TArquivoLimitado arquivo = LerArquivoLimitado(Arquivo, TamanhoMaximoXMLExterno);
    if (arquivo.Leitura == TLeituraLimitada::NaoEhArquivoComum)
        throw EROZuException(Arquivo + ": não é um arquivo comum, e um documento XML só é lido de um arquivo");
    if (arquivo.Leitura == TLeituraLimitada::GrandeDemais) RecusarSeGrandeDemais(arquivo.Tamanho, Arquivo);
    std::string bytes = std::move(arquivo.Bytes);
    RecusarUTF16(bytes, Arquivo);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    return bytes;
}

TArquivosAbertosXml::TArquivosAbertosXml(std::vector<std::string>& Arquivos) : anterior_(ArquivosAbertos) {
    ArquivosAbertos = &Arquivos;
}

TArquivosAbertosXml::~TArquivosAbertosXml() { ArquivosAbertos = anterior_; }

void LiberarTextoXml(xmlChar* Texto) { xmlFree(Texto); }

void IniciarLibXml2() {
    static std::once_flag iniciado;
    std::call_once(iniciado, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(CarregarSemRede);
    });
}

DocPtr LerXmlSeguro(std::string_view XML, const std::string& Origem, size_t Limite, const char* Codificacao) {
    return LerSobAsRegras(ContextoArvore, HandlersDaArvore, XML, Origem, Limite, Codificacao);
}

void VerificarXMLExterno(const std::string& XML, const std::string& Origem, size_t Limite) {
    RecusarUTF16(XML, Origem);
    LerSobAsRegras(ContextoSemArvore, HandlersSemArvore, XML, Origem, Limite, nullptr);
}

std::string RecusaDeMalFormado(const std::string& XML, const std::string& Origem, size_t Limite) {
    RecusarUTF16(XML, Origem);
    std::string recusa;
    LerSobAsRegras(ContextoSemArvore, HandlersSemArvore, XML, Origem, Limite, nullptr, &recusa);
    return recusa;
}

void VerificarTextoExterno(const std::string& XML, const std::string& Origem, size_t Limite) {
    RecusaDeMalFormado(XML, Origem, Limite);
}

std::string ConteudoXMLExterno(const std::string& XML, const std::string& Origem, size_t Limite) {
    VerificarTextoExterno(XML, Origem, Limite);
    return RetirarComentariosXML(XML);
}
