/*
 * Supplies the key, date, XML fragment and signature values the event tests share. The signature
 * helpers work through one test signer.
 */
#include "EventoFixture.h"

#include "AssinadorTeste.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

std::string ChaveCTe(int cUF) {
    return MontarChaveAcesso(cUF, EncodeDate(2024, 3, 1), CNPJEmitente, 1, 123, 1, 12345678, 57, -1);
}

TDateTime DataEvento() { return EncodeDateTime(2024, 3, 10, 10, 0, 0); }

std::string DetalheComNamespace(const std::string& Xml, const std::string& Tag) {
    const std::string corpo = TextoEntreMarcas(Xml, "<" + Tag + ">", "</" + Tag + ">", true);
    if (corpo.empty()) return "";
    // The cut text still has its opening tag, so the name's length plus 2 skips "<", the name and
    // ">". Only a tag without attributes is found; otherwise the result is empty.
    return "<" + Tag + " xmlns=\"http://www.portalfiscal.inf.br/cte\">" + corpo.substr(Tag.size() + 2);
}

TDFeSSL& AssinadorDeTeste() { return AssinadorTeste(); }

void PreencherAssinaturaDeTeste(cte::TInfEventoCollectionItem& Item, const std::string& TextoAssinado) {
    TDFeSSL& ssl = AssinadorDeTeste();
    Item.signature.URI = "#" + Item.InfEvento.Id;
    // Digest and signature come from the same text; the last argument of the second call asks for
    // the signature.
    Item.signature.DigestValue = ssl.CalcHash(TextoAssinado, dgstSHA1, outBase64);
    Item.signature.SignatureValue = ssl.CalcHash(TextoAssinado, dgstSHA1, outBase64, true);
    Item.signature.X509Certificate = ssl.DadosCertificado().DERBase64;
}
