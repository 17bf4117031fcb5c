#pragma once

// The steps every document list (CT-e, MDF-e) takes the same way over its items: gathering the texts of a check,
// loading a text, a file or a stream, and saving to a folder or one file. TLista is a TDocumentosComponente whose
// items have LerXML, GerarXML, NomeArq and GravarXML, and which has LoadFromString.

#include <cstdint>
#include <istream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/PecasDocumentos.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

// Runs the check on every item (no early stop); each failing item adds its text and CR LF to Erros, which
// starts empty (with UmaVezCadaTexto, only a text Erros does not hold yet). True when all passed.
template <class TLista, class TItem, class TDoErro>
bool VerificarTodos(TLista& Lista, std::string& Erros, bool (TItem::*Verificar)(),
                    const std::string& (TDoErro::*Erro)() const, bool UmaVezCadaTexto = false) {
    Erros.clear();
    bool valida = true;
    for (TItem& item : Lista) {
        if ((item.*Verificar)()) continue;
        valida = false;
        const std::string& erro = (item.*Erro)();
        if (!UmaVezCadaTexto || Erros.find(erro) == std::string::npos) Erros += erro + "\r\n";
    }
    return valida;
}

// What a signature check says of a document that holds none: checking never signs.
inline constexpr const char* DocumentoNaoAssinado = "documento não assinado";

// Whether the text holds a Signature element as markup, with or without a namespace prefix, in any letter case;
// one in a comment or a CDATA section is none.
bool DocumentoComAssinatura(const std::string& XML);

// Whether the text holds, found as DocumentoComAssinatura finds a signature, what only the authority adds to a
// document: an authorization protocol (infProt, protCTe, protNFe, protMDFe...), an event's registration, or the
// wrapper of a processed document or event (cteProc, nfeProc, mdfeProc, procEventoCTe...).
bool DocumentoComMarcaDaAutoridade(const std::string& XML);

// What the load refuses a processed document without a signature with, after the signature check's own text.
inline constexpr const char* ProcessadoSemAssinatura =
    ": o arquivo traz o protocolo da autoridade (ou o envelope de documento processado), e um documento processado "
    "sem assinatura não é aceito";

// What the load refuses a processed document with when its protocol's digVal (the digest of the text the authority
// authorized) is not the DigestValue of its signature: the text was changed and signed again after the
// authorization. Chave is the document's access key.
std::string AutorizacaoDeOutroTexto(const std::string& Chave, const std::string& digVal,
                                    const std::string& DigestValue);

// Whether two Base64 digests are the same: Base64 may be broken by white space anywhere, which says nothing.
bool MesmoDigest(std::string_view A, std::string_view B);

// For a file picked from outside (imported, reloaded, reprinted): the signature of every item whose text carries
// one is checked before anything of it is used; the first that fails raises EROZuException with the item's
// ErroValidacao. An item that carries what only the authority adds (its protocol, a processed wrapper) and no
// signature is refused in one line, its text with the line break as one blank and followed by
// ProcessadoSemAssinatura: the authority never processes an unsigned document, so such a file was changed after it
// left the authority. An item whose protocol carries a digVal is refused with AutorizacaoDeOutroTexto unless the
// signature found valid carries that digest: any key signs a changed text validly, only the authority's digest tells
// the text it authorized. A bare item without a signature passes, as a document never signed claims no authorship.
// The items give NumID and DigestAutorizado (the protocol's digVal).
template <class TLista>
void ConferirAssinaturasCarregadas(TLista& Lista) {
    for (auto& item : Lista) {
        const std::string& texto = item.XMLOriginal();
        const bool processado = DocumentoComMarcaDaAutoridade(texto);
        if (!processado && !DocumentoComAssinatura(texto)) continue;
        if (!item.VerificarAssinatura()) {
            if (processado && item.ErroValidacao().ends_with(DocumentoNaoAssinado))
                throw EROZuException(StringReplace(item.ErroValidacao(), "\r\n", " ") + ProcessadoSemAssinatura);
            throw EROZuException(item.ErroValidacao());
        }
        const std::string& autorizado = item.DigestAutorizado();
        if (!autorizado.empty() && !MesmoDigest(autorizado, item.DigestVerificado()))
            throw EROZuException(AutorizacaoDeOutroTexto(item.NumID(), autorizado, item.DigestVerificado()));
    }
}

// The documents of an outside text as the lists read them, at most Maximo, the first ones. None is handed on before
// the whole text passed VerificarXMLExterno's checks under the name Origem, well-formedness included: a text of
// several documents one after another passes when each of them does (DocumentosUmAposOutro), any other text that is
// no well-formed XML is refused with the parser's message (EROZuException), unless no document is found in it at all
// (none is then read). Each document is the one text its item keeps, checks the signature of and reads: in UTF-8
// (bytes that are not valid UTF-8 taken as Windows-1252, the code page a declaration names), without what stands
// before it (a declaration, a lot's root).
std::vector<std::string> DocumentosDoTextoExterno(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                                                  const std::string& Origem, size_t Maximo = SIZE_MAX);

// The documents of an outside text (DocumentosDoTextoExterno) read into new items of the list (each generated again
// when Gerar); at most Maximo, the first ones, so that a caller that takes the first document alone holds no model
// of the others. True when the list holds any item. A reader failure passes to the caller; the items added before it
// stay.
template <class TLista>
bool CarregarTextoNaLista(TLista& Lista, const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                          const std::string& Origem, bool Gerar, size_t Maximo = SIZE_MAX) {
    for (const std::string& documento : DocumentosDoTextoExterno(Texto, Tipos, Origem, Maximo)) {
        auto& item = Lista.Add();
        item.LerXML(documento);
        if (Gerar) item.GerarXML();
    }
    return !Lista.Empty();
}

// The whole file's text (LerArquivoXMLExterno: UTF-16 refused naming the file, a UTF-8 byte-order mark, which would
// stand before the first declaration and leave the first piece unreadable, dropped) through CarregarTextoNaLista
// under the file's name; that name becomes NomeArq of the items it added.
template <class TLista>
bool CarregarArquivoNaLista(TLista& Lista, const std::string& CaminhoArquivo, std::span<const TTipoDocumentoXML> Tipos,
                            bool Gerar, size_t Maximo = SIZE_MAX) {
    const std::string conteudo = LerArquivoXMLExterno(CaminhoArquivo);
    const int antes = Lista.Count();
    const bool carregou = CarregarTextoNaLista(Lista, conteudo, Tipos, CaminhoArquivo, Gerar, Maximo);
    if (carregou)
        for (int i = antes; i < Lista.Count(); ++i) Lista.Items(i).NomeArq = CaminhoArquivo;
    return carregou;
}

template <class TLista>
bool CarregarStreamNaLista(TLista& Lista, std::istream& AStream, bool Gerar) {
    AStream.clear();
    AStream.seekg(0);
    const std::string conteudo{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
    return Lista.LoadFromString(conteudo, Gerar);
}

// A folder alone saves every document under its own name there; a file name saves one document: with two or
// more, TExcecao "Não é possível gravar N <Sigla> no mesmo arquivo: <name>" and nothing is written (every
// document to one file would leave only the last one in it). Stops at the first save that returns false.
template <class TExcecao, class TLista>
bool GravarListaXML(TLista& Lista, const std::string& PathNomeArquivo, const std::string& Sigla) {
    std::string pasta, nome, extensao;
    SepararNomeArquivo(PathNomeArquivo, pasta, nome, extensao);
    nome += extensao;
    if (!nome.empty() && Lista.Count() > 1)
        throw TExcecao("Não é possível gravar " + std::to_string(Lista.Count()) + " " + Sigla +
                       " no mesmo arquivo: " + PathNomeArquivo);
    for (auto& item : Lista)
        if (!item.GravarXML(nome, pasta)) return false;
    return true;
}
