#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

class TLeitor;

// The enveloped XML-DSig signature a signed fiscal document carries: the four values that differ from one
// signature to the next, and the whole Signature element written from them (RSA-SHA1 over a SHA-1 digest,
// Canonical XML 1.0, enveloped-signature transform). Computing the values is the signing facade's work.
// A plain value class: copies carry the values and the writer's state; Assign copies only the values, the prefix
// and whether they were read.
class TSignature {
public:
    TGerador Gerador;             // the block's own writer; ArquivoFormatoXML holds the block after GerarXML
    std::string URI;              // the Reference URI, written exactly as given ("#CTe" + access key)
    std::string DigestValue;      // Base64
    std::string SignatureValue;   // Base64
    std::string X509Certificate;  // Base64 DER of the signer's certificate
    // The namespace prefix the signature was read with ("ds" of <ds:Signature>), '' for none. The signed info's
    // canonical form holds the element names with their prefix: a signature written back without it would no
    // longer verify.
    std::string Prefixo;
    // Whether these values were read with a document (Ler found a signature): that document's texts are the
    // signed ones, and its writer puts them out unfolded (TTextosAssinados of fiscal/xml/GeradorLayout.h).
    bool Lida = false;

    void Clear();
    void Assign(const TSignature& Origem);

    // Reads the four values and the prefix of the first signature in Leitor.Grupo (a Signature element, with a
    // namespace prefix or without), nothing verified; each is empty when the text has none.
    void Ler(TLeitor& Leitor);

    // Writes the block into Gerador.ArquivoFormatoXML (one line unless Gerador.Opcoes.IdentarXML), its elements
    // under Prefixo when there is one, empty values as an opening and a closing tag. A value longer than 999 characters
    // is written whole and recorded as an alert. True when this generation recorded no alert.
    bool GerarXML();

    // Appends the block to Destino's text, indented as Destino is; nothing while no URI is set (the message
    // has not been signed).
    void EscreverEm(TGerador& Destino);
};

// After signing: the URI and the three values of the first Signature of the whole signed text into Assinatura,
// which the document's next generation writes back unchanged; nothing changes when the text has none.
void LerValoresAssinatura(const std::string& XMLAssinado, TSignature& Assinatura);

// Whether a document writer writes the signature block under its option, given the three signed values of the
// model (blank values count as empty).
bool DeveGerarAssinatura(TpcnTagAssinatura Opcao, const std::string& DigestValue, const std::string& SignatureValue,
                         const std::string& X509Certificate);
