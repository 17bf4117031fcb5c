#include "Xmlsec1.h"

#include <fstream>
#include <stdexcept>

#include "Programa.h"
#include "TestCertificates.h"

bool Xmlsec1Aceita(const std::string& XML, const std::string& Pasta, const std::string& ElementoId) {
    const std::string arquivo = Pasta + "/assinado.xml";
    {
        std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
        saida << XML;
        if (!saida.flush()) throw std::runtime_error("não foi possível gravar " + arquivo);
    }
    try {
        ExecutarPrograma(
            {"xmlsec1", "--verify", "--trusted-pem", CertificadoTeste("ca.pem"), "--id-attr:Id", ElementoId, arquivo});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}
