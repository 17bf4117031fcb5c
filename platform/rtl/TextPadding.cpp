/*
 * Fits text and numbers into fixed widths. Text widths are counted in UTF-8 characters rather than
 * bytes, so accented letters take one place, and text that is too long is cut at its end.
 */
#include <string>
#include <vector>

#include "platform/rtl/TextUtil.h"

std::string PreencherEsquerda(std::string_view Texto, size_t Tamanho, char Caractere) {
    size_t n = Utf8Length(Texto);
    if (n >= Tamanho) return Utf8Prefixo(Texto, Tamanho);
    return std::string(Tamanho - n, Caractere).append(Texto);
}

std::string PreencherDireita(std::string_view Texto, size_t Tamanho, char Caractere) {
    size_t n = Utf8Length(Texto);
    if (n >= Tamanho) return Utf8Prefixo(Texto, Tamanho);
    return std::string(Texto).append(Tamanho - n, Caractere);
}

std::string ZerosEsquerda(std::string_view Texto, size_t Tamanho) {
    return PreencherEsquerda(Trim(Texto), Tamanho, '0');
}

// Overlong numbers keep their last digits: 12345 at width 3 gives "345". The sign takes one place
// of the width, so -5 at width 4 gives "-005".
std::string NumeroComZeros(long long Valor, int Tamanho) {
    if (Tamanho <= 0) return "";
    // The magnitude as unsigned so that the smallest long long has a text too.
    unsigned long long magnitude = Valor < 0 ? 0ULL - static_cast<unsigned long long>(Valor) : Valor;
    std::string digitos = std::to_string(magnitude);
    size_t largura = static_cast<size_t>(Valor < 0 ? Tamanho - 1 : Tamanho);
    if (digitos.size() > largura) digitos = digitos.substr(digitos.size() - largura);
    digitos = std::string(largura - digitos.size(), '0') + digitos;
    return Valor < 0 ? "-" + digitos : digitos;
}

// Removes the separators and shares out the free width in their place. "A|B|C" at width 10 has 7
// free places for 2 gaps, so the gaps are 3 and 4 wide.
std::string DistribuirEspacos(std::string_view Texto, size_t Tamanho, std::string_view Separador, bool Aparar,
                              char Caractere) {
    // Cutting first ensures that the parts found below fit into the width.
    std::string texto = Utf8Prefixo(Texto, Tamanho);
    if (Separador.empty() || texto.find(Separador) == std::string::npos)
        return PreencherDireita(texto, Tamanho, Caractere);
    if (Aparar) texto = Trim(texto);

    std::vector<std::string> partes;
    for (size_t de = 0;;) {
        size_t p = texto.find(Separador, de);
        partes.push_back(texto.substr(de, p == std::string::npos ? std::string::npos : p - de));
        if (p == std::string::npos) break;
        de = p + Separador.size();
    }
    // Trimming may have removed the only separator, for instance a space at the end. Without this
    // return the division below would be by zero.
    if (partes.size() == 1) return PreencherDireita(texto, Tamanho, Caractere);
    size_t ocupado = 0;
    for (const auto& parte : partes) ocupado += Utf8Length(parte);
    const size_t separadores = partes.size() - 1;
    const size_t livre = Tamanho > ocupado ? Tamanho - ocupado : 0;
    const size_t base = livre / separadores, resto = livre % separadores;

    std::string r = partes[0];
    for (size_t i = 1; i < partes.size(); ++i) {
        // The last "resto" separators get one more character each.
        size_t run = base + (i - 1 >= separadores - resto ? 1 : 0);
        r.append(run, Caractere);
        r += partes[i];
    }
    return r;
}
