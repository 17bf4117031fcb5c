#pragma once

#include <string>

#include "fiscal/xml/ROZuDFeSSLTipos.h"

class TDFeSSL;

// Base of the XML-signature back-ends of the facade. Every back-end signs, validates against a schema and checks
// signatures; this base refuses all three (VIVOvOVaRuruvizir), which is what a facade without a signing library
// does. Arguments: ConteudoXML the whole text (UTF-8); docElement receives the Signature as its last child and is
// where the Id is searched; infElement is the signed element; SignatureNode and SelectionNamespaces locate the
// signature; IdSignature is extra attribute text for the Signature tag; IdAttr names the Id attribute (empty:
// "Id"). The facade owns this object and outlives it.
class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
    virtual ~TDFeSSLXmlSignClass() = default;
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }

    // The whole document with the Signature element filled in.
    virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& SignatureNode,
                                const std::string& SelectionNamespaces, const std::string& IdSignature,
                                const std::string& IdAttr);
    virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
    // True when the signature holds; DigestValue then receives the digest value it carries (its Base64 text as
    // written), else it is emptied.
    virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, std::string& DigestValue,
                                     const std::string& infElement, const std::string& SignatureNode,
                                     const std::string& SelectionNamespaces, const std::string& IdSignature,
                                     const std::string& IdAttr);

    // Text routines the back-ends share.

    // The empty signature template (for the facade's SSLDgst) put right before the last "</docElement>", its
    // Reference pointing at the IdAttr of docElement. Raises "Não encontrei final do elemento: </docElement>".
    std::string InserirModeloAssinatura(const std::string& XML, bool ComX509Data, const std::string& IdAttr,
                                        const std::string& IdSignature, const std::string& docElement) const;
    // Tidies a text that an outside signer produced: a declaration other than UTF-8 dropped, line breaks removed,
    // the signature's certificates reduced to X509DER (or, with no DER, to the last one), and the blanks between
    // SignatureValue and the end of KeyInfo removed.
    static std::string AjustarXMLAssinado(const std::string& XML, const std::string& X509DER);
    // The digest of the text's SignatureMethod (rsa-sha1, rsa-sha256 or rsa-sha512). Raises "Não foi possivel
    // recuperar o \"Digest Algorithm\" do XML" or "Digest Algorithm, \"<name>\" não suportado".
    static TSSLDgst DigestDoXMLAssinado(const std::string& XML);

protected:
    TDFeSSL& FpDFeSSL;
};
