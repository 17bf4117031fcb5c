#pragma once

// The steps every document list (CT-e, MDF-e) takes the same way over its items: gathering the texts of a check,
// loading a text, a file or a stream, and saving to a folder or one file. TLista is a TDocumentosComponente whose items
// have NomeArq and GravarXML, and which has LoadFromString.

#include <istream>
#include <iterator>
#include <span>
#include <string>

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

// For a file picked from outside (imported, reloaded, reprinted): the signature of every item whose text carries
// one is checked before anything of it is used; the first that fails raises EROZuException with the item's
// ErroValidacao. An item that carries what only the authority adds (its protocol, a processed wrapper) and no
// signature is refused in one line, its text with the line break as one blank and followed by
// ProcessadoSemAssinatura: the authority never processes an unsigned document, so such a file was changed after it
// left the authority. A bare item without a signature passes, as a document never signed claims no authorship.
template <class TLista>
void ConferirAssinaturasCarregadas(TLista& Lista) {
    for (auto& item : Lista) {
        const std::string& texto = item.XMLOriginal();
        const bool processado = DocumentoComMarcaDaAutoridade(texto);
        if (!processado && !DocumentoComAssinatura(texto)) continue;
        if (item.VerificarAssinatura()) continue;
        if (processado && item.ErroValidacao().ends_with(DocumentoNaoAssinado))
            throw EROZuException(StringReplace(item.ErroValidacao(), "\r\n", " ") + ProcessadoSemAssinatura);
        throw EROZuException(item.ErroValidacao());
    }
}

// The documents of an outside text, as PecasDocumentos cuts it, read into new items of the list (each generated
// again when Gerar), after the whole text passed VerificarTextoExterno under the name Origem. True when the list
// holds any item.
template <class TLista>
bool CarregarTextoNaLista(TLista& Lista, const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                          const std::string& Origem, bool Gerar) {
    VerificarTextoExterno(Texto, Origem);
    for (const std::string& peca : PecasDocumentos(Texto, Tipos)) {
        auto& item = Lista.Add();
        item.LerXML(peca);
        if (Gerar) item.GerarXML();
    }
    return !Lista.Empty();
}

// The whole file's text (LerArquivoXMLExterno: UTF-16 refused naming the file, a UTF-8 byte-order mark, which would
// stand before the first declaration and leave the first piece unreadable, dropped) through LoadFromString; the
// file's name becomes NomeArq of the items it added.
template <class TLista>
bool CarregarArquivoNaLista(TLista& Lista, const std::string& CaminhoArquivo, bool Gerar) {
    const std::string conteudo = LerArquivoXMLExterno(CaminhoArquivo);
    const int antes = Lista.Count();
    const bool carregou = Lista.LoadFromString(conteudo, Gerar);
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
