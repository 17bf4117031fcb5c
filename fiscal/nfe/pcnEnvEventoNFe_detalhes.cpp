// The fields of each event kind inside detEvento, after descEvento.

#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/nfe/pcnEventoNFeCampos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

namespace LEvento = layout::evento;

// The document model inside the key: characters 21 and 22 of its digits.
std::string ModeloDosDigitos(const std::string& Chave) {
    const std::string Digitos = SomenteDigitos(Chave);
    // Offset 20 counts from zero. A key with fewer than 22 digits gives the empty text, which
    // keeps substr within range and makes GerarEPEC take the branch for models other than 55.
    return Digitos.size() >= 22 ? Digitos.substr(20, 2) : std::string();
}

}  // namespace

// GerarEvento calls this after writing descEvento and before closing detEvento, so a branch must
// close every group it opens. The order of the writes is the order of the elements in the XML.
// Helpers that need the key or the date-time offsets take the whole event; the others take its
// details alone.
void TEventoNFe::GerarDetalhe(const TInfEvento& Evento) {
    const TDetEvento& Det = Evento.detEvento;
    switch (Evento.tpEvento) {
        case teCCe:
            return GerarCCe(Det);
        case teCancelamento:
            Gerador.wCampo(LEvento::canc::nProt, Det.nProt);
            wTextoDigitado(Gerador, LEvento::canc::xJust, Det.xJust);
            return;
        // Shares the justification field of the cancellation but writes no protocol number.
        case teManifDestOperNaoRealizada:
            wTextoDigitado(Gerador, LEvento::canc::xJust, Det.xJust);
            return;
        case teEPECNFe:
            return GerarEPEC(Evento);
        case tePedProrrog1:
        case tePedProrrog2:
            return GerarProrrogacao(Det);
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            Gerador.wCampo(LEvento::prorrog::idPedidoCancelado, Det.idPedidoCancelado);
            // The same nProt member that a cancellation writes as nProt goes out here under the
            // nProtCanc field.
            Gerador.wCampo(LEvento::prorrog::nProtCanc, Det.nProt);
            return;
        case teCancSubst:
            return GerarCancSubst(Det);
        case teComprEntregaNFe:
            return GerarComprEntrega(Evento);
        case teCancComprEntregaNFe:
            GerarBlocoAutor(Det);
            Gerador.wCampo(LEvento::entrega::nProtEvento, Det.nProtEvento);
            return;
        case teAtorInteressadoNFe:
            return GerarAtorInteressado(Det);
        default:
            return;  // the three other manifestations and every kind not sent from here: descEvento alone
    }
}

void TEventoNFe::GerarCCe(const TDetEvento& Det) {
    wTextoDigitado(Gerador, LEvento::cce::xCorrecao, Det.xCorrecao);
    // Fixed text of the layout, which knows it with its accents and without: it goes out as held, never folded.
    Gerador.wCampo(LEvento::cce::xCondUso, EscaparXML(Det.xCondUso()), false);
}

// Writes the author fields itself because GerarBlocoAutor would take tpAutor from the details.
void TEventoNFe::GerarCancSubst(const TDetEvento& Det) {
    Gerador.wCampo(LEvento::subst::cOrgaoAutor, Det.cOrgaoAutor);
    // Only the issuer cancels by substitution, whoever the details name.
    Gerador.wCampo(LEvento::subst::tpAutor, 1);
    Gerador.wCampo(LEvento::subst::verAplic, Det.verAplic);
    Gerador.wCampo(LEvento::subst::nProt, Det.nProt);
    wTextoDigitado(Gerador, LEvento::subst::xJust, Det.xJust);
    Gerador.wCampo(LEvento::subst::chNFeRef, Det.chNFeRef);
    // This checks the key of the referenced document; GerarEvento checks the event's own chNFe.
    // The field is already written by now, so a bad key leaves the XML complete and only makes
    // GerarXML return false.
    if (!ChaveAcessoCorreta(Det.chNFeRef))
        Gerador.wAlerta(LEvento::subst::chNFeRef.ID, LEvento::subst::chNFeRef.TAG, "",
                        "Chave de NFe Refenciada inválida");
}

void TEventoNFe::GerarProrrogacao(const TDetEvento& Det) {
    Gerador.wCampo(LEvento::prorrog::nProt, Det.nProt);
    for (const auto& Item : Det.itemPedido) {
        // The item number travels as an attribute inside the tag text, so item 3 opens the group
        // with numItem="3", while the closing call needs the bare tag. With no items, nProt stands
        // alone.
        Gerador.wGrupo(std::string(LEvento::prorrog::itemPedido.TAG) + " numItem=\"" + std::to_string(Item.numItem) +
                       "\"");
        Gerador.wCampo(LEvento::prorrog::qtdeItem, Item.qtdeItem);
        Fechar(Gerador, LEvento::prorrog::itemPedido);
    }
}

// Shared opening of the EPEC, the delivery receipt, its cancellation and the interested-party
// event, so a change of order here alters all four.
void TEventoNFe::GerarBlocoAutor(const TDetEvento& Det) {
    Gerador.wCampo(LEvento::autor::cOrgaoAutor, Det.cOrgaoAutor);
    Gerador.wCampo(LEvento::autor::tpAutor, TipoAutorToStr(Det.tpAutor));
    Gerador.wCampo(LEvento::autor::verAplic, Det.verAplic);
}

void TEventoNFe::GerarEPEC(const TInfEvento& Evento) {
    namespace E = LEvento::epec;
    const TDetEvento& Det = Evento.detEvento;
    GerarBlocoAutor(Det);
    // Without an offset read with the event, the state of cOrgaoAutor decides it, whereas dhEvento
    // in the header goes by the event's own cOrgao.
    Gerador.wCampo(E::dhEmi, DataHoraComFuso(Evento, E::dhEmi, Det.dhEmi, Det.cOrgaoAutor));
    Gerador.wCampo(E::tpNF, TipoNFeToStr(Det.tpNF));
    Gerador.wCampo(E::IE, Det.IE);

    // For model 55 dest is always written and encloses the totals, vST included. For any other
    // model dest is optional, the totals follow it as siblings, and neither vST nor IEDest is
    // written.
    if (ModeloDosDigitos(Evento.chNFe) == "55") {
        Abrir(Gerador, E::dest);
        GerarDestinatarioEPEC(Det.dest);
        if (!Det.dest.IE.empty()) Gerador.wCampo(E::IEDest, Det.dest.IE);
        Gerador.wCampo(E::vNF, Det.vNF);
        Gerador.wCampo(E::vICMS, Det.vICMS);
        Gerador.wCampo(E::vST, Det.vST);
        Fechar(Gerador, E::dest);
        return;
    }
    // An NFC-e names its recipient only when it has one; its values stand in detEvento.
    if (!Det.dest.UF.empty() && (!Det.dest.CNPJCPF.empty() || !Det.dest.idEstrangeiro.empty())) {
        Abrir(Gerador, E::dest);
        GerarDestinatarioEPEC(Det.dest);
        Fechar(Gerador, E::dest);
    }
    Gerador.wCampo(E::vNF, Det.vNF);
    Gerador.wCampo(E::vICMS, Det.vICMS);
}

void TEventoNFe::GerarDestinatarioEPEC(const TDestinatario& Dest) {
    namespace E = LEvento::epec;
    Gerador.wCampo(E::UF, Dest.UF);
    // The foreign identification takes precedence: once it is filled, or the state is "EX",
    // CNPJCPF is ignored. With "EX" and no identification, wCampo still receives the empty value.
    if (!Dest.idEstrangeiro.empty() || Dest.UF == "EX") {
        Gerador.wCampo(E::idEstrangeiro, Dest.idEstrangeiro);
        return;
    }
    // Punctuation drops out before the length decides, so "123.456.789-09" counts as 11 digits and
    // goes out as CPF. Any other length than 11 or 14 writes neither element and records no alert
    // here.
    const std::string Documento = SomenteDigitos(Dest.CNPJCPF);
    if (Documento.size() == 11) {
        Gerador.wCampo(E::CPF, Documento);
        if (!CPFValido(Documento)) Gerador.wAlerta(E::CPF.ID, E::CPF.TAG, E::CPF.Descricao, "Conteúdo inválido");
    } else if (Documento.size() == 14) {
        Gerador.wCampo(E::CNPJ, Documento);
        if (!CNPJValido(Documento)) Gerador.wAlerta(E::CNPJ.ID, E::CNPJ.TAG, E::CNPJ.Descricao, "Conteúdo inválido");
    }
}

void TEventoNFe::GerarComprEntrega(const TInfEvento& Evento) {
    namespace E = LEvento::entrega;
    const TDetEvento& Det = Evento.detEvento;
    GerarBlocoAutor(Det);
    // The field's tag goes along with the event's offsets, so dhEntrega and dhHashComprovante can
    // each keep the offset they were read with.
    Gerador.wCampo(E::dhEntrega, DataHoraComFuso(Evento, E::dhEntrega, Det.dhEntrega, Det.cOrgaoAutor));
    Gerador.wCampo(E::nDoc, Det.nDoc);
    // The receiver's name is typed by the user, so it takes the path that gives an alert when the
    // accent option changes it.
    wTextoDigitado(Gerador, E::xNome, Det.xNome);
    Gerador.wCampo(E::latGPS, Det.latGPS);
    Gerador.wCampo(E::longGPS, Det.longGPS);
    Gerador.wCampo(E::hashComprovante, Det.hashComprovante);
    Gerador.wCampo(E::dhHashComprovante,
                   DataHoraComFuso(Evento, E::dhHashComprovante, Det.dhHashComprovante, Det.cOrgaoAutor));
}

void TEventoNFe::GerarAtorInteressado(const TDetEvento& Det) {
    namespace A = LEvento::ator;
    GerarBlocoAutor(Det);
    wLista(Gerador, A::autXML, Det.autXML, [this](const TautXMLCollectionItem& Parte) {
        // Both field numbers are passed because a party may be identified by either CNPJ or CPF.
        Gerador.wCampoCNPJCPF(A::IdCNPJ, A::IdCPF, Parte.CNPJCPF, true, true);
    });
    // Written for both values; taNaoPermite, the value of a field nobody set, goes out without the
    // conditions text.
    Gerador.wCampo(A::tpAutorizacao, AutorizacaoToStr(Det.tpAutorizacao));
    // The layout accepts this one text, accent included: it goes out unfiltered whatever the accent option.
    if (Det.tpAutorizacao == taPermite) Gerador.wCampo(A::xCondUso, A::TextoCondUso, false);
}

}  // namespace nfe
