/*
 * Prepares the inputs of the XML-signature tests: a CT-e text adapted from a data file, a signing
 * facade set up with the test certificate, and a counter for checking the output. Nothing is kept
 * between calls, so each test gets a fresh text.
 */
#include "AssinaturaFixture.h"

#include "TestCertificates.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

namespace {
bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string CTeTeste(bool Indentado, bool ComSupl) {
    std::string xml = LerArquivoBytes(ArquivoDadosTeste("dfe/cte-rodoviario.xml"));
    if (!ComSupl) {
        const std::string fim = "</infCTeSupl>";
        size_t inicio = xml.find("<infCTeSupl>"), final = xml.find(fim);
        if (inicio != std::string::npos && final != std::string::npos) {
            while (inicio > 0 && Branco(xml[inicio - 1])) --inicio;
            // With inicio 100 and final 150, the length is 150 + 13 - 100 = 63, which takes the
            // closing tag too.
            xml.erase(inicio, final + fim.size() - inicio);
        }
    }
    if (!Indentado) {
        // The blanks of a line break between two tags go, so the document becomes one line.
        std::string linha;
        for (size_t i = 0; i < xml.size(); ++i) {
            if (xml[i] == '>') {
                size_t j = i + 1;
                while (j < xml.size() && Branco(xml[j])) ++j;
                // Blanks without a line break between two tags are kept, as they may be content.
                if (j < xml.size() && xml[j] == '<' && xml.find('\n', i) < j) {
                    linha += '>';
                    // The loop's own increment then lands on the next tag's opening sign.
                    i = j - 1;
                    continue;
                }
            }
            linha += xml[i];
        }
        xml = linha;
    }
    while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r')) xml.pop_back();
    return xml;
}

void ConfigurarAssinatura(TDFeSSL& SSL, TSSLXmlSignLib Lib) {
    SSL.SetSSLCryptLib(cryOpenSSL);
    SSL.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    SSL.SetSenha(SenhaCertificadoTeste);
    SSL.SetSSLXmlSignLib(Lib);
}

size_t Ocorrencias(const std::string& Texto, const std::string& Trecho) {
    size_t n = 0;
    // Matches don't overlap: "aa" occurs twice in "aaaa". Trecho must not be empty, or the search
    // would not advance.
    for (size_t p = Texto.find(Trecho); p != std::string::npos; p = Texto.find(Trecho, p + Trecho.size())) ++n;
    return n;
}
