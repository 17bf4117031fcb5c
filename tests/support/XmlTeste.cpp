/*
 * Helpers for tests that read or alter XML. Two work on a document parsed by libxml2, the others
 * edit the text directly, so that everything outside the edited places keeps its exact bytes.
 */
#include "XmlTeste.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <memory>
#include <stdexcept>

// The flags only keep libxml2 from printing; it still records the last error, which is read right
// after the failed parse. Erro is left alone on success.
DocumentoXml LerXml(const std::string& Xml, std::string* Erro) {
    DocumentoXml doc(xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), "teste.xml", "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc && Erro) {
        const xmlError* e = xmlGetLastError();
        *Erro = e && e->message ? e->message : "unknown parser error";
    }
    return doc;
}

// Looks at a node, then its children, then its next sibling. A null No gives "(ausente)", while an
// element found without content gives an empty text. Names are compared without their namespace
// prefix.
std::string TextoDoElemento(xmlNode* No, const std::string& Nome) {
    for (xmlNode* n = No; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && Nome == reinterpret_cast<const char*>(n->name)) {
            std::unique_ptr<xmlChar, decltype(xmlFree)> c(xmlNodeGetContent(n), xmlFree);
            return c ? reinterpret_cast<const char*>(c.get()) : "";
        }
        std::string r = TextoDoElemento(n->children, Nome);
        if (r != "(ausente)") return r;
    }
    return "(ausente)";
}

// Works from the first "<Signature" to the end of the text; without one the text comes back
// unchanged. In "<T a="1"></T>", p is the ">" of the start tag, the name "T" is read from p + 3,
// and "></T>" is replaced by "/>".
std::string ElementosVaziosCurtosNaAssinatura(std::string Texto) {
    const size_t inicio = Texto.find("<Signature");
    for (size_t p = Texto.find("></", inicio); inicio != std::string::npos && p != std::string::npos;
         p = Texto.find("></", p + 1)) {
        const size_t fimNome = Texto.find('>', p + 3);
        const size_t abre = Texto.rfind('<', p);
        if (fimNome == std::string::npos || abre == std::string::npos) break;
        const std::string nome = Texto.substr(p + 3, fimNome - p - 3);
        const char depois = Texto[abre + 1 + nome.size()];
        // The start tag must bear the same name, followed by a space or ">", so that a longer name
        // that merely begins with it does not match.
        if (Texto.compare(abre + 1, nome.size(), nome) == 0 && (depois == ' ' || depois == '>'))
            Texto.replace(p, fimNome + 1 - p, "/>");
    }
    return Texto;
}

std::string SemAssinaturaComOutroEmitente(std::string Texto, const std::string& Emitente) {
    const std::string fim = "</Signature>";
    if (Texto.find("<Signature") == std::string::npos) throw std::logic_error("texto sem assinatura");
    // After an erase, p is where the following text now begins, so a block directly behind the
    // removed one is found too.
    for (size_t p = Texto.find("<Signature"); p != std::string::npos; p = Texto.find("<Signature", p)) {
        const size_t f = Texto.find(fim, p);
        if (f == std::string::npos) throw std::logic_error("assinatura sem fim");
        Texto.erase(p, f + fim.size() - p);
    }
    const size_t emit = Texto.find("<emit>");
    // A missing "<emit>" is passed on as npos, so one check covers both missing tags.
    const size_t nome = emit == std::string::npos ? emit : Texto.find("<xNome>", emit);
    if (nome == std::string::npos) throw std::logic_error("texto sem emitente");
    const size_t valor = nome + std::string("<xNome>").size();
    Texto.replace(valor, Texto.find("</xNome>", valor) - valor, Emitente);
    return Texto;
}
