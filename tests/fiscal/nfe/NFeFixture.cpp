/*
 * Loads the NF-e test texts, signs one and has the results checked, in thin wrappers that give
 * shared helpers the NF-e folder, element names and namespace.
 */
#include "NFeFixture.h"

#include "AssinadorTeste.h"
#include "TestPaths.h"
#include "XmlTeste.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

std::string LerDadoNFe(const std::string& Nome) { return LerArquivoBytes(ArquivoDadosTeste("nfe/" + Nome)); }

TDFeSSL& AssinadorNFe() { return AssinadorTeste(); }

const std::string& NFeTesteAssinada() {
    // Initialised on the first call, so tests that never ask for it do not pay for signing.
    static const std::string Assinada = AssinadorNFe().Assinar(LerDadoNFe("nfe55.xml"), "NFe", "infNFe");
    return Assinada;
}

std::string ElementoNFe(const std::string& Texto) { return TextoEntreMarcas(Texto, "<NFe xmlns", "</NFe>", true); }

bool Xmlsec1AceitaNFe(const std::string& XML, const std::string& Pasta) {
    return Xmlsec1Aceita(XML, Pasta, "http://www.portalfiscal.inf.br/nfe:infNFe");
}

std::string TextoDoElementoXml(const std::string& XML, const std::string& Nome) {
    DocumentoXml Doc = LerXml(XML);
    // The root is read only when parsing gave a document.
    return Doc ? TextoDoElemento(xmlDocGetRootElement(Doc.get()), Nome) : "(mal formado)";
}
