#pragma once

#include <cstdint>
#include <string>

// The one rounding rule for document values: the value's shortest decimal form is rounded to the given places,
// halves away from zero (0.125 and 2.675 at two places give 0.13 and 2.68; -0.125 gives -0.13).
// The text has exactly Casas places, at least one integer digit, no thousands separator, and Separador as
// decimal separator; a value that rounds to zero is written without a sign.
std::string FormatarDecimal(double Valor, int Casas, char Separador = '.');

// The same rounding as a number.
double ArredondarDecimal(double Valor, int Casas);

// Number masks in the usual notation: "0" a required digit, "#" an optional one, the first "." the decimal
// point, a "," before it asks for thousands grouping, "%" multiplies by 100; quoted text and other characters
// are copied (before the number when they precede the first digit placeholder, after it otherwise).
// Rounding is FormatarDecimal's. Only the first of ";"-separated sections is used.
std::string FormatFloat(const std::string& Mascara, double Valor, char SeparadorDecimal = '.',
                        char SeparadorMilhar = ',');

// The value by the mask with no thousands separator and SeparadorDecimal as decimal mark; an empty mask gives
// the plain form of up to 15 significant digits ("12.5", "3").
std::string DecimalParaTexto(double Valor, char SeparadorDecimal = '.', const std::string& Mascara = "");
// The value by the mask with "," as decimal and "." as thousands separator; an empty mask means ",0.00".
std::string FormatarDecimalBR(const std::string& Mascara, double Valor);
// FormatarDecimalBR with the mask of the kind: 0..5 "#,##0.00" (all the same text), 6 ",0.000", 7 ",0.0000",
// 8 "#00%"; another kind uses ",0.00".
std::string FormatarValorMascara(int Tipo, double Valor);
// "0" for no places, else ("," with grouping) + "0." + Casas zeros.
std::string MascaraDecimais(int Casas, bool ComMilhar);

// The number in the trimmed text with "." or "," as decimal mark; when several marks occur all but the last are
// dropped (1.234,56 and 1,234.56 read 1234.56). Padrao for an empty text or one that is no number.
double TextoParaDecimalDef(const std::string& Texto, double Padrao);

// The whole text as a whole number of 32 bits, a sign in front allowed; false for anything else (the empty text,
// blanks, a fraction, a number beyond 32 bits).
bool TentarTextoParaInteiro(const std::string& Texto, int32_t& Valor);
// The same, raising EConvertError "'<text>' não é um número inteiro válido" where it fails.
int32_t TextoParaInteiro(const std::string& Texto);
