#pragma once

// Alphanumeric CNPJs: twelve capital letters or digits and two check digits that count the letters, as the MDF-e
// layout admits them; access keys that carry one; and how the writer takes a CNPJ holding letters in any layout:
// as given, never cut to its digits. Free functions without state; none raises.

#include <cstdint>
#include <string>
#include <string_view>

class TGerador;

// The writer's alert for a CNPJ with letters in a layout whose pattern admits digits only.
inline constexpr const char* MsgCNPJComLetras = "CNPJ com letras não admitido por este leiaute";

// The modulo 11 digit of Texto with weights 2 to 9 from the right, each character worth its code less that of "0"
// (a digit its own value, a capital letter 17 to 42); a remainder below 2 gives '0'.
char DigitoAlfanumerico(std::string_view Texto);
// Fourteen characters: twelve capital letters or digits, at least one a letter, then two digits.
bool FormaCNPJAlfanumerico(std::string_view CNPJ);
// FormaCNPJAlfanumerico, with both check digits right.
bool CNPJAlfanumericoValido(std::string_view CNPJ);
// The characters of a CNPJ or CPF as a key or a mask holds them: an alphanumeric CNPJ's (separators and blanks
// dropped), letters kept; of any other number, its digits.
std::string CaracteresCNPJ(const std::string& Documento);
// A CNPJ or CPF as typed, read or imported, cleaned for keeping: CaracteresCNPJ of it with its letters in capitals,
// so that "12.abc.345/01de-35" keeps its fourteen characters as "12ABC34501DE35" and any other number its digits.
std::string CNPJCPFLimpo(const std::string& Documento);
// The characters of a key: its digits and the capital letters an alphanumeric CNPJ brings, from its first digit
// (the state's code) on; separators and a prefix such as "CTe" are dropped.
std::string CaracteresDaChave(std::string_view Chave);

// A CNPJ holding more than digits, blanks and the separators "." "/" "-" is written as given (separators and blanks
// dropped), never cut to its digits: where Admite (the layout's pattern admits alphanumeric CNPJs) with "Conteúdo
// inválido" when it is no correct one, elsewhere with MsgCNPJComLetras naming the field. False, with nothing
// written, for a number of digits only.
bool wCampoCNPJComLetras(TGerador& Gerador, const std::string& ID, const std::string& TAG, const std::string& CNPJ,
                         int16_t ocorrencias, const std::string& Descricao, bool Admite);

// TGerador::wCampoCNPJCPF and TGerador::wCampoCNPJ for a layout that admits alphanumeric CNPJs: a CNPJ with letters
// kept and checked by its rule, any other number as those members write it.
void wCampoCNPJCPFAlfanumerico(TGerador& Gerador, const std::string& ID1, const std::string& ID2,
                               const std::string& CNPJCPF, bool obrigatorio = true, bool PreencheZeros = true);
void wCampoCNPJAlfanumerico(TGerador& Gerador, const std::string& ID, const std::string& CNPJ, int cPais,
                            bool obrigatorio);
