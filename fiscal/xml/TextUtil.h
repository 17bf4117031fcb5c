#pragma once

#include <string>
#include <string_view>

// Small text routines shared by the fiscal layers. Case folding is ASCII-only, so positions found in a
// folded text hold in the original.

// Removes every character with a code of 32 or below at both ends (or one end).
std::string Trim(std::string_view Texto);
std::string TrimLeft(std::string_view Texto);
std::string TrimRight(std::string_view Texto);

std::string UpperCase(std::string_view Texto);
std::string LowerCase(std::string_view Texto);
bool SameText(std::string_view A, std::string_view B);

// Replaces every occurrence (or only the first) of De by Para; IgnorarCaixa compares ASCII letters without case.
std::string StringReplace(std::string_view Texto, std::string_view De, std::string_view Para, bool Todas = true,
                          bool IgnorarCaixa = false);

bool StartsText(std::string_view Prefixo, std::string_view Texto);  // case ignored
bool StartsStr(std::string_view Prefixo, std::string_view Texto);
bool EndsStr(std::string_view Sufixo, std::string_view Texto);
bool ContainsText(std::string_view Texto, std::string_view Parte);  // case ignored

// Left-pads with Caractere up to Tamanho characters (never cuts).
std::string PadLeft(std::string_view Texto, size_t Tamanho, char Caractere = '0');

// Number of characters (not bytes) of a UTF-8 text.
size_t Utf8Length(std::string_view Texto);
