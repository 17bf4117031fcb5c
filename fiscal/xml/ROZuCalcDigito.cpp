/*
 * Computes weighted check digits and judges CPF and CNPJ numbers with them. Calcular turns the
 * input fields into sum, remainder and digit; Modulo11 runs it on a fresh calculator, and
 * DoisDigitos chains two such runs. The message functions clean the number, refuse wrong shapes
 * before computing, then compare the computed pair with the written one. The bool functions only
 * ask whether the message is empty.
 */
#include "fiscal/xml/ROZuCalcDigito.h"

#include <algorithm>
#include <string_view>

#include "fiscal/xml/CNPJAlfanumerico.h"

#include "platform/rtl/TextUtil.h"

void TROZuCalcDigito::Calcular() {
    SomaDigitos = 0;
    ModuloFinal = 0;
    DigitoFinal = 0;
    const int passo = MultiplicadorFinal >= MultiplicadorInicial ? 1 : -1;
    const int menor = std::min(MultiplicadorInicial, MultiplicadorFinal);
    const int maior = std::max(MultiplicadorInicial, MultiplicadorFinal);
    // A starting weight outside the range is ignored: the default 0 lies outside 2 to 9, so the
    // rightmost character weighs 2.
    int multiplicador =
        MultiplicadorAtual >= menor && MultiplicadorAtual <= maior ? MultiplicadorAtual : MultiplicadorInicial;

    for (auto it = Documento.rbegin(); it != Documento.rend(); ++it) {
        // A non-digit adds nothing but still uses up a weight, so a separator left in Documento
        // shifts the weights of everything to its left.
        int digito = *it >= '0' && *it <= '9' ? *it - '0' : 0;
        int produto = digito * multiplicador;
        // A two-digit product counts as the sum of its digits: 7 times 2 is 14 and adds 5.
        if (FormulaDigito == frModulo10 && produto > 9) produto = produto / 10 + produto % 10;
        SomaDigitos += produto;
        multiplicador += passo;
        if (multiplicador < menor || multiplicador > maior) multiplicador = MultiplicadorInicial;
    }

    switch (FormulaDigito) {
        case frModulo11:
            ModuloFinal = SomaDigitos % 11;
            // Remainders 0 and 1 would give 11 and 10, which are no single digit, so both become
            // 0.
            DigitoFinal = ModuloFinal <= 1 ? 0 : 11 - ModuloFinal;
            break;
        case frModulo10PIS:
            ModuloFinal = SomaDigitos % 11;
            DigitoFinal = 11 - ModuloFinal;
            if (DigitoFinal > 9) DigitoFinal = 0;
            break;
        case frModulo10:
            ModuloFinal = SomaDigitos % 10;
            DigitoFinal = 10 - ModuloFinal;
            if (DigitoFinal > 9) DigitoFinal = 0;
            break;
    }
}

void TROZuCalcDigito::CalculoPadrao() {
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = frModulo11;
}

std::string Modulo11(const std::string& Documento, int MultiplicadorInicial, int MultiplicadorFinal) {
    TROZuCalcDigito calc;
    calc.Documento = Documento;
    calc.MultiplicadorInicial = MultiplicadorInicial;
    calc.MultiplicadorFinal = MultiplicadorFinal;
    calc.Calcular();
    return std::to_string(calc.DigitoFinal);
}

namespace {

std::string Limpar(const std::string& numero) {
    std::string r;
    for (char c : numero)
        if (c != '.' && c != '/' && c != '-') r += c;
    return Trim(UpperCase(r));
}

bool SoDigitos(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The two check digits of a number: each is the frModulo11 digit of everything before it.
std::string DoisDigitos(const std::string& base, int multiplicadorFinal) {
    // For the CPF base 111444777 the weights 2 to 10 sum to 162, remainder 8, digit 3; with that 3
    // appended the sum is 204, remainder 6, digit 5, so the pair is 35.
    std::string d1 = Modulo11(base, 2, multiplicadorFinal);
    return d1 + Modulo11(base + d1, 2, multiplicadorFinal);
}

}  // namespace

std::string MensagemErroCPF(const std::string& CPF, std::string* DigitoCalculado) {
    std::string n = Limpar(CPF);
    if (n.empty()) return "CPF não pode ser vazio.";
    if (n.size() != 11 || !SoDigitos(n)) return "CPF deve ter 11 dígitos. (Apenas números)";
    // Eleven equal digits pass the arithmetic (nine ones give 11), so they must be refused here.
    if (n == std::string(11, n[0])) return "CPF inválido !";
    std::string digitos = DoisDigitos(n.substr(0, 9), 11);
    if (DigitoCalculado) *DigitoCalculado = digitos;
    return n.substr(9) == digitos ? "" : "CPF inválido.";
}

std::string MensagemErroCNPJ(const std::string& CNPJ, std::string* DigitoCalculado) {
    std::string n = Limpar(CNPJ);
    if (n.empty()) return "CNPJ não pode ser vazio.";
    // Tried before the digits-only test, which would refuse a number with letters.
    if (FormaCNPJAlfanumerico(n)) {
        const char d1 = DigitoAlfanumerico(std::string_view(n).substr(0, 12));
        const std::string digitos{d1, DigitoAlfanumerico(n.substr(0, 12) + d1)};
        if (DigitoCalculado) *DigitoCalculado = digitos;
        return n.substr(12) == digitos ? "" : "CNPJ inválido.";
    }
    if (n.size() != 14 || !SoDigitos(n)) return "CNPJ deve ter 14 dígitos. (Apenas números)";
    // Twelve zeros sum to 0 and yield the digits 00, so this number would otherwise pass.
    if (n == std::string(14, '0')) return "CNPJ inválido.";
    std::string digitos = DoisDigitos(n.substr(0, 12), 9);
    if (DigitoCalculado) *DigitoCalculado = digitos;
    return n.substr(12) == digitos ? "" : "CNPJ inválido.";
}

std::string MensagemErroCNPJouCPF(const std::string& Documento) {
    std::string n = Limpar(Documento);
    // The capital letters of an alphanumeric CNPJ count as its digits do.
    const auto caracteres =
        std::count_if(n.begin(), n.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
    // The text goes on as passed because both functions clean it themselves; a CNPJ cut to 11
    // characters or fewer gets the CPF message.
    return caracteres > 11 ? MensagemErroCNPJ(Documento) : MensagemErroCPF(Documento);
}

bool CPFValido(const std::string& CPF) { return MensagemErroCPF(CPF).empty(); }
bool CNPJValido(const std::string& CNPJ) { return MensagemErroCNPJ(CNPJ).empty(); }
bool CNPJouCPFValido(const std::string& Documento) { return MensagemErroCNPJouCPF(Documento).empty(); }
