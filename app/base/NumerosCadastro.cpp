/*
 * Converts registry numbers between the stored form and the masked one shown in windows.
 * NumeroGuardado strips what was typed; NumeroExibido picks a mask by type and length and returns
 * the text unchanged when none fits, so an odd stored value is still displayed.
 */
#include "app/base/NumerosCadastro.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/base/RotinasGerais.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The characters laid into a mask whose '#' each take one; the mask fits the characters' count exactly.
std::string Mascarar(std::string_view Mascara, const std::string& Numero) {
    std::string texto;
    size_t i = 0;
    // With "#####-###", "01001000" becomes "01001-000".
    for (const char c : Mascara) texto += c == '#' ? Numero[i++] : c;
    return texto;
}

struct TMascara {
    TNumeroCadastro Tipo;
    size_t Digitos;
    const char* Mascara;
};
// Digitos must equal the count of '#' in its mask, or Mascarar would read past the number or drop
// its end. Length alone does not choose: 11 characters are a CPF or a phone, so Tipo is matched
// too.
constexpr TMascara Mascaras[] = {
    {TNumeroCadastro::Cep, 8, "#####-###"},
    {TNumeroCadastro::CnpjCpf, 14, "##.###.###/####-##"},
    {TNumeroCadastro::CnpjCpf, 11, "###.###.###-##"},
    {TNumeroCadastro::Telefone, 10, "(##) ####-####"},
    {TNumeroCadastro::Telefone, 11, "(##) #####-####"},
};

// True for an empty text as well, which then matches no mask length and is shown as it is.
bool SoDigitos(const std::string& Texto) {
    return std::all_of(Texto.begin(), Texto.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::string NumeroGuardado(TNumeroCadastro Tipo, const std::string& Texto) {
    if (Tipo == TNumeroCadastro::CnpjCpf) return CNPJCPFLimpo(Texto);
    const std::string digitos = ApenasNumeros(Texto);
    if (Tipo == TNumeroCadastro::InscricaoEstadual && digitos.empty()) return Maiusculas(Trim(Texto));
    return digitos;
}

std::string NumeroExibido(TNumeroCadastro Tipo, const std::string& Guardado) {
    const bool mascaravel =
        SoDigitos(Guardado) || (Tipo == TNumeroCadastro::CnpjCpf && FormaCNPJAlfanumerico(Guardado));
    if (!mascaravel) return Guardado;
    for (const TMascara& m : Mascaras)
        if (m.Tipo == Tipo && m.Digitos == Guardado.size()) return Mascarar(m.Mascara, Guardado);
    return Guardado;
}
