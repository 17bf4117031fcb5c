#pragma once

#include <string>

#include "fiscal/dfe/XmlExterno_libxml2.h"
#include "platform/certstore/PFX.h"

// libxml2's own parse (xmlReadMemory) of Xml, for comparing the reader's growth with the library's.
void InterpretarLibXml2(const std::string& Xml);

// The floors of the benchmark: what the libraries alone take for the same work on the same bytes and key, with
// nothing of the system in between. Each call does the work once; a failure ends the program with its reason.
class TPisos {
public:
    // Documento: the signed CT-e; Esquema: its schema file; the PFX file and password of the signing key.
    TPisos(const std::string& Documento, const std::string& Esquema, const std::string& PFX, const std::string& Senha);

    void Interpretar();    // libxml2 parse (xmlReadMemory) of the document
    void Validar();        // parse and validation against the schema compiled once
    void Canonicalizar();  // Canonical XML 1.0 of the whole parsed document
    void Serializar();     // the parsed document written back to text
    void AssinarRSA();     // RSA-2048 signature (SHA-1, PKCS#1 v1.5) of 1 KB
    void VerificarRSA();   // its check

private:
    std::string documento_;
    DocPtr arvore_;
    SchemaPtr esquema_;
    TPFX chave_;
    std::string kilobyte_, assinatura_;
};
