#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/Arquivos.h"

// Helpers of the certificate tests: files, the openssl command line, and a fixed time zone (São Paulo, no daylight
// saving since 2019) so that local validity dates are exact.
void GravarArquivo(const std::string& Arquivo, const std::string& Dados);
// Runs "openssl" with the arguments and returns its output.
std::string OpenSSL(const std::vector<std::string>& Argumentos);
// The value after "Chave=" in openssl's "Chave=valor" output lines.
std::string ValorSaida(const std::string& Saida, const std::string& Chave);
// The end certificate (PEM, without bag attributes) of a test PFX, extracted with the password given through a file.
std::string PemDoPFX(const std::string& ArquivoPFX, const std::string& Pasta);

class FusoSaoPaulo : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string tzAnterior_;
    bool tinhaTZ_ = false;
};
