#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "fiscal/xml/ROZuDFeSSLTipos.h"
#include "fiscal/xml/ROZuException.h"

// Utilities shared by the signing facade, the web-service call, the document writers and the document lists.
// Failures are raised as VIVOvOVaRuruvizir with the messages given below.

// True when the lower-cased text holds "<signature".
bool XMLPossuiAssinatura(const std::string& XML);

// The empty XML-DSig Signature element the signing back-ends fill: Canonical XML 1.0, the enveloped-signature
// transform, and RSA with SHA-1 (the default), SHA-256 or SHA-512 by Digest. AtributosSignature is put after the
// namespace unchanged (with its leading blank); an empty URI gives URI="". Without ComX509Data, KeyInfo is empty.
std::string ModeloAssinaturaXML(const std::string& URI, bool ComX509Data, const std::string& AtributosSignature,
                                TSSLDgst Digest);

// The value of the id attribute (IdAttr, "Id" when empty) of the first DocElement (of the whole text when
// DocElement is empty); '' when the element or the attribute is absent. A missing quote raises
// "Não encontrei inicio do URI: aspas inicial" or "... aspas final".
std::string ExtrairURIAssinatura(const std::string& XML, const std::string& DocElement = "",
                                 const std::string& IdAttr = "");

// Base64 of the SHA-1 of CSRT followed by Chave, in the 8-bit code page (28 characters).
std::string HashCSRT(const std::string& CSRT, const std::string& Chave);
// Base64 of the SHA-1 of Prefixo followed by the Base64 of all the stream's bytes (read from its start).
// An empty stream raises "Dados não especificados".
std::string HashDadosComChave(std::istream& Dados, const std::string& Prefixo);
// HashDadosComChave over a file. An empty name raises "Path Arquivo não especificados", a missing file
// "Arquivo:  <name>não encontrado".
std::string HashArquivoComChave(const std::string& Arquivo, const std::string& Prefixo);

// The element Tag cut out of a larger text (a CT-e out of its processed form): the first whose start tag declares a
// namespace, wherever among its attributes, to the next "</Tag>" (ElementoComNamespace of XmlTags.h); else the content
// of the first element Tag (names compared without case, a namespace prefix accepted) wrapped as <Tag
// xmlns="Namespace">...</Tag>. The source's XML declaration, when it has one, goes in front. Comments and processing
// instructions are neither searched nor copied. '' when the element is absent. ParaAssinatura is for a signature
// check, which must see what the canonical form a signature covers sees: the element is cut as it stands even when
// it declares no namespace (the first named Tag, as the wrapping above finds it), carries in its start tag the
// attributes of the xml namespace and the namespace declarations it inherits from the elements around it
// (AtributosHerdados of XmlElementos.h), and keeps the processing instructions it holds (xml:space or a namespace
// declared on a processed file's root, or an instruction put inside, changes what was signed). A schema would refuse
// the attributes on the element.
std::string ExtrairDocumentoXML(const std::string& XML, const std::string& Tag, const std::string& Namespace,
                                bool ParaAssinatura = false);

// Municipality lookups through the registered IBGE lookup (ConsultaIBGE.h), whose cache lives in PastaCache
// or the program's folder. The lookup's own failures pass to the caller.
// Name of the municipality of an IBGE code and its state in UF; both '' when not found.
std::string MunicipioDoCodigoIBGE(int cMun, std::string& UF, const std::string& PastaCache = "");
// Code of the first municipality whose name begins with Municipio in UF; 0 when none.
int CodigoIBGEDoMunicipio(const std::string& Municipio, const std::string& UF, const std::string& PastaCache = "");

// The municipality code, name and state an address group writes.
struct TMunicipioUF {
    int32_t cMun = 0;
    std::string xMun;
    std::string UF;
};
inline constexpr int32_t CodigoMunicipioExterior = 9999999;

// The municipality of an address as the document writers write it: an address abroad becomes 9999999,
// "EXTERIOR" and "EX", one in Brazil stays as given. With Completar, a missing code is then looked up by name
// and state (not for "EXTERIOR"; 0 when not found), or else a missing name is looked up by code together with
// its state (not for 9999999; both '' when not found). The lookup's own failures pass to the caller.
TMunicipioUF MunicipioUFDoEndereco(bool NoBrasil, const TMunicipioUF& Endereco, bool Completar,
                                   const std::string& PastaCache);
