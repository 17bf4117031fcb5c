/*
 * Gives tests two signing components, each with its own certificate, and uses the second to build
 * altered copies of authorized files. The altered element is cut out, given another issuer, signed
 * again and put back in its place, while the protocol around it keeps the old digest. That
 * mismatch is what the expected refusal text describes.
 */
#include "AssinadorTeste.h"

#include <stdexcept>

#include "TestCertificates.h"
#include "XmlTeste.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/TextUtil.h"

namespace {

TDFeSSL& Carregado(TDFeSSL& SSL, const std::string& ArquivoPFX) {
    // The components are static, so this loads the certificate on the first call only; library,
    // file and password must be set before loading.
    if (SSL.DadosCertificado().DERBase64.empty()) {
        SSL.SetSSLCryptLib(cryOpenSSL);
        SSL.SetSSLXmlSignLib(xsLibXml2);
        SSL.SetArquivoPFX(CertificadoTeste(ArquivoPFX));
        SSL.SetSenha(SenhaCertificadoTeste);
        SSL.CarregarCertificado();
    }
    return SSL;
}

}  // namespace

TDFeSSL& AssinadorTeste() {
    static TDFeSSL ssl;
    return Carregado(ssl, "a1.pfx");
}

TDFeSSL& AssinadorOutraEmpresa() {
    static TDFeSSL ssl;
    return Carregado(ssl, "a1-outra.pfx");
}

std::string DigValDoAssinado(const std::string& Assinado) {
    const std::string digest = TextoEntreMarcas(Assinado, "<DigestValue>", "</DigestValue>");
    return digest.empty() ? "" : "<digVal>" + digest + "</digVal>";
}

std::string AssinadoDeNovoComOutroEmitente(std::string Texto, const std::string& Documento,
                                           const std::string& InfElemento, const std::string& Emitente) {
    const std::string original = ElementoComNamespace(Texto, Documento);
    // Checked here because an empty text would be found at position 0 and the new element inserted
    // there.
    if (original.empty()) throw std::logic_error("texto sem o elemento " + Documento);
    const std::string alterado = SemAssinaturaComOutroEmitente(original, Emitente);
    // The declaration is dropped because the element goes back inside a larger text, where XML
    // allows none.
    const std::string assinado =
        RetirarDeclaracaoXML(AssinadorOutraEmpresa().Assinar(alterado, Documento, InfElemento));
    // Relies on the element having been returned exactly as it stands in Texto; otherwise find
    // fails and replace throws std::out_of_range.
    Texto.replace(Texto.find(original), original.size(), assinado);
    return Texto;
}

std::string RecusaDeOutroTexto(const std::string& Autorizado, const std::string& Forjado, const std::string& Chave) {
    // One digest comes from the protocol, the other from the new signature.
    return AutorizacaoDeOutroTexto(Chave, TextoEntreMarcas(Autorizado, "<digVal>", "</digVal>"),
                                   TextoEntreMarcas(Forjado, "<DigestValue>", "</DigestValue>"));
}
