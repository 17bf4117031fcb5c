#include "fiscal/dfe/XmlExterno.h"

#include <climits>
#include <utility>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include "fiscal/dfe/XmlExterno_libxml2.h"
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

    const void* noDeTexto = nullptr;  // the text node growing now (the tree's node, or a mark without a tree)
    size_t tamanhoDoTexto = 0;
    bool textoGrandeDemais = false;
    bool declaracaoDeTipo = false;
};

Leitura& EstadoDa(void* Contexto) {
    return *static_cast<Leitura*>(static_cast<xmlParserCtxt*>(Contexto)->_private);
}

void GuardarPrimeiroErro(void* Contexto, xmlErrorPtr Erro) {
    auto* contexto = static_cast<xmlParserCtxt*>(Contexto);
    if (!contexto || !contexto->_private || !Erro || Erro->level < XML_ERR_ERROR) return;
    Leitura& l = EstadoDa(Contexto);
    if (l.erroRegistrado) return;
    l.erroRegistrado = true;
    l.mensagem = Erro->message ? Trim(Erro->message) : "";
    l.linha = Erro->line;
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

void InicioSemArvore(void* Contexto, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                     const xmlChar**) {
    EstadoDa(Contexto).noDeTexto = nullptr;
}

void FimSemArvore(void* Contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
    EstadoDa(Contexto).noDeTexto = nullptr;
}

void DeclaracaoDeTipo(void* Contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
    EstadoDa(Contexto).declaracaoDeTipo = true;
    xmlStopParser(static_cast<xmlParserCtxt*>(Contexto));
}

// A parser context with the state attached and the library's reports kept; null when the library cannot make one.
ContextoLeituraPtr NovoContexto(Leitura& Estado) {
    IniciarLibXml2();
    ContextoLeituraPtr contexto(xmlNewParserCtxt());
    if (!contexto) return nullptr;
    contexto->_private = &Estado;
    contexto->sax->serror = GuardarPrimeiroErro;
    return contexto;
}

DocPtr Ler(xmlParserCtxt* Contexto, std::string_view XML, const char* Codificacao) {
    return DocPtr(xmlCtxtReadMemory(Contexto, XML.data(), static_cast<int>(XML.size()), nullptr, Codificacao,
                                    OpcoesLeituraSegura));
}

thread_local std::vector<std::string>* ArquivosAbertos = nullptr;

xmlParserInputPtr CarregarSemRede(const char* URL, const char* ID, xmlParserCtxtPtr Contexto) {
    if (ArquivosAbertos && URL) ArquivosAbertos->emplace_back(URL);
    return xmlNoNetExternalEntityLoader(URL, ID, Contexto);
}

}  // namespace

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

DocPtr LerXmlSeguro(std::string_view XML, const char* Codificacao) {
    if (XML.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    Leitura estado;
    ContextoLeituraPtr contexto = NovoContexto(estado);
    if (!contexto) return nullptr;
    contexto->sax->characters = CaracteresNaArvore;
    contexto->sax->ignorableWhitespace = CaracteresNaArvore;
    contexto->sax->cdataBlock = CdataNaArvore;
    DocPtr documento = Ler(contexto.get(), XML, Codificacao);
    // A read stopped at an oversized text may still hand back the tree built so far.
    return estado.textoGrandeDemais ? nullptr : std::move(documento);
}

void VerificarXMLExterno(const std::string& XML, const std::string& Origem, size_t Limite) {
    // Refused before parsing, so that no declaration in the text is ever looked at by the parser.
    if (XML.find("<!DOCTYPE") != std::string::npos)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
    if (XML.size() > Limite || XML.size() > static_cast<size_t>(INT_MAX))
        throw EROZuException(Origem + ": XML grande demais (" + std::to_string(XML.size()) + " bytes; o limite é " +
                             std::to_string(Limite) + ")");

    Leitura estado;
    ContextoLeituraPtr contexto = NovoContexto(estado);
    if (!contexto) throw EROZuException(Origem + ": falha ao criar o leitor de XML (libxml2)");
    // Well-formedness needs no tree: the elements and texts are only counted, so memory stays with the text's
    // size however many elements it holds.
    xmlSAXHandler& sax = *contexto->sax;
    sax.startDocument = nullptr;
    sax.endDocument = nullptr;
    sax.startElementNs = InicioSemArvore;
    sax.endElementNs = FimSemArvore;
    sax.characters = CaracteresSemArvore;
    sax.ignorableWhitespace = CaracteresSemArvore;
    sax.cdataBlock = CdataSemArvore;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
    sax.reference = nullptr;
    sax.internalSubset = DeclaracaoDeTipo;
    sax.externalSubset = DeclaracaoDeTipo;
    const DocPtr nenhum = Ler(contexto.get(), XML, nullptr);

    if (estado.declaracaoDeTipo)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
    if (estado.textoGrandeDemais)
        throw EROZuException(Origem + ": texto de um elemento passa de " + std::to_string(XML_MAX_TEXT_LENGTH) +
                             " caracteres");
    if (!contexto->wellFormed) {
        const std::string motivo = estado.mensagem.empty() ? "XML ilegível" : estado.mensagem;
        throw EROZuException(Origem + ": XML mal formado (linha " + std::to_string(estado.linha) + "): " + motivo);
    }
}
