#include "XmlTeste.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

DocumentoXml LerXml(const std::string& Xml, std::string* Erro) {
    DocumentoXml doc(xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), "teste.xml", "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc && Erro) {
        const xmlError* e = xmlGetLastError();
        *Erro = e && e->message ? e->message : "unknown parser error";
    }
    return doc;
}
