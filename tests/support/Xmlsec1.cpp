#include "Xmlsec1.h"

#include <fstream>
#include <regex>
#include <stdexcept>

#include "Programa.h"
#include "TestCertificates.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

void Gravar(const std::string& Arquivo, const std::string& XML) {
    std::ofstream saida(Arquivo, std::ios::binary | std::ios::trunc);
    saida << XML;
    if (!saida.flush()) throw std::runtime_error("não foi possível gravar " + Arquivo);
}

// The text without the line ends inside its first element Elemento.
std::string SemLinhasEm(const std::string& Texto, const std::string& Elemento) {
    const size_t de = Texto.find("<" + Elemento + ">"), ate = Texto.find("</" + Elemento + ">", de);
    if (de == std::string::npos || ate == std::string::npos) return Texto;
    return Texto.substr(0, de) + StringReplace(Texto.substr(de, ate - de), "\n", "") + Texto.substr(ate);
}

}  // namespace

bool Xmlsec1Aceita(const std::string& XML, const std::string& Pasta, const std::string& ElementoId) {
    const std::string arquivo = Pasta + "/assinado.xml";
    Gravar(arquivo, XML);
    try {
        ExecutarPrograma(
            {"xmlsec1", "--verify", "--trusted-pem", CertificadoTeste("ca.pem"), "--id-attr:Id", ElementoId, arquivo});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string AssinadoPeloXmlsec1(const std::string& XML, const std::string& Pasta, const std::string& ElementoId) {
    // xmlsec1 fills an empty signature: the digest, the value and the certificate.
    static const std::regex valores(R"(<(DigestValue|SignatureValue)>[^<]*</)"),
        dados(R"(<X509Data>[\s\S]*?</X509Data>)");
    const std::string modelo = Pasta + "/modelo.xml", assinado = Pasta + "/assinado-xmlsec1.xml";
    Gravar(modelo, std::regex_replace(std::regex_replace(XML, valores, "<$1></"), dados, "<X509Data/>"));
    // The key with its certificate alone, so that the signature carries no other.
    ExecutarPrograma({"xmlsec1", "--sign", "--privkey-pem",
                      CertificadoTeste("a1.key") + "," + CertificadoTeste("a1.pem"), "--id-attr:Id", ElementoId,
                      "--output", assinado, modelo});
    // Its value and certificate on one line, as the authority writes them.
    return SemLinhasEm(SemLinhasEm(LerArquivoBytes(assinado), "SignatureValue"), "X509Data");
}
