#include "AssinaturaFixture.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "CertFixture.h"
#include "Programa.h"
#include "TestCertificates.h"
#include "TestPaths.h"

std::string CTeTeste(bool Indentado, bool ComSupl) {
    std::ifstream arquivo(PastaFontes() + "/tests/fiscal/dfe/dados/cte-rodoviario.xml", std::ios::binary);
    std::stringstream conteudo;
    conteudo << arquivo.rdbuf();
    std::string xml = conteudo.str();
    if (!ComSupl) xml = std::regex_replace(xml, std::regex(R"(\s*<infCTeSupl>[\s\S]*</infCTeSupl>)"), "");
    if (!Indentado) xml = std::regex_replace(xml, std::regex(R"(>\s*\n\s*<)"), "><");
    while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r')) xml.pop_back();
    return xml;
}

void ConfigurarAssinatura(TDFeSSL& SSL, TSSLXmlSignLib Lib) {
    SSL.SetSSLCryptLib(cryOpenSSL);
    SSL.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    SSL.SetSenha(SenhaCertificadoTeste);
    SSL.SetSSLXmlSignLib(Lib);
}

bool Xmlsec1Aceita(const std::string& XML, const std::string& Pasta) {
    const std::string arquivo = Pasta + "/assinado.xml";
    GravarArquivo(arquivo, XML);
    try {
        ExecutarPrograma({"xmlsec1", "--verify", "--trusted-pem", CertificadoTeste("ca.pem"), "--id-attr:Id",
                          "http://www.portalfiscal.inf.br/cte:infCte", arquivo});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

size_t Ocorrencias(const std::string& Texto, const std::string& Trecho) {
    size_t n = 0;
    for (size_t p = Texto.find(Trecho); p != std::string::npos; p = Texto.find(Trecho, p + Trecho.size())) ++n;
    return n;
}
