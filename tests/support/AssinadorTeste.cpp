#include "AssinadorTeste.h"

#include "TestCertificates.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

TDFeSSL& AssinadorTeste() {
    static TDFeSSL ssl;
    if (ssl.DadosCertificado().DERBase64.empty()) {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
        ssl.SetSenha(SenhaCertificadoTeste);
        ssl.CarregarCertificado();
    }
    return ssl;
}
