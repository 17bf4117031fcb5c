#pragma once

#include <string>

class TStringList;

// Fills Linhas with the lines of an INI given as text or as a file name. A text holding "[", "]" and "=" is INI
// text: each escape \x plus two hexadecimal digits becomes the character of that code in the 8-bit code page (a
// code the page lacks, or NUL, becomes a blank), then the text is split into lines. Any other text names a
// file: empty, longer than 254 characters or holding "<" and ">" raises EROZuException "String INI informada
// não é válida."; a missing file raises "Arquivo: <name> não encontrado."; an existing one is read as text lines.
// The INI document class loads these lines.
void CarregarIniDeTextoOuArquivo(const std::string& IniTextoOuArquivo, TStringList& Linhas);
