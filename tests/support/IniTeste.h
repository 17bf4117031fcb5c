#pragma once

// Test support for the INI exchange texts of every document kind: a parameter for the decimal separator every
// case runs under, and small readers of the written text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ini_teste {

// Runs under the decimal separator of the parameter ("," or "."); the Brazilian settings come back afterwards.
class SeparadorDecimal : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The decimal text of the running separator: "1234,5" or "1234.5".
    static std::string Dec(const std::string& ComVirgula);
};

// The message of what the action raised, "(nada)" when it raised nothing.
std::string Mensagem(const std::function<void()>& Acao);

// The section names of an INI text, in order.
std::vector<std::string> Secoes(const std::string& Texto);
bool TemSecao(const std::string& Texto, const std::string& Secao);
// The key=value lines of one section of an INI text, CR LF after each; "" when the section is missing.
std::string LinhasDaSecao(const std::string& Texto, const std::string& Secao);

}  // namespace ini_teste
