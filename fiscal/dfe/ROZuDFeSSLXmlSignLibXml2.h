#pragma once

#include <string>

#include "fiscal/dfe/ROZuDFeSSLXmlSign.h"

// The XML-signature back-end on libxml2: it parses, canonicalizes (Canonical XML 1.0 without comments), places
// and fills the enveloped signature template, and asks the facade's crypto back-end for digests and the RSA
// signature, so it works with any crypto back-end. It also validates a text against an XSD file and checks an
// enveloped signature.
//
// Every text is parsed as outside input, by the safe-parsing unit's rules (XmlExterno.h): a document type
// declaration, more than TamanhoMaximoXML bytes, an oversized text node, too deep a nesting or a text that is no
// well-formed XML is refused with that unit's reason ("Verificação da assinatura: declaração de tipo de
// documento (DTD) não é aceita"); nothing is ever loaded or expanded. Line breaks are taken out of the document's text
// before the digest, so the one-line result carries a signature over exactly what it holds.
//
// Assinar raises VIVOvOVaRuruvizir; Validar and VerificarAssinatura report their failures in MsgErro and return
// false (only the crypto back-end's own failures raise). The facade owns this object and outlives it.
class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    static constexpr size_t TamanhoMaximoXML = 32u * 1024u * 1024u;

    explicit TDFeSSLXmlSignLibXml2(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

    std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                        const std::string& SignatureNode, const std::string& SelectionNamespaces,
                        const std::string& IdSignature, const std::string& IdAttr) override;
    bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
    bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, std::string& DigestValue,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr) override;

    // This back-end always looks for the element "Signature" of the XML-DSig namespace.
    virtual void DefinirValoresPadrao(std::string& SignatureNode, std::string& SelectionNamespaces);

private:
    // Raises "Erro ao inicializar a Biblioteca LibXML2" when the library cannot be set up.
    void InicializarLibXml2();

    bool FLibXml2Inicializada = false;
};
