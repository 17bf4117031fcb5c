#include "fiscal/dfe/ROZuDFeSSLXmlSignLibXml2.h"

#include <cstring>
#include <memory>
#include <mutex>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include "fiscal/dfe/EsquemasLibXml2.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/dfe/XmlExterno_libxml2.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* NamespaceDSigSelecao = "http://www.w3.org/2000/09/xmldsig#";

constexpr const char* ErroInterpretar = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";
constexpr const char* ErroRaiz = "Erro: Falha ao localizar o nó Raiz";
constexpr const char* ErroNoAssinatura = "Erro: Falha ao localizar o nó de Assinatura";
constexpr const char* ErroC14N = "Erro ao aplicar transformação C14N";

const char* Texto(const xmlChar* c) { return reinterpret_cast<const char*>(c); }
const xmlChar* Xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The library reports through the last-error record; nothing is written to the standard error.
void Silencioso(void*, xmlError*) {}

// Every text is outside input, read by the safe-parsing unit's rules (no document type declaration, bounded
// size, text nodes and nesting); a text they refuse raises their reason, named after the operation.
DocPtr Interpretar(const std::string& XML, const char* Operacao) {
    try {
        return LerXmlSeguro(XML, Operacao, TDFeSSLXmlSignLibXml2::TamanhoMaximoXML, "UTF-8");
    } catch (const EROZuException& e) {
        throw VIVOvOVaRuruvizir(e.what());
    }
}

// The validation context of this thread for the schema, kept while the thread validates against it: making one
// creates a dictionary under the library's global locks, which kept parallel validations from scaling. The
// context holds the schema alive; another schema (or a recompiled one) gets a new context.
xmlSchemaValidCtxt* ContextoDeValidacao(const std::shared_ptr<xmlSchema>& Schema) {
    struct Guardado {
        std::shared_ptr<xmlSchema> schema;
        ContextoValidacaoPtr contexto;
    };
    thread_local Guardado guardado;
    if (guardado.schema != Schema || !guardado.contexto) {
        guardado.contexto.reset();
        guardado.schema = Schema;
        guardado.contexto.reset(xmlSchemaNewValidCtxt(Schema.get()));
        if (guardado.contexto) xmlSchemaSetValidStructuredErrors(guardado.contexto.get(), Silencioso, nullptr);
    }
    return guardado.contexto.get();
}

std::string SemPrefixo(const std::string& Nome) {
    const size_t doisPontos = Nome.find(':');
    return doisPontos == std::string::npos ? Nome : Nome.substr(doisPontos + 1);
}

bool Combina(const xmlNode* No, const std::string& Nome, const std::string& Namespace) {
    if (!No || No->type != XML_ELEMENT_NODE || Nome != Texto(No->name)) return false;
    return Namespace.empty() || (No->ns && No->ns->href && Namespace == Texto(No->ns->href));
}

// The start node when the name is empty or it matches; else the first matching element below it, in document
// order.
xmlNode* Encontrar(xmlNode* Inicio, const std::string& Nome, const std::string& Namespace = "") {
    if (!Inicio) return nullptr;
    if (Trim(Nome).empty() || Combina(Inicio, Nome, Namespace)) return Inicio;
    for (xmlNode* filho = Inicio->children; filho; filho = filho->next)
        if (filho->type == XML_ELEMENT_NODE)
            if (xmlNode* achado = Encontrar(filho, Nome, Namespace)) return achado;
    return nullptr;
}

std::string Conteudo(xmlNode* No) {
    if (!No) return "";
    XmlCharPtr c(xmlNodeGetContent(No));
    return c ? Trim(Texto(c.get())) : "";
}

bool Dentro(const xmlNode* No, const xmlNode* Ancestral) {
    for (; No; No = No->parent)
        if (No == Ancestral) return true;
    return false;
}

// The nodes a canonical form covers: the subtree of Topo (the whole document when null) without the subtree of
// Excluido (the signature, as the enveloped-signature transform asks).
struct Selecao {
    const xmlNode* Topo;
    const xmlNode* Excluido;
};

int Visivel(void* Dados, xmlNode* No, xmlNode* Pai) {
    const auto* selecao = static_cast<const Selecao*>(Dados);
    // Namespace and attribute nodes belong to the element that carries them.
    const xmlNode* no = (!No || No->type == XML_NAMESPACE_DECL || No->type == XML_ATTRIBUTE_NODE) ? Pai : No;
    if (selecao->Topo && !Dentro(no, selecao->Topo)) return 0;
    return selecao->Excluido && Dentro(no, selecao->Excluido) ? 0 : 1;
}

// Canonical XML 1.0 without comments of the element No (the whole document when null or the root), as a
// document subset: the element carries the namespaces it inherits, so that a signed group under the document's
// default namespace declares it.
std::string FormaCanonica(xmlDoc* Doc, xmlNode* No, const xmlNode* Excluido = nullptr) {
    xmlNode* raiz = xmlDocGetRootElement(Doc);
    if (No && !raiz) throw VIVOvOVaRuruvizir(ErroRaiz);
    const Selecao selecao{No == raiz ? nullptr : No, Excluido};
    SaidaPtr saida(xmlAllocOutputBuffer(nullptr));
    if (!saida) throw VIVOvOVaRuruvizir(ErroC14N);
    const int escritos =
        xmlC14NExecute(Doc, Visivel, const_cast<Selecao*>(&selecao), XML_C14N_1_0, nullptr, 0, saida.get());
    const xmlChar* conteudo = xmlOutputBufferGetContent(saida.get());
    const size_t tamanho = xmlOutputBufferGetSize(saida.get());
    if (escritos < 0 || !conteudo || tamanho == 0) throw VIVOvOVaRuruvizir(ErroC14N);
    return std::string(Texto(conteudo), tamanho);
}

// The canonical form of the first element named Nome (prefix dropped, the root included); the whole document
// when the name is empty.
std::string FormaCanonicaDe(xmlDoc* Doc, const std::string& Nome, const xmlNode* Excluido = nullptr) {
    const std::string nome = SemPrefixo(Nome);
    if (nome.empty()) return FormaCanonica(Doc, nullptr, Excluido);
    xmlNode* raiz = xmlDocGetRootElement(Doc);
    if (!raiz) throw VIVOvOVaRuruvizir(ErroRaiz);
    xmlNode* no = Encontrar(raiz, nome);
    if (!no) throw VIVOvOVaRuruvizir(ErroNoAssinatura);
    return FormaCanonica(Doc, no, Excluido);
}

// Line feeds come out of the document's character data before anything is digested: the result is handed back
// on one line, and a digest taken over the lines would not match what is handed back. (The parser has already
// turned every CR LF and lone CR into LF.) Attribute values keep theirs: they are written as "&#10;".
void RetirarQuebrasDeLinha(xmlNode* Primeiro) {
    for (xmlNode* no = Primeiro; no; no = no->next) {
        switch (no->type) {
            case XML_ELEMENT_NODE:
                RetirarQuebrasDeLinha(no->children);
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
            case XML_COMMENT_NODE:
            case XML_PI_NODE:
                if (no->content && std::strchr(Texto(no->content), '\n')) {
                    const std::string semQuebras = StringReplace(Texto(no->content), "\n", "");
                    xmlNodeSetContent(no, Xml(semQuebras));
                }
                break;
            default:
                break;
        }
    }
}

std::string SemQuebrasDeLinha(const std::string& Texto) {
    std::string r;
    r.reserve(Texto.size());
    for (char c : Texto)
        if (c != '\r' && c != '\n') r += c;
    return r;
}

// The whole document, empty elements written with an opening and a closing tag.
std::string Serializar(xmlDoc* Doc) {
    BufferPtr buffer(xmlBufferCreate());
    if (!buffer) throw VIVOvOVaRuruvizir(ErroInterpretar);
    xmlSaveCtxt* contexto = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_EMPTY);
    if (!contexto) throw VIVOvOVaRuruvizir(ErroInterpretar);
    const long escritos = xmlSaveDoc(contexto, Doc);
    if (xmlSaveClose(contexto) < 0 || escritos < 0) throw VIVOvOVaRuruvizir(ErroInterpretar);
    return std::string(Texto(xmlBufferContent(buffer.get())), static_cast<size_t>(xmlBufferLength(buffer.get())));
}

std::string SerializarNo(xmlDoc* Doc, xmlNode* No) {
    BufferPtr buffer(xmlBufferCreate());
    if (!buffer || xmlNodeDump(buffer.get(), Doc, No, 0, 0) < 0) throw VIVOvOVaRuruvizir(ErroInterpretar);
    return std::string(Texto(xmlBufferContent(buffer.get())), static_cast<size_t>(xmlBufferLength(buffer.get())));
}

// Puts the signature template as the last child of docElement (the root when empty) and returns it.
xmlNode* ColocarModelo(xmlDoc* Doc, const std::string& Modelo, const std::string& docElement) {
    const DocPtr modelo = Interpretar("<a>" + Modelo + "</a>", "Assinatura");
    xmlNode* envelope = modelo ? xmlDocGetRootElement(modelo.get()) : nullptr;
    if (!envelope || !envelope->children) throw VIVOvOVaRuruvizir(ErroInterpretar);
    xmlNode* alvo = xmlDocGetRootElement(Doc);
    if (const std::string nome = SemPrefixo(docElement); !nome.empty()) alvo = Encontrar(alvo, nome);
    if (!alvo) throw VIVOvOVaRuruvizir("Nenhum elemento encontrado");
    xmlNode* primeiro = nullptr;
    for (xmlNode* filho = envelope->children; filho; filho = filho->next) {
        NoPtr copia(xmlDocCopyNode(filho, Doc, 1));
        if (!copia) throw VIVOvOVaRuruvizir("Erro ao selecionar os elementos do XML.");
        xmlNode* colocado = xmlAddChild(alvo, copia.get());
        if (!colocado) throw VIVOvOVaRuruvizir("Erro ao selecionar os elementos do XML.");
        copia.release();  // the document owns it now
        if (!primeiro) primeiro = colocado;
    }
    return primeiro;
}

void PreencherNo(xmlNode* S, const char* Nome, const std::string& Valor) {
    xmlNode* no = Encontrar(S, Nome);
    if (!no) throw VIVOvOVaRuruvizir(std::string("Node ") + Nome + " não encontrado");
    // Base64 and certificate texts hold no markup characters.
    xmlNodeSetContent(no, Xml(Valor));
}

// The signature of the signed element: among the later children of its parent (from the last one back), then
// its following siblings, then the root's last child and whatever follows the root.
xmlNode* EncontrarAssinatura(xmlDoc* Doc, const std::string& Nome, const std::string& Namespace,
                             const std::string& infElement) {
    xmlNode* raiz = xmlDocGetRootElement(Doc);
    if (!raiz) return nullptr;
    const auto assinatura = [&](const xmlNode* no) { return Combina(no, Nome, Namespace); };
    xmlNode* elemento = nullptr;
    xmlNode* pai = nullptr;
    if (const std::string nome = SemPrefixo(infElement); !nome.empty()) {
        elemento = Encontrar(raiz, nome);
        if (elemento && nome == Texto(elemento->name) && elemento->parent && elemento->parent->type == XML_ELEMENT_NODE)
            pai = elemento->parent;
    }
    if (pai)
        for (xmlNode* no = pai->last; no && no != elemento; no = no->prev)
            if (assinatura(no)) return no;
    if (elemento)
        for (xmlNode* no = elemento->next; no; no = no->next)
            if (assinatura(no)) return no;
    if (assinatura(raiz->last)) return raiz->last;
    for (xmlNode* no = raiz->next; no; no = no->next)
        if (assinatura(no)) return no;
    return nullptr;
}

// The digest the template names: SHA-256 and SHA-512 when chosen, SHA-1 for every other choice.
TSSLDgst DigestDaAssinatura(TSSLDgst Escolhido) {
    return Escolhido == dgstSHA256 || Escolhido == dgstSHA512 ? Escolhido : dgstSHA1;
}

std::string DecodificarOuVazio(const std::string& Base64) {
    std::string dados;
    return TentarDecodificarBase64(Base64, dados) ? dados : std::string();
}

}  // namespace

void TDFeSSLXmlSignLibXml2::InicializarLibXml2() {
    // The library's own diagnostics go to the last-error record of this thread, never to the standard error.
    xmlSetStructuredErrorFunc(nullptr, Silencioso);
    if (FLibXml2Inicializada) return;
    static std::once_flag umaVez;
    static bool disponivel = false;
    std::call_once(umaVez, [] {
        IniciarLibXml2();
        disponivel = xmlHasFeature(XML_WITH_C14N) && xmlHasFeature(XML_WITH_SCHEMAS);
    });
    if (!disponivel) throw VIVOvOVaRuruvizir("Erro ao inicializar a Biblioteca LibXML2");
    FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::DefinirValoresPadrao(std::string& SignatureNode, std::string& SelectionNamespaces) {
    SignatureNode = "Signature";
    SelectionNamespaces = NamespaceDSigSelecao;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                           const std::string& infElement, const std::string& SignatureNode,
                                           const std::string& SelectionNamespaces, const std::string& IdSignature,
                                           const std::string& IdAttr) {
    InicializarLibXml2();
    const bool declaraUTF8 = XMLDeclaraUTF8(ConteudoXML);
    const std::string X = declaraUTF8 ? ConteudoXML : DeclaracaoXMLUTF8 + RetirarDeclaracaoXML(ConteudoXML);
    const std::string URI = ExtrairURIAssinatura(X, docElement, IdAttr);

    const DocPtr doc = Interpretar(X, "Assinatura");
    // Signing a signed document replaces its signature.
    std::string nome = SignatureNode, ns = SelectionNamespaces;
    DefinirValoresPadrao(nome, ns);
    if (NoPtr antiga{EncontrarAssinatura(doc.get(), nome, ns, infElement)}) xmlUnlinkNode(antiga.get());
    RetirarQuebrasDeLinha(doc->children);

    const std::string C = URI.empty() ? FormaCanonica(doc.get(), nullptr) : FormaCanonicaDe(doc.get(), infElement);
    const TSSLDgst digest = DigestDaAssinatura(FpDFeSSL.SSLDgst);
    xmlNode* S = ColocarModelo(doc.get(), ModeloAssinaturaXML(URI, true, IdSignature, FpDFeSSL.SSLDgst), docElement);

    PreencherNo(S, "DigestValue", FpDFeSSL.CalcHash(C, digest, outBase64, false));
    xmlNode* signedInfo = Encontrar(S, "SignedInfo");
    if (!signedInfo) throw VIVOvOVaRuruvizir("Node SignedInfo não encontrado");
    const std::string C2 = FormaCanonica(doc.get(), signedInfo);
    PreencherNo(S, "SignatureValue", FpDFeSSL.CalcHash(C2, digest, outBase64, true));
    PreencherNo(S, "X509Certificate", FpDFeSSL.DadosCertificado().DERBase64);

    std::string resultado = Serializar(doc.get());
    if (!declaraUTF8) resultado = RetirarDeclaracaoXML(resultado);
    return SemQuebrasDeLinha(resultado);
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
    MsgErro.clear();
    InicializarLibXml2();
    DocPtr doc;
    try {
        doc = Interpretar(ConteudoXML, "Validação");
    } catch (const VIVOvOVaRuruvizir& e) {
        MsgErro = e.what();
        return false;
    }
    // Compiled once per process and file version: compiling the document schemas costs far more than
    // validating against them.
    const std::shared_ptr<xmlSchema> schema = EsquemaCompilado(ArqSchema, MsgErro);
    if (!schema) return false;
    xmlSchemaValidCtxt* validacao = ContextoDeValidacao(schema);
    if (!validacao) {
        MsgErro = "Erro: Não foi possivel criar um contexto para o Schema";
        return false;
    }
    xmlResetLastError();
    if (xmlSchemaValidateDoc(validacao, doc.get()) == 0) return true;
    const xmlError* erro = xmlGetLastError();
    if (erro && erro->message)
        MsgErro = std::to_string(erro->code) + " - " + TrimRight(erro->message);
    else
        MsgErro = "Erro indefinido, ao validar o Documento com o Schema";
    return false;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                                std::string& DigestValue, const std::string& infElement,
                                                const std::string& SignatureNode,
                                                const std::string& SelectionNamespaces, const std::string&,
                                                const std::string&) {
    MsgErro.clear();
    DigestValue.clear();
    InicializarLibXml2();

    TSSLDgst digest = dgstSHA1;
    std::string C, C2, digestTexto, digestValue, signatureValue, certificado;
    try {
        const DocPtr doc = Interpretar(ConteudoXML, "Verificação da assinatura");
        std::string nome = SignatureNode, ns = SelectionNamespaces;
        DefinirValoresPadrao(nome, ns);
        xmlNode* S = EncontrarAssinatura(doc.get(), nome, ns, infElement);
        if (!S) throw VIVOvOVaRuruvizir(ErroNoAssinatura);

        digest = DigestDoXMLAssinado(SerializarNo(doc.get(), S));
        std::string URI;
        if (xmlNode* referencia = Encontrar(S, "Reference"))
            if (XmlCharPtr uri{xmlGetProp(referencia, Xml("URI"))}) URI = Texto(uri.get());
        digestTexto = Conteudo(Encontrar(S, "DigestValue"));
        digestValue = DecodificarOuVazio(digestTexto);
        signatureValue = DecodificarOuVazio(Conteudo(Encontrar(S, "SignatureValue")));
        certificado = Conteudo(Encontrar(S, "X509Certificate"));

        C = URI.empty() ? FormaCanonica(doc.get(), nullptr, S) : FormaCanonicaDe(doc.get(), infElement, S);
        if (xmlNode* signedInfo = Encontrar(S, "SignedInfo")) C2 = FormaCanonica(doc.get(), signedInfo);
    } catch (const VIVOvOVaRuruvizir& e) {
        MsgErro = e.what();
        return false;
    }

    if (digestValue.empty() || !FpDFeSSL.ValidarHash(C, digest, digestValue, false)) {
        MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
        return false;
    }
    // A signature that cannot be checked is no valid signature; the reason stays empty as for a wrong one. The
    // document's certificate is its own object: the company's stays loaded for the next signing.
    if (C2.empty() || signatureValue.empty() || certificado.empty()) return false;
    if (!FpDFeSSL.ValidarAssinaturaComCertificado(C2, digest, signatureValue, certificado)) return false;
    DigestValue = digestTexto;
    return true;
}
