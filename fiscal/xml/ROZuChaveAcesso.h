#pragma once

#include <string>

#include "platform/rtl/Aleatorio.h"
#include "platform/rtl/DateTime.h"

// The 44-digit access key of the electronic fiscal documents (CT-e 57, MDF-e 58, NF-e 55 ...): state code,
// year and month, issuer CNPJ (or CPF with three leading zeros), model, series, number, emission type,
// numeric code and a modulo-11 check digit. Builds keys and their numeric codes, checks keys, takes their
// fields apart and formats keys and numbers for printing, and checks a few other codes of the invoice layout.
// Free functions without state; none raises except where said. Every cut of a text passed in stays within
// it: a cut that does not fit reads as empty (0 for numbers).

// Builds the key. Codigo -1 or 0 draws a random accepted code for Numero; a Codigo below -1 writes zeros.
// A number longer than its field keeps its leftmost digits. With SiteAutorizador -1 the numeric code has 8
// digits, otherwise the site takes one digit and the code 7.
std::string MontarChaveAcesso(int cUF, TDateTime Emissao, const std::string& CNPJCPF, int Serie, int Numero,
                              int TipoEmissao, int Codigo, int Modelo, int SiteAutorizador);
// The 43 digits before the check digit, each field as MontarChaveAcesso writes it and the code in 8 digits,
// nothing drawn: what a key's Id must hold for the document's own fields.
std::string CamposChaveAcesso(int cUF, TDateTime Emissao, const std::string& CNPJCPF, int Modelo, int Serie, int Numero,
                              int TipoEmissao, int Codigo);

// The numeric code derived from a document number, the same for the same number (so a re-sent document keeps
// its key). Not checked against the forbidden codes. A negative number raises EConvertError.
int CodigoNumericoDoNumero(int Numero);
// A code below the number made of Digitos nines that CodigoNumericoAceito accepts for Numero, drawn from the
// system's random source (platform/rtl/Aleatorio.h, which tests pin). Digitos is taken within 1 to 9.
int CodigoNumericoAleatorio(int Numero, int Digitos);
// False when Codigo equals Numero or, for 7 or 8 digits, one of the 20 forbidden codes of that length.
bool CodigoNumericoAceito(int Codigo, int Numero, int Digitos);

// Digito receives the check digit of the first 43 digits of Chave (its other characters ignored); true when
// Chave has exactly 43 digits.
bool DigitoChaveAcesso(int& Digito, const std::string& Chave);
// Judges the key's digits and capital letters (an alphanumeric CNPJ's; a prefix or separators dropped): 44 of them,
// check digit, state code, year and month, and the issuer's CPF or CNPJ.
bool ChaveAcessoCorreta(const std::string& Chave);
// Exactly four digits whose last two are a month.
bool AnoMesValido(const std::string& AAMM);

// Field readers. Each works on the key's digits and capital letters, except ModeloDaChave and the cuts of
// DocumentoEmitenteDaChave, which take the text as passed.
std::string ModeloDaChave(const std::string& Chave);
int CodigoUFDaChave(const std::string& Chave);
int SerieDaChave(const std::string& Chave);
int CodigoNumericoDaChave(const std::string& Chave);
int TipoEmissaoDaChave(const std::string& Chave);
int DigitoDaChave(const std::string& Chave);
// The issuer's CPF (11 characters) where model and series or emission type say so, else the 14-character CNPJ.
std::string DocumentoEmitenteDaChave(const std::string& Chave);
// The state code written in the first two characters of the text as passed; 0 when they are not two digits.
int CodigoUFNoInicioDaChave(const std::string& Chave);
// The key's 44 digits, for a file name built from a key that came from outside; '' when the text does not hold
// exactly 44 digits. Only digits go into a name, so nothing in the key can steer the path.
std::string DigitosDaChaveParaNome(const std::string& Chave);

// "3523 0312 ..." (groups of four of the key's digits and capital letters).
std::string ChaveEmGrupos(const std::string& Chave);
// "000.001.234".
std::string NumeroDocumentoPontuado(const std::string& Numero);

bool RegistroExportacaoValido(const std::string& RE);
bool AtoDrawbackValido(const std::string& Ato);
bool NumeroRECOPIValido(const std::string& RECOPI);
bool CodigoNVEValido(const std::string& NVE);
