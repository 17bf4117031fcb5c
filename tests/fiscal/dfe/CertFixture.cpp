/*
 * Gives the certificate tests their outside help: files written byte for byte, the openssl program
 * run as a command with its output searched by key, and a time zone held for the length of one
 * test. PemDoPFX joins the first two, and has to write the password file before openssl is told to
 * read it.
 */
#include "CertFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "Programa.h"
#include "TestCertificates.h"

void GravarArquivo(const std::string& Arquivo, const std::string& Dados) {
    std::ofstream f(Arquivo, std::ios::binary | std::ios::trunc);
    f << Dados;
}

std::string OpenSSL(const std::vector<std::string>& Argumentos) {
    std::vector<std::string> todos{"openssl"};
    todos.insert(todos.end(), Argumentos.begin(), Argumentos.end());
    return ExecutarPrograma(todos);
}

std::string ValorSaida(const std::string& Saida, const std::string& Chave) {
    std::istringstream linhas(Saida);
    for (std::string linha; std::getline(linhas, linha);)
        if (linha.rfind(Chave + "=", 0) == 0) return linha.substr(Chave.size() + 1);
    return "";
}

std::string PemDoPFX(const std::string& ArquivoPFX, const std::string& Pasta) {
    const std::string senha = Pasta + "/senha.txt";
    GravarArquivo(senha, SenhaCertificadoTeste);
    const std::string saida = OpenSSL({"pkcs12", "-in", ArquivoPFX, "-passin", "file:" + senha, "-nokeys", "-clcerts"});
    // Drops the bag attributes openssl prints before the PEM block. If the marker is absent, find
    // gives npos and substr throws std::out_of_range.
    return saida.substr(saida.find("-----BEGIN CERTIFICATE-----"));
}

void FusoSaoPaulo::SetUp() {
    if (const char* tz = std::getenv("TZ")) {
        tinhaTZ_ = true;
        tzAnterior_ = tz;
    }
    setenv("TZ", "America/Sao_Paulo", 1);
    // The C library takes up the changed TZ here.
    tzset();
}

void FusoSaoPaulo::TearDown() {
    if (tinhaTZ_)
        setenv("TZ", tzAnterior_.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
