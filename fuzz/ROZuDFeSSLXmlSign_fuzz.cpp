// The signature check on any text: the libxml2 back-end parses, finds the signature, canonicalizes the signed
// group and checks digest and RSA signature with the certificate the text carries.
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    std::string erro;
    SemFalhaInesperada([&] { ssl.VerificarAssinatura(texto, erro, "infCte"); });
    return 0;
}
