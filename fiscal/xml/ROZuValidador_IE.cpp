// State registration (inscrição estadual) check: one machine driven by a layout row per state shape.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/ROZuValidador_Comum.h"
#include "platform/rtl/TextUtil.h"

namespace {

enum TRegraIE {
    rgComum,        // digit = m - (sum mod m), after adding Constante
    rgResto,        // digit = sum mod m
    rgVezesDez,     // digit = (sum x 10) mod 11
    rgSomaDezenas,  // each product's tens digit is added as well; then digit = m - (sum mod m)
};

struct TDigitoIE {
    std::array<int8_t, 14> Pesos{};  // by position from the left; 0 leaves the position out
    TRegraIE Regra = rgComum;
    int8_t Modulo = 11;
    int8_t Vira10 = 0;  // what a computed 10 becomes
    int8_t Vira11 = 0;  // what a computed 11 becomes
    int8_t Constante = 0;
};

// Where the state's rule depends on the number itself (a range or a character), the row's variant adjusts
// the digit rules before they are computed.
using TVarianteIE = void (*)(const std::string& Numero, TDigitoIE& Digito);

struct TLayoutIE {
    const char* UF;
    int8_t SeTamanho = 0;    // row applies only to numbers of this length (0: any)
    bool SeInicioP = false;  // row applies only to numbers beginning with "P"
    // One token per character, from the left: "#" a digit, "X"/"Y" the first/second check digit, one other
    // character a fixed one, "a-b" a digit range, "a,b,c" a digit list.
    const char* Padrao = "";
    TDigitoIE D1{};
    TDigitoIE D2{};           // used when the pattern has a "Y"
    int8_t CompletarDe = 0;   // numbers with a length from CompletarDe to CompletarAte are padded to the layout's
    int8_t CompletarAte = 0;  // length whether or not the caller asked for padding
    TVarianteIE Variante = nullptr;
};

constexpr TDigitoIE Padrao{{9, 8, 7, 6, 5, 4, 3, 2}};
constexpr TDigitoIE AC13D1{{4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}};
constexpr TDigitoIE AC13D2{{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}};
constexpr TDigitoIE VezesDez{{9, 8, 7, 6, 5, 4, 3, 2}, rgVezesDez};

// Amapá: the constant and the value of 11 follow the number's range.
void VarianteAP(const std::string& n, TDigitoIE& d) {
    if (n < "030170010") {
        d.Constante = 5;
    } else if (n <= "030190229") {
        d.Constante = 9;
        d.Vira11 = 1;
    }
}

// Goiás: in one old range a computed 10 becomes 1.
void VarianteGO(const std::string& n, TDigitoIE& d) {
    if (n >= "101031050" && n <= "101199979") d.Vira10 = 1;
}

// Bahia: the second character chooses modulus 10 or 11.
void VarianteBA(const std::string& n, TDigitoIE& d) {
    d.Modulo = std::string_view("0123458").find(n[1]) != std::string_view::npos ? 10 : 11;
}

// Rows of a state are tried in order; the first whose condition holds is its layout.
const TLayoutIE LayoutsIE[] = {
    {.UF = "AC", .SeTamanho = 9, .Padrao = "0 1 # # # # # # X", .D1 = Padrao},
    {.UF = "AC", .Padrao = "0 1 # # # # # # # # # X Y", .D1 = AC13D1, .D2 = AC13D2},
    {.UF = "AL", .Padrao = "2 4 # # # # # # X", .D1 = VezesDez},
    {.UF = "AP", .Padrao = "0 3 # # # # # # X", .D1 = Padrao, .Variante = VarianteAP},
    {.UF = "AM", .Padrao = "# # # # # # # # X", .D1 = Padrao},
    {.UF = "BA",
     .Padrao = "# # # # # # # Y X",
     .D1 = {{8, 7, 6, 5, 4, 3, 2}},
     .D2 = {{9, 8, 7, 6, 5, 4, 3, 0, 2}},
     .CompletarDe = 1,
     .CompletarAte = 8,
     .Variante = VarianteBA},
    {.UF = "CE", .Padrao = "0 # # # # # # # X", .D1 = Padrao},
    {.UF = "DF", .Padrao = "0 7,8 # # # # # # # # # X Y", .D1 = AC13D1, .D2 = AC13D2},
    {.UF = "ES", .Padrao = "# # # # # # # # X", .D1 = Padrao},
    {.UF = "GO", .Padrao = "1 0,1,5 # # # # # # X", .D1 = Padrao, .Variante = VarianteGO},
    {.UF = "MA", .Padrao = "1 2 # # # # # # X", .D1 = Padrao},
    {.UF = "MT",
     .Padrao = "# # # # # # # # # # X",
     .D1 = {{3, 2, 9, 8, 7, 6, 5, 4, 3, 2}},
     .CompletarDe = 9,
     .CompletarAte = 9},
    {.UF = "MS", .Padrao = "2 8 # # # # # # X", .D1 = Padrao},
    {.UF = "MG",
     .Padrao = "# # # # # # # # # # # X Y",
     .D1 = {{1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2}, rgSomaDezenas, 10},
     .D2 = {{3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}}},
    {.UF = "PA", .Padrao = "1 5 # # # # # # X", .D1 = Padrao},
    // Paraíba and Piauí fix no leading digits: the authorities' own sample numbers begin with 0.
    {.UF = "PB", .Padrao = "# # # # # # # # X", .D1 = Padrao},
    {.UF = "PR",
     .Padrao = "# # # # # # # # X Y",
     .D1 = {{3, 2, 7, 6, 5, 4, 3, 2}},
     .D2 = {{4, 3, 2, 7, 6, 5, 4, 3, 2}}},
    {.UF = "PE",
     .SeTamanho = 14,
     .Padrao = "1 8 1-9 # # # # # # # # # # X",
     .D1 = {{5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}, rgComum, 11, 0, 1}},
    {.UF = "PE", .Padrao = "# # # # # # # X Y", .D1 = {{8, 7, 6, 5, 4, 3, 2}}, .D2 = Padrao},
    {.UF = "PI", .Padrao = "# # # # # # # # X", .D1 = Padrao},
    {.UF = "RJ", .Padrao = "1,7,8,9 # # # # # # X", .D1 = {{2, 7, 6, 5, 4, 3, 2}}},
    {.UF = "RN", .SeTamanho = 9, .Padrao = "2 0 # # # # # # X", .D1 = VezesDez},
    {.UF = "RN", .Padrao = "2 0 # # # # # # # X", .D1 = {{10, 9, 8, 7, 6, 5, 4, 3, 2}, rgVezesDez}},
    {.UF = "RS", .Padrao = "# # # # # # # # # X", .D1 = {{2, 9, 8, 7, 6, 5, 4, 3, 2}}},
    {.UF = "RO", .SeTamanho = 9, .Padrao = "1-9 # # # # # # # X", .D1 = {{0, 0, 0, 6, 5, 4, 3, 2}, rgComum, 11, 0, 1}},
    {.UF = "RO",
     .Padrao = "# # # # # # # # # # # # # X",
     .D1 = {{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, rgComum, 11, 0, 1}},
    {.UF = "RR", .Padrao = "2 4 # # # # # # X", .D1 = {{1, 2, 3, 4, 5, 6, 7, 8}, rgResto, 9}},
    {.UF = "SC", .Padrao = "# # # # # # # # X", .D1 = Padrao},
    {.UF = "SE", .Padrao = "# # # # # # # # X", .D1 = Padrao},
    {.UF = "SP",
     .SeInicioP = true,
     .Padrao = "P # # # # # # # # X # # #",
     .D1 = {{0, 1, 3, 4, 5, 6, 7, 8, 10}, rgResto}},
    {.UF = "SP",
     .Padrao = "# # # # # # # # X # # Y",
     .D1 = {{1, 3, 4, 5, 6, 7, 8, 10}, rgResto},
     .D2 = {{3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}, rgResto}},
    {.UF = "TO", .SeTamanho = 11, .Padrao = "2 9 0,9 1,2,3,9 # # # # # # X", .D1 = {{9, 8, 0, 0, 7, 6, 5, 4, 3, 2}}},
    {.UF = "TO", .Padrao = "# # # # # # # # X", .D1 = Padrao},
};

const TLayoutIE* EscolherLayout(const std::string& uf, const std::string& numero) {
    for (const auto& l : LayoutsIE) {
        if (uf != l.UF) continue;
        if (l.SeTamanho != 0 && numero.size() != static_cast<size_t>(l.SeTamanho)) continue;
        if (l.SeInicioP && (numero.empty() || numero[0] != 'P')) continue;
        return &l;
    }
    return nullptr;
}

std::vector<std::string_view> Tokens(std::string_view padrao) {
    std::vector<std::string_view> r;
    while (!padrao.empty()) {
        const size_t fim = padrao.find(' ');
        r.push_back(padrao.substr(0, fim));
        if (fim == std::string_view::npos) break;
        padrao.remove_prefix(fim + 1);
    }
    return r;
}

bool Confere(std::string_view token, char c) {
    const bool digito = c >= '0' && c <= '9';
    if (token == "#" || token == "X" || token == "Y") return digito;
    if (token.size() == 1) return c == token[0];
    if (token.size() == 3 && token[1] == '-') return digito && c >= token[0] && c <= token[2];
    return digito && token.find(c) != std::string_view::npos;  // a list such as "1,7,8,9"
}

std::string TextoToken(std::string_view token) {
    if (token == "#") return "0-9";
    if (token == "X") return "DVX";
    if (token == "Y") return "DVY";
    return std::string(token);
}

int CalcularDigito(const std::string& numero, const TDigitoIE& d) {
    int soma = 0;
    for (size_t i = 0; i < numero.size() && i < d.Pesos.size(); ++i) {
        if (d.Pesos[i] == 0 || numero[i] < '0' || numero[i] > '9') continue;
        const int produto = (numero[i] - '0') * d.Pesos[i];
        soma += produto;
        if (d.Regra == rgSomaDezenas) soma += produto / 10;
    }
    int digito = 0;
    switch (d.Regra) {
        case rgComum:
            digito = d.Modulo - (soma + d.Constante) % d.Modulo;
            break;
        case rgResto:
            digito = soma % d.Modulo;
            break;
        case rgVezesDez:
            digito = soma * 10 % 11;
            break;
        case rgSomaDezenas:
            digito = d.Modulo - soma % d.Modulo;
            break;
    }
    if (digito == 10) return d.Vira10;
    if (digito == 11) return d.Vira11;
    return digito;
}

}  // namespace

void TROZuValidador::ValidarIE() {
    std::string& numero = FDoctoValidado;
    if (Trim(UpperCase(numero)) == "ISENTO") return;

    const std::string uf = Trim(UpperCase(Complemento));
    if (uf.empty()) {
        FMsgErro = "Informe a UF no campo Complemento";
        return;
    }
    ValidarUF(uf);
    if (!FMsgErro.empty()) return;

    const bool inicioValido = (numero[0] >= '0' && numero[0] <= '9') || numero[0] == 'P';
    if (!inicioValido || (numero.size() > 1 && !validador::SoDigitos(numero.substr(1)))) {
        FMsgErro = "Caracteres inválidos na Inscrição Estadual";
        return;
    }

    const TLayoutIE* layout = EscolherLayout(uf, numero);
    const auto tokens = layout ? Tokens(layout->Padrao) : std::vector<std::string_view>{};
    const size_t tamanho = tokens.size();
    if (layout && layout->CompletarAte > 0 && numero.size() >= static_cast<size_t>(layout->CompletarDe) &&
        numero.size() <= static_cast<size_t>(layout->CompletarAte))
        numero = PadLeft(numero, tamanho, '0');
    if (AjustarTamanho && tamanho > 0) numero = PadLeft(numero, tamanho, '0');

    const std::string prefixo = "Insc.Estadual inválida para " + uf + " ";
    if (tamanho < 1 || numero.size() != tamanho) {
        FMsgErro = prefixo + "Tamanho inválido: Esperado " + std::to_string(tamanho) +
                   " caracteres, mas foram digitados somente " + std::to_string(numero.size()) + " caracteres.";
        return;
    }

    for (size_t i = 0; i < tamanho; ++i) {
        if (!Confere(tokens[i], numero[i])) {
            FMsgErro = prefixo + "Dígito " + std::to_string(i + 1) + " deveria ser " + TextoToken(tokens[i]) + " ";
            return;
        }
    }

    for (const char lugar : {'X', 'Y'}) {
        size_t posicao = 0;
        while (posicao < tamanho && tokens[posicao] != std::string_view(&lugar, 1)) ++posicao;
        if (posicao == tamanho) continue;
        TDigitoIE regra = lugar == 'X' ? layout->D1 : layout->D2;
        if (layout->Variante) layout->Variante(numero, regra);
        const int digito = CalcularDigito(numero, regra);
        FDigitoCalculado = std::to_string(digito);
        if (numero[posicao] - '0' != digito) {
            FMsgErro = prefixo + "Dígito verificador inválido.";
            AcrescentarDigito(".. Calculado: ");
            return;
        }
    }
}
