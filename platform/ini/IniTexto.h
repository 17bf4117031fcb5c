#pragma once

#include <cstddef>
#include <string>

class TStringList;

// The largest exchange INI read: a document with thousands of lines takes a few hundred kilobytes.
constexpr size_t TamanhoMaximoIniTroca = 10'000'000;

// Fills Linhas with the lines of an INI given as text or as a file name. A text holding "[", "]" and "=" is INI
// text. Any other text names a file: empty, longer than 254 characters or holding "<" and ">" raises
// EROZuException "String INI informada não é válida."; a missing file raises "Arquivo: <name> não encontrado.".
// A file with a byte-order mark is read in its encoding; one without is UTF-8 when its bytes are valid UTF-8,
// else Windows-1252. A text or file of more than TamanhoMaximoIniTroca bytes raises EROZuException
// "INI grande demais (<size> bytes; o limite é <limit>)" before any of it is read.
// The text is split into lines first; then in each line every escape \x plus two hexadecimal digits becomes the
// character of that code in the 8-bit code page (a code the page lacks, or NUL, becomes a blank). So an escaped
// CR or LF stays inside its value; load the lines with TMemIniFile::SetStrings to keep it there.
void CarregarIniDeTextoOuArquivo(const std::string& IniTextoOuArquivo, TStringList& Linhas);

// A value as written into INI text that CarregarIniDeTextoOuArquivo gives back unchanged: CR and LF become
// "\x0D" and "\x0A", and a backslash that would read as an escape becomes "\x5C".
std::string EscaparValorIni(const std::string& Valor);
