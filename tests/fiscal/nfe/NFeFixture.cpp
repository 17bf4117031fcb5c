#include "NFeFixture.h"

#include <stdexcept>

#include "Programa.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "XmlTeste.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

std::string LerDadoNFe(const std::string& Nome) {
    return LerArquivoBytes(ArquivoDadosTeste("nfe/" + Nome));
}

const std::string& NFeTesteAssinada() {
    static const std::string Assinada = [] {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
        ssl.SetSenha(SenhaCertificadoTeste);
        return ssl.Assinar(LerDadoNFe("nfe55.xml"), "NFe", "infNFe");
    }();
    return Assinada;
}

std::string ElementoNFe(const std::string& Texto) { return TextoEntreMarcas(Texto, "<NFe xmlns", "</NFe>", true); }

bool Xmlsec1AceitaNFe(const std::string& XML, const std::string& Pasta) {
    const std::string Arquivo = Pasta + "/assinado.xml";
    GravarArquivoAtomico(Arquivo, XML);
    try {
        ExecutarPrograma({"xmlsec1", "--verify", "--trusted-pem", CertificadoTeste("ca.pem"), "--id-attr:Id",
                          "http://www.portalfiscal.inf.br/nfe:infNFe", Arquivo});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string TextoDoElementoXml(const std::string& XML, const std::string& Nome) {
    DocumentoXml Doc = LerXml(XML);
    return Doc ? TextoDoElemento(xmlDocGetRootElement(Doc.get()), Nome) : "(mal formado)";
}

