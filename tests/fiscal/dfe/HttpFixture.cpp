#include "HttpFixture.h"

#include "TestCertificates.h"

void PrepararFacade(TDFeSSL& ssl, TSSLHttpLib Tipo, const char* ArquivoPFX) {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste(ArquivoPFX));
    ssl.SetSenha(SenhaCertificadoTeste);
    ssl.SetSSLHttpLib(Tipo);
    ssl.ArquivosCA = {CertificadoTeste("ca.pem")};
    // Generous, so that a loaded machine (sanitizer builds, tests in parallel) never trips it by accident.
    ssl.TimeOut = 30000;
}

double SegundosDesde(std::chrono::steady_clock::time_point Inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count();
}
