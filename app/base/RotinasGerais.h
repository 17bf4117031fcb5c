#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

// The small text, number and folder routines the program's windows share. Positions count characters, so
// accented text (UTF-8) is handled character by character.

// The characters between the first Inicio and the first Fim, both searched from the start; empty when either
// is missing or Fim does not come after the end of Inicio.
std::string TextoEntre(const std::string& Texto, const std::string& Inicio, const std::string& Fim);

// Without its trailing blanks (character 32 only; tabs stay).
std::string TiraEspacosFinais(const std::string& Texto);

// Accented letters of the Portuguese alphabet become plain ones; every other character stays.
std::string TirarAcentos(const std::string& Texto);
// TirarAcentos, and ":" becomes "."; length unchanged.
std::string TiraAcentos(const std::string& Texto);

// The text before the first Separador; the whole text when it does not occur.
std::string TextoAntesDe(const std::string& Texto, const std::string& Separador);
// At most 255 characters following the first Separador; empty when it does not occur.
std::string TextoDepoisDe(const std::string& Texto, const std::string& Separador);
// Everything after the first Caractere; empty when it does not occur.
std::string TextoAposCaractere(const std::string& Texto, char Caractere);
// Without its leading blanks (character 32 only).
std::string TirarBrancosEsquerda(const std::string& Texto);
inline std::string TirarBrancosDireita(const std::string& Texto) { return TiraEspacosFinais(Texto); }

// Scans the positions 1 to the starting length of Texto over the text as changed so far: where the character
// equals De, it becomes Para. A longer Para pushes the later characters beyond the scan, so they stay unchanged.
std::string TrocaCaractere(const std::string& Texto, const std::string& De, const std::string& Para);
// TrocaCaractere with Para "@0020"; the third argument is not used.
std::string TrocaPor0020(const std::string& Texto, const std::string& De, const std::string& Ignorado);

// A step of cleaning up after a failure: tried, its own failure ignored, so that it never hides the failure being
// reported.
template <typename F>
void Tentar(F&& Passo) {
    try {
        Passo();
    } catch (const std::exception&) {
    }
}

// A date as typed, in the workstation's short date format (dd/MM/yyyy); EConvertError "'<text>' não é uma data
// válida" for a text without a date (empty, "0", a time alone, letters).
TDateTime DataDigitada(const std::string& Texto);
bool DataDigitadaValida(const std::string& Texto);

// Every letter in capitals, accented ones included ("São Paulo" gives "SÃO PAULO").
std::string Maiusculas(const std::string& Texto);

inline std::string ApenasNumeros(const std::string& Texto) { return SomenteDigitos(Texto); }

// The two check digits of a CPF over its digits; anything that CNPJCPFLimpo does not reduce to 11 digits (an
// alphanumeric CNPJ among them) is false. Numbers of eleven equal digits pass.
bool ValidaCPF(const std::string& Numero);
// The two check digits of a CNPJ, weights 2 to 9 from the right: over its digits, or an alphanumeric CNPJ's by
// CNPJAlfanumericoValido (the mask's signs and blanks left out, small letters taken as capitals); anything else
// that does not reduce to 14 digits is false. Numbers of fourteen equal digits pass when their digits compute.
bool ValidaCNPJ(const std::string& Numero);

// Appends the names of the subfolders of Pasta, "." and ".." included, as the system lists them; a folder that
// cannot be read adds nothing.
void ListaPastas(const std::string& Pasta, std::vector<std::string>& Lista);
