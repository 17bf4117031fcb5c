/*
 * Recognises, checks and cleans CNPJs that hold letters, and writes them to the XML generator. The
 * shape test comes first and the check digits are computed only for a number that passes it. The
 * two writers at the end try the letters path and hand the number to the generator's usual members
 * when it reports that nothing was written.
 */
#include "fiscal/xml/CNPJAlfanumerico.h"

#include <algorithm>

#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/TextUtil.h"

namespace {

bool Algarismo(char c) { return c >= '0' && c <= '9'; }
bool Maiuscula(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// For "12ABC34501DE" the weighted sum is 459, which leaves 8 over 11, so the digit is 11 - 8 = 3.
// With that 3 appended the sum is 424, the remainder 6 and the second digit 5.
char DigitoAlfanumerico(std::string_view Texto) {
    int soma = 0, peso = 2;
    for (auto it = Texto.rbegin(); it != Texto.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

bool FormaCNPJAlfanumerico(std::string_view CNPJ) {
    if (CNPJ.size() != 14 || !Algarismo(CNPJ[12]) || !Algarismo(CNPJ[13])) return false;
    const std::string_view raiz = CNPJ.substr(0, 12);
    return std::all_of(raiz.begin(), raiz.end(), [](char c) { return Maiuscula(c) || Algarismo(c); }) &&
           std::any_of(raiz.begin(), raiz.end(), Maiuscula);
}

// The second digit covers the first one too, hence 13 characters. The shape test must stay in
// front, as it guarantees the length that the indexing needs.
bool CNPJAlfanumericoValido(std::string_view CNPJ) {
    return FormaCNPJAlfanumerico(CNPJ) && CNPJ[12] == DigitoAlfanumerico(CNPJ.substr(0, 12)) &&
           CNPJ[13] == DigitoAlfanumerico(CNPJ.substr(0, 13));
}

// Collects both readings in one pass and picks by shape. Small letters fail the shape test and are
// lost with the digits-only result, which is why CNPJCPFLimpo puts the text in capitals first.
std::string CaracteresCNPJ(const std::string& Documento) {
    std::string r, digitos;
    for (char c : Documento) {
        if (c != '.' && c != '/' && c != '-' && c != ' ') r += c;
        if (Algarismo(c)) digitos += c;
    }
    return FormaCNPJAlfanumerico(r) ? r : digitos;
}

std::string CNPJCPFLimpo(const std::string& Documento) { return CaracteresCNPJ(UpperCase(Documento)); }

std::string CaracteresDaChave(std::string_view Chave) {
    std::string r;
    // With no digit in Chave the search returns npos; min turns it into the size, so substr gives
    // an empty view instead of throwing.
    for (char c : Chave.substr(std::min(Chave.find_first_of("0123456789"), Chave.size())))
        if (Algarismo(c) || Maiuscula(c)) r += c;
    return r;
}

bool wCampoCNPJComLetras(TGerador& Gerador, const std::string& ID, const std::string& TAG, const std::string& CNPJ,
                         int16_t ocorrencias, const std::string& Descricao, bool Admite) {
    std::string valor;
    for (char c : CNPJ)
        if (c != '.' && c != '/' && c != '-' && c != ' ') valor += c;
    // Also true for an empty value, which is therefore left to the caller's digits path.
    if (std::all_of(valor.begin(), valor.end(), Algarismo)) return false;
    Gerador.wCampo(tcStr, ID, TAG, 0, 14, ocorrencias, valor, Descricao);
    // The field is already written at this point; a wrong CNPJ only adds an alert.
    if (!Admite)
        Gerador.wAlerta(ID, TAG, Descricao, MsgCNPJComLetras);
    else if (!CNPJAlfanumericoValido(valor))
        Gerador.wAlerta(ID, TAG, Descricao, TGerador::MsgInvalido);
    return true;
}

void wCampoCNPJCPFAlfanumerico(TGerador& Gerador, const std::string& ID1, const std::string& ID2,
                               const std::string& CNPJCPF, bool obrigatorio, bool PreencheZeros) {
    if (!wCampoCNPJComLetras(Gerador, ID1, "CNPJ", CNPJCPF, obrigatorio ? 1 : 0, "CNPJ", true))
        Gerador.wCampoCNPJCPF(ID1, ID2, CNPJCPF, obrigatorio, PreencheZeros);
}

void wCampoCNPJAlfanumerico(TGerador& Gerador, const std::string& ID, const std::string& CNPJ, int cPais,
                            bool obrigatorio) {
    // A country other than Brazil skips the letters path altogether.
    if (cPais != CodigoPaisBrasil ||
        !wCampoCNPJComLetras(Gerador, ID, "CNPJ", CNPJ, obrigatorio ? 1 : 0, "CNPJ(MF)", true))
        Gerador.wCampoCNPJ(ID, CNPJ, cPais, obrigatorio);
}
