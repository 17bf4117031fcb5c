#include "XmlTeste.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <memory>

DocumentoXml LerXml(const std::string& Xml, std::string* Erro) {
    DocumentoXml doc(xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), "teste.xml", "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc && Erro) {
        const xmlError* e = xmlGetLastError();
        *Erro = e && e->message ? e->message : "unknown parser error";
    }
    return doc;
}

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
