#pragma once

// The documents a document component holds (its CT-e, NF-e or manifests): an owning list whose items are made
// only through Add and Insert, each given its list so that it takes the component's presets. TLista is the
// derived list (the item's constructor takes it), TComponente the owning component, which must outlive the list.
// Not thread-safe.

#include <memory>
#include <string>

#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// What an item of such a list holds besides its model: its list, the last generated or read text (always with a
// UTF-8 declaration), the signed text, the file it went to and the outcome of its checks. TItem is the derived
// item, which reads a text with LerXML and signs with Assinar; TLista must outlive the item.
template <class TItem, class TLista>
class TDocumentoComponente {
public:
    TDocumentoComponente(const TDocumentoComponente&) = delete;
    TDocumentoComponente& operator=(const TDocumentoComponente&) = delete;

    TLista& Colecao() const { return FColecao; }

    // The last generated or read text; writing XML reads the text into the model (LerXML).
    const std::string& XML() const { return FXMLOriginal; }
    void SetXML(const std::string& Valor) { static_cast<TItem&>(*this).LerXML(Valor); }
    const std::string& XMLOriginal() const { return FXMLOriginal; }
    // Stores the text with a UTF-8 declaration; a text holding a signature is also the signed text, any other
    // clears it.
    void SetXMLOriginal(const std::string& Valor) {
        FXMLOriginal = GarantirXMLUTF8(Valor);
        if (XMLPossuiAssinatura(FXMLOriginal))
            FXMLAssinado = FXMLOriginal;
        else
            FXMLAssinado.clear();
    }
    // The signed text; signs the document first when there is none.
    const std::string& XMLAssinado() {
        if (FXMLAssinado.empty()) static_cast<TItem&>(*this).Assinar();
        return FXMLAssinado;
    }

    std::string NomeArq;  // the file the XML was saved to or loaded from

    const std::string& Alertas() const { return FAlertas; }
    const std::string& ErroValidacao() const { return FErroValidacao; }
    const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
    // The digest value the signature carries that the last VerificarAssinatura found valid; empty after a failed
    // or an unsigned check.
    const std::string& DigestVerificado() const { return FDigestVerificado; }

protected:
    explicit TDocumentoComponente(TLista& AColecao) : FColecao(AColecao) {}
    ~TDocumentoComponente() = default;

    TLista& FColecao;
    std::string FXMLOriginal;
    std::string FXMLAssinado;
    std::string FAlertas;
    std::string FErroValidacao;
    std::string FErroValidacaoCompleto;
    std::string FErroRegrasdeNegocios;
    std::string FDigestVerificado;
};

template <class TLista, class TItem, class TComponente>
class TDocumentosComponente : private VERIdOrovizIdoz<TItem> {
    using TBase = VERIdOrovizIdoz<TItem>;

public:
    explicit TDocumentosComponente(TComponente& AOwner) : FOwner(AOwner) {}
    TDocumentosComponente(const TDocumentosComponente&) = delete;
    TDocumentosComponente& operator=(const TDocumentosComponente&) = delete;

    TComponente& Owner() const { return FOwner; }

    TItem& Add() { return TBase::Add(std::make_unique<TItem>(static_cast<TLista&>(*this))); }
    TItem& Insert(int Index) { return TBase::Insert(Index, std::make_unique<TItem>(static_cast<TLista&>(*this))); }
    TItem& Items(int Index) { return TBase::GetItem(Index); }
    const TItem& Items(int Index) const { return TBase::GetItem(Index); }

    using TBase::begin;
    using TBase::Clear;
    using TBase::Count;
    using TBase::Delete;
    using TBase::Empty;
    using TBase::end;
    using TBase::operator[];

private:
    TComponente& FOwner;
};
