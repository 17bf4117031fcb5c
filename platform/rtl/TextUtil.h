#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The first Quantidade characters (not bytes) of a UTF-8 text, the whole text when it is shorter.
std::string Utf8Prefixo(std::string_view Texto, size_t Quantidade);
// The last Quantidade characters of a UTF-8 text.
std::string Utf8Sufixo(std::string_view Texto, size_t Quantidade);
// Quantidade characters from the Posicao-th (counted from 1; 0 counts as 1), fewer at the text's end, empty past it.
std::string Utf8Trecho(std::string_view Texto, size_t Posicao, size_t Quantidade);

// The characters 0 to 9 of the text in their order; empty when there are none.
std::string SomenteDigitos(std::string_view Texto);

// The text as XML character data or attribute value: "&", "<", ">", '"' and "'" become "&amp;", "&lt;",
// "&gt;", "&quot;" and "&#39;"; a control character XML 1.0 does not admit (below 32, other than TAB, LF and CR)
// becomes a blank, since not even a character reference may carry it.
std::string EscaparXML(std::string_view Texto);

// TextoVazio: only the empty text; TextoPreenchido: any other (blanks count as content).
inline bool TextoVazio(std::string_view Texto) { return Texto.empty(); }
inline bool TextoPreenchido(std::string_view Texto) { return !Texto.empty(); }
// Messages and literals pass through here; the text is already the system's own.
inline std::string TextoNativo(std::string_view Texto) { return std::string(Texto); }

// The text after the first Inicio up to the next Fim (both marks kept when IncluirMarcas); case-sensitive.
// Empty when Inicio is absent or no Fim follows it.
std::string TextoEntreMarcas(std::string_view Texto, std::string_view Inicio, std::string_view Fim,
                             bool IncluirMarcas = false);

// Two upper-case hexadecimal digits per byte.
std::string TextoParaHex(std::string_view Dados);

// Padding by characters: the text padded with Caractere to Tamanho, or its first Tamanho characters when longer.
std::string PreencherEsquerda(std::string_view Texto, size_t Tamanho, char Caractere = ' ');
std::string PreencherDireita(std::string_view Texto, size_t Tamanho, char Caractere = ' ');
// The trimmed text padded on the left with zeros (a longer text keeps its first Tamanho characters).
std::string ZerosEsquerda(std::string_view Texto, size_t Tamanho);
// The decimal text of Valor with zeros in front, cut to its rightmost Tamanho digits; a negative value keeps
// its sign in front of Tamanho - 1 digits. InteiroComZeros is the same routine under the name some callers use.
std::string NumeroComZeros(long long Valor, int Tamanho);
inline std::string InteiroComZeros(long long Valor, int Tamanho) { return NumeroComZeros(Valor, Tamanho); }

// Spreads the text over Tamanho characters: cut to Tamanho; without Separador in it, padded on the right with
// Caractere; otherwise (trimmed first when Aparar) every Separador becomes an equal run of Caractere so that the
// result is Tamanho long, the remainder going one each to the last separators.
std::string DistribuirEspacos(std::string_view Texto, size_t Tamanho, std::string_view Separador = " ",
                              bool Aparar = true, char Caractere = ' ');

// The items as a Portuguese list: "a", "a e b", "a, b e c"; empty for none.
std::string EnumerarTexto(const std::vector<std::string>& Itens);
