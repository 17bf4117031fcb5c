#pragma once

// The steps every processed-file builder shares (the CT-e's, the NF-e's and the MDF-e's): the signed document
// joined with its authorization protocol under one root. Each stack keeps only what differs: its names, how it
// composes a protocol from its own fields or from a saved status-query reply, and its root.
//
// Alerts go to the builder's writer (TGerador::wAlerta); nothing here raises for a missing file or value. Only a
// file that exists but cannot be read raises EInOutError.

#include <functional>
#include <span>
#include <string>
#include <utility>

#include "fiscal/xml/IdDocumento.h"
#include "fiscal/xml/pcnGerador.h"

// The names a stack gives the alerts and searches of its builder.
struct TNomesProcessado {
    const char* PrefixoId;        // letters of the document's Id before the key ("CTe", "NFe", "MDFe")
    const char* AlertaDocumento;  // tag and description of a missing document file ("CTe", "NFE", "MDFe")
    const char* AlertaChave;      // tag of a missing key ("ID/CTe")
    const char* DescricaoChave;   // its description ("Numero da chave do CTe")
    const char* GrupoProtocolo;   // the protocol element of a receipt reply ("protCTe")
    const char* TagChave;         // the key inside it ("chCTe")
    const char* AlertaProtocolo;  // tag of a receipt-reply group passed over ("PROTOCOLO/CTe")
};

// The files of the file path: the signed document and at most one reply.
struct TCaminhosProcessado {
    std::string Documento;
    std::string Recibo;    // saved receipt reply holding protocol groups
    std::string Situacao;  // saved status-query reply
};

// How a stack composes a protocol: from its own fields, or from a status-query reply (its whole text, comments
// left out). Each gives the protocol element as markup.
struct TFontesProtocolo {
    std::function<std::string()> DosCampos;
    std::function<std::string(const std::string& Resposta)> DaSituacao;
};

// The file path. Loads the document (XR04 when its file is missing), takes its key from the Id into Chave (XR01
// when blank) and finds the protocol: the receipt reply's group carrying the key and a number (verbatim, its
// number into nProt; every group passed over leaves an alert, finding one drops them all), the composition from
// the status-query reply, or, with no reply named, the composition from the fields when Chave or nProt is given
// (XR06 otherwise). Two reply paths are one too many: neither is read. Gives the document text and the protocol
// text (empty when none was found).
std::pair<std::string, std::string> CarregarProcessado(TGerador& Gerador, const TNomesProcessado& Nomes,
                                                       const TCaminhosProcessado& Caminhos, std::string& Chave,
                                                       std::string& nProt, const TFontesProtocolo& Fontes);

// The key in the document's Id (the first Id attribute of its markup, as AtributoDoElemento reads it) after the
// prefix; empty when there is none or it lacks the prefix.
std::string ChaveDoId(const std::string& Documento, const char* PrefixoId);

// The file as the reader loads it: decoded by its byte-order mark and joined in CR LF lines.
std::string TextoDoArquivoXml(const std::string& Caminho);

// <Tag>Conteudo</Tag>; the content is markup as it stands.
std::string ElementoXml(const std::string& Tag, const std::string& Conteudo);
// The content of element Tag in a reply fragment as found there; empty when the fragment lacks it.
std::string ConteudoDaTag(const std::string& Tag, const std::string& Fragmento);

// <Grupo versao="Versao"><infProt[ Id="Id"]> the fields in order </infProt>[<infFisco>InfFisco</infFisco>]
// </Grupo>, one text without white space. Every argument is markup ready to be written.
std::string ComporProtocolo(const std::string& Grupo, const std::string& Versao, const std::string& Id,
                            std::span<const std::pair<std::string, std::string>> Campos,
                            const std::string& InfFisco = "");

// The signed document Nome of Xml, cut as DocumentoAssinado cuts it (Documentos: the kinds that could stand
// there), when there is one, a protocol is given and the document's Id is the protocol's key (IdDocumento.h's
// ConferirChaveDoProtocolo, Id naming the stack's key). Otherwise empty, with an XR01 alert for each that is
// missing (tags AlertaDocumento and "PROTOCOLO") or the key's alert: either alone would store a processed file
// without its document or without its protocol, and a protocol of another key would authorize what the authority
// never saw.
std::string DocumentoComProtocolo(TGerador& Gerador, const std::string& Xml, const std::string& Nome,
                                  std::span<const char* const> Documentos, const char* AlertaDocumento,
                                  const std::string& Protocolo, const TIdDocumento& Id);

// Writes the processed file into Gerador.ArquivoFormatoXML in place of what it held: the declaration, then
// <Raiz versao="Versao" xmlns="Namespace"> with the document and the protocol as they stand.
void EscreverProcessado(TGerador& Gerador, const std::string& Raiz, const std::string& Versao, const char* Namespace,
                        const std::string& Documento, const std::string& Protocolo);
