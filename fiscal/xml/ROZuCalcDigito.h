#pragma once

#include <string>

enum TROZuCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

// Weighted check-digit calculator under the number checks of the system.
// Calcular weighs the characters of Documento from right to left (a non-digit counts 0) with multipliers that
// run from MultiplicadorInicial towards MultiplicadorFinal and start again, then derives the digit by formula.
class TROZuCalcDigito {
public:
    std::string Documento;
    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    int MultiplicadorAtual = 0;
    TROZuCalcDigFormula FormulaDigito = frModulo11;

    int SomaDigitos = 0;
    int ModuloFinal = 0;
    int DigitoFinal = 0;

    void Calcular();
    void CalculoPadrao();
};

// The frModulo11 digit of Documento, as text.
std::string Modulo11(const std::string& Documento, int MultiplicadorInicial = 2, int MultiplicadorFinal = 9);

// '' when the number passes its check, else the Portuguese message. The number is cleaned first
// ("." "/" "-" removed, upper-cased, trimmed). DigitoCalculado, when given, receives the two computed check
// digits (left empty when the check stops before computing them).
std::string MensagemErroCPF(const std::string& CPF, std::string* DigitoCalculado = nullptr);
std::string MensagemErroCNPJ(const std::string& CNPJ, std::string* DigitoCalculado = nullptr);
// Checks as a CNPJ when the number has more than 11 digits, else as a CPF.
std::string MensagemErroCNPJouCPF(const std::string& Documento);

bool CPFValido(const std::string& CPF);
bool CNPJValido(const std::string& CNPJ);
bool CNPJouCPFValido(const std::string& Documento);
