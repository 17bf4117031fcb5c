// The checks of every kind except the state registration (ROZuValidador_IE.cpp).
#include <algorithm>
#include <iterator>
#include <string_view>

#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/ROZuValidador_Comum.h"
#include "platform/rtl/TextUtil.h"

using validador::SoDigitos;

namespace {

// "EX" is accepted as a state but has no row in FaixasCEP, so a postal code checked with
// Complemento "EX" ends in "CEP inválido para EX !".
constexpr std::string_view UFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX"};

// Text comparison orders the codes as numbers only because both sides have eight digits, which
// ValidarCEP makes sure of first. A state may own several rows (AM, DF and GO do), so a search has
// to go on after a row of the right state that does not hold the code.
struct TFaixaCEP {
    const char* UF;
    const char* Inicio;
    const char* Fim;
};

// Postal-code ranges of each state, inclusive, compared as eight-digit texts.
constexpr TFaixaCEP FaixasCEP[] = {
    {"SP", "01000000", "19999999"}, {"RJ", "20000000", "28999999"}, {"ES", "29000000", "29999999"},
    {"MG", "30000000", "39999999"}, {"BA", "40000000", "48999999"}, {"SE", "49000000", "49999999"},
    {"PE", "50000000", "56999999"}, {"AL", "57000000", "57999999"}, {"PB", "58000000", "58999999"},
    {"RN", "59000000", "59999999"}, {"CE", "60000000", "63999999"}, {"PI", "64000000", "64999999"},
    {"MA", "65000000", "65999999"}, {"PA", "66000000", "68899999"}, {"AP", "68900000", "68999999"},
    {"AM", "69000000", "69299999"}, {"AM", "69400000", "69899999"}, {"RR", "69300000", "69399999"},
    {"AC", "69900000", "69999999"}, {"DF", "70000000", "72799999"}, {"DF", "73000000", "73699999"},
    {"GO", "72800000", "72999999"}, {"GO", "73700000", "76799999"}, {"RO", "76800000", "76999999"},
    {"TO", "77000000", "77999999"}, {"MT", "78000000", "78899999"}, {"MS", "79000000", "79999999"},
    {"PR", "80000000", "87999999"}, {"SC", "88000000", "89999999"}, {"RS", "90000000", "99999999"},
};

// Held as numbers, so leading zeros vanish: the prefix "019" is 19 and falls in the first row.
struct TFaixaPrefixo {
    int Inicio;
    int Fim;
};

// GS1 prefixes assigned to member organizations (three digits, inclusive).
constexpr TFaixaPrefixo FaixasPrefixoGTIN[] = {
    {0, 19},    {20, 29},   {30, 39},   {40, 49},   {50, 59},   {60, 139},  {200, 299}, {300, 379}, {380, 380},
    {383, 383}, {385, 385}, {387, 387}, {389, 389}, {400, 440}, {450, 459}, {490, 499}, {460, 469}, {470, 470},
    {471, 471}, {474, 489}, {500, 509}, {520, 521}, {528, 528}, {529, 529}, {530, 530}, {531, 531}, {535, 535},
    {539, 539}, {540, 549}, {560, 560}, {569, 569}, {570, 579}, {590, 590}, {594, 594}, {599, 599}, {600, 601},
    {603, 603}, {604, 604}, {608, 608}, {609, 609}, {611, 611}, {613, 613}, {615, 615}, {616, 616}, {618, 629},
    {640, 649}, {690, 699}, {700, 709}, {729, 729}, {730, 739}, {740, 746}, {750, 750}, {754, 755}, {759, 759},
    {760, 769}, {770, 771}, {773, 773}, {775, 775}, {777, 777}, {778, 779}, {780, 780}, {784, 784}, {786, 786},
    {789, 790}, {800, 839}, {840, 849}, {850, 850}, {858, 858}, {859, 859}, {860, 860}, {865, 865}, {867, 867},
    {868, 869}, {870, 879}, {880, 880}, {884, 884}, {885, 885}, {888, 888}, {890, 890}, {893, 893}, {896, 896},
    {899, 899}, {900, 919}, {930, 939}, {940, 949}, {950, 950}, {951, 951}, {955, 955}, {958, 958}, {960, 969},
    {977, 977}, {978, 979}, {980, 980}, {981, 984}, {990, 999},
};

// Characters an e-mail address may not contain (the first is a blank).
constexpr std::string_view ProibidosEmail = " àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³";

// Meaningful only for '0' to '9'; the checks call it after SoDigitos has accepted the number.
int Digito(char c) { return c - '0'; }

// An empty text counts as all equal; s[0] is then never read.
bool TodosIguais(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [&](char c) { return c == s[0]; });
}

// Check digit of a GS1 number: the digits before it, padded to 13, weighted 3 and 1 from the rightmost (3).
int DigitoGTIN(const std::string& corpo) {
    // Weights run from the right, so the added zeros change nothing in the sum and one routine
    // serves the four GTIN lengths.
    const std::string n = PadLeft(corpo, 13, '0');
    int soma = 0;
    int peso = 3;
    for (auto it = n.rbegin(); it != n.rend(); ++it) {
        soma += Digito(*it) * peso;
        peso = peso == 3 ? 1 : 3;
    }
    // For the body "1234567" the sum is 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60. 10 - 0 gives 10, which
    // the outer remainder turns into the digit 0, so "12345670" passes.
    return (10 - soma % 10) % 10;
}

}  // namespace

void TROZuValidador::ValidarCPF() {
    Ajustar(11);
    // The returned text becomes the outcome as it stands, since Validar takes an empty message for
    // success. The digit comes back through the pointer and is shown only on failure.
    FMsgErro = MensagemErroCPF(FDoctoValidado, &FDigitoCalculado);
    if (!FMsgErro.empty()) AcrescentarDigito(".. Dígito calculado: ");
}

void TROZuValidador::ValidarCNPJ() {
    Ajustar(14);
    FMsgErro = MensagemErroCNPJ(FDoctoValidado, &FDigitoCalculado);
    if (!FMsgErro.empty()) AcrescentarDigito(".. Digito calculado: ");
}

void TROZuValidador::ValidarUF(const std::string& UF) {
    // The match is exact, so callers pass the state already trimmed and upper-cased: Limpar does
    // it for docUF, ValidarCEP for Complemento.
    if (std::find(std::begin(UFs), std::end(UFs), UF) == std::end(UFs)) FMsgErro += "UF inválido: " + UF;
}

void TROZuValidador::ValidarCheque() {
    // No length is imposed on a cheque number: its last digit is the check digit and whatever
    // precedes it is the body.
    if (!SoDigitos(FDoctoValidado)) {
        FMsgErro = "Digite apenas os números do Cheque";
        return;
    }
    // FModulo lives as long as the validator, and the PIS and CNS checks change its formula or
    // multipliers. Starting from the standard settings keeps one check from inheriting those of
    // another.
    FModulo.CalculoPadrao();
    FModulo.Documento = FDoctoValidado.substr(0, FDoctoValidado.size() - 1);
    FModulo.Calcular();
    FDigitoCalculado = std::to_string(FModulo.DigitoFinal);
    if (FDoctoValidado.back() - '0' != FModulo.DigitoFinal) {
        FMsgErro = "Número de Cheque inválido.";
        AcrescentarDigito(".. Dígito correto: ");
    }
}

void TROZuValidador::ValidarPIS() {
    Ajustar(11);
    if (FDoctoValidado.size() != 11 || !SoDigitos(FDoctoValidado)) {
        FMsgErro = "PIS deve ter 11 dígitos. (Apenas números)";
        return;
    }
    FModulo.CalculoPadrao();
    // Must follow CalculoPadrao, which sets up the standard calculation that this formula
    // replaces.
    FModulo.FormulaDigito = frModulo10PIS;
    FModulo.Documento = FDoctoValidado.substr(0, 10);
    FModulo.Calcular();
    FDigitoCalculado = std::to_string(FModulo.DigitoFinal);
    if (Digito(FDoctoValidado[10]) != FModulo.DigitoFinal) {
        FMsgErro = "PIS inválido.";
        AcrescentarDigito(".. Dígito calculado: ");
    }
}

void TROZuValidador::ValidarCEP() {
    Ajustar(8);
    if (FDoctoValidado.size() != 8 || !SoDigitos(FDoctoValidado)) {
        FMsgErro = "CEP deve ter 8 dígitos. (Apenas números)";
        return;
    }
    // Limpar works on the document only, so the state is trimmed and upper-cased here. An empty
    // one skips both state checks.
    const std::string uf = Trim(UpperCase(Complemento));
    if (!uf.empty()) {
        ValidarUF(uf);
        if (!FMsgErro.empty()) return;
    }
    auto dentro = [&](const TFaixaCEP& f) { return FDoctoValidado >= f.Inicio && FDoctoValidado <= f.Fim; };
    // Tried against every state first, so a code in no range gets the general message. "78950000"
    // lies between the MT and MS rows and fails here.
    if (std::none_of(std::begin(FaixasCEP), std::end(FaixasCEP), dentro)) {
        FMsgErro = "CEP inválido !";
        return;
    }
    // "01310100" with "RJ" passes the search above through the SP row but finds no RJ row, which
    // gives "CEP inválido para RJ !".
    if (!uf.empty() && std::none_of(std::begin(FaixasCEP), std::end(FaixasCEP),
                                    [&](const TFaixaCEP& f) { return f.UF == uf && dentro(f); }))
        FMsgErro = "CEP inválido para " + uf + " !";
}

// Luhn check. The weights 2, 1, 2, ... are counted from the digit next to the check digit, which is what the
// card schemes do; counting from the left would agree for 16 digits but reject valid 15-digit cards.
void TROZuValidador::ValidarCartaoCredito() {
    if (!SoDigitos(FDoctoValidado)) {
        FMsgErro = "Cartão deve ter apenas Números";
        return;
    }
    int soma = 0;
    int peso = 2;
    // The decrement inside the condition makes the first index the one left of the check digit and
    // lets the unsigned counter stop at 0 without wrapping.
    for (size_t i = FDoctoValidado.size() - 1; i-- > 0;) {
        const int produto = Digito(FDoctoValidado[i]) * peso;
        // A product reaches at most 18, so its quotient and remainder by 10 are its two digits.
        // For "79927398713" the sum is 67 and the digit (10 - 7) % 10 = 3, the last one.
        soma += produto / 10 + produto % 10;
        peso = 3 - peso;
    }
    const int digito = (10 - soma % 10) % 10;
    FDigitoCalculado = std::to_string(digito);
    if (Digito(FDoctoValidado.back()) != digito) {
        FMsgErro = "Numero do Cartão Inválido.";
        AcrescentarDigito(".. Dígito calculado: ");
    }
}

void TROZuValidador::ValidarSuframa() {
    if (FDoctoValidado.size() < 9 || !SoDigitos(FDoctoValidado)) {
        FMsgErro = "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)";
        return;
    }
    // The ninth digit is checked against the first eight. A longer number is accepted, and what
    // follows the ninth only has to be digits.
    FDigitoCalculado = Modulo11(FDoctoValidado.substr(0, 8), 2, 9);
    if (FDoctoValidado.substr(8, 1) != FDigitoCalculado) {
        FMsgErro = "Número SUFRAMA inválido.";
        AcrescentarDigito(" Dígito calculado: ");
    }
}

void TROZuValidador::ValidarGTIN() {
    if (!SoDigitos(FDoctoValidado)) {
        FMsgErro = "Código GTIN inválido, o código GTIN deve conter somente números.";
        return;
    }
    const size_t n = FDoctoValidado.size();
    // There is no padding to a kind's length here, because four lengths are valid and zeros would
    // turn one into another.
    if (n != 8 && n != 12 && n != 13 && n != 14) {
        FMsgErro = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
        return;
    }
    const int digito = DigitoGTIN(FDoctoValidado.substr(0, n - 1));
    FDigitoCalculado = std::to_string(digito);
    if (Digito(FDoctoValidado.back()) != digito) {
        FMsgErro = "Código GTIN inválido.";
        AcrescentarDigito(" Dígito calculado: ");
    }
}

void TROZuValidador::ValidarRenavam() {
    Ajustar(11);
    if (FDoctoValidado.size() != 11 || !SoDigitos(FDoctoValidado)) {
        FMsgErro = "RENAVAM deve ter 11 dígitos. (Apenas números)";
        return;
    }
    // Multipliers 2 to 9 from the right, starting again at 2, give the weights 3, 2, 9 ... 2 from the left.
    FModulo.CalculoPadrao();
    FModulo.Documento = FDoctoValidado.substr(0, 10);
    FModulo.Calcular();
    // Works from the raw weighted sum instead of the calculator's final digit. The body
    // "0000000001" sums to 2, and 20 % 11 gives 9. The body "0000000006" sums to 12, and 120 % 11
    // gives 10, which becomes 0.
    int digito = FModulo.SomaDigitos * 10 % 11;
    if (digito == 10) digito = 0;
    FDigitoCalculado = std::to_string(digito);
    if (Digito(FDoctoValidado[10]) != digito) {
        FMsgErro = "RENAVAM inválido.";
        AcrescentarDigito(".. Dígito calculado: ");
    }
}

void TROZuValidador::ValidarEmail() {
    const std::string& email = FDoctoValidado;
    // Counts characters, not bytes, so an accented letter counts once.
    if (Utf8Length(email) < 8) {
        FMsgErro = "e-mail não pode conter menos do que 8 caracteres!";
        return;
    }
    const size_t arroba = email.find('@');
    // Exactly one "@", at least one dot, no two dots in a row, and neither sign at either end.
    bool valido = arroba != std::string::npos && email.find('@', arroba + 1) == std::string::npos &&
                  email.find('.') != std::string::npos && email.find("..") == std::string::npos &&
                  email.front() != '.' && email.front() != '@' && email.back() != '.' && email.back() != '@';
    // Reads the neighbours of "@", which exist only because the tests above refused an "@" at
    // either end. A dot is also required somewhere after it.
    if (valido)
        valido =
            email[arroba - 1] != '.' && email[arroba + 1] != '.' && email.find('.', arroba + 1) != std::string::npos;
    if (valido) {
        // Searched as whole characters: the accented letters share lead bytes, so a search by
        // bytes would also refuse letters outside the list.
        for (const auto& c : validador::Caracteres(ProibidosEmail))
            if (email.find(c) != std::string::npos) valido = false;
    }
    if (!valido) FMsgErro = "e-mail inválido!";
}

void TROZuValidador::ValidarCNH() {
    const std::string& n = FDoctoValidado;
    // Ajustar is not called for this kind, so a shorter number is refused even with AjustarTamanho
    // on.
    if (n.size() != 11 || !SoDigitos(n)) {
        FMsgErro = "C.N.H. deve ter 11 dígitos. (Apenas números)";
        return;
    }
    if (TodosIguais(n)) {
        FMsgErro = "C.N.H. não deve conter números repetidos !";
        return;
    }
    int soma1 = 0;
    int soma2 = 0;
    for (int i = 0; i < 9; ++i) {
        // The same nine digits are weighted twice, 9 down to 1 and 1 up to 9. "123456789" gives
        // 165 and 285, with remainders 0 and 10; the 10 becomes 0, so the full number ends in
        // "00".
        soma1 += Digito(n[i]) * (9 - i);
        soma2 += Digito(n[i]) * (i + 1);
    }
    int d1 = soma1 % 11;
    int correcao = 0;
    // A first remainder of 10 is written as 0 but also takes 2 from the second digit. The body
    // "000000050" gives 10 and 40: the first digit is 0, the second 40 % 11 - 2 = 5.
    if (d1 == 10) correcao = -2;
    if (d1 > 9) d1 = 0;
    int d2 = soma2 % 11 + correcao;
    // After the correction, a remainder of 0 becomes -2 and then 9, while 1 becomes -1, then 10,
    // and ends as 0 on the next line.
    if (d2 < 0) d2 += 11;
    if (d2 > 9) d2 = 0;
    FDigitoCalculado = std::to_string(d1) + std::to_string(d2);
    // The message never carries the expected digits, even with ExibeDigitoCorreto; DigitoCalculado
    // still gives them.
    if (n.substr(9) != FDigitoCalculado) FMsgErro = "C.N.H. Inválida !!";
}

void TROZuValidador::ValidarPrefixoGTIN() {
    // Runs the whole GTIN check first, so the number is known to be digits of a valid length
    // before the prefix is cut out and converted.
    ValidarGTIN();
    if (!FMsgErro.empty()) return;
    const std::string n = PadLeft(FDoctoValidado, 14, '0');
    // In the padded form the prefix follows the first digit: "7891234567895" becomes
    // "07891234567895" and gives 789. An eight-digit number has six zeros in front, so its prefix
    // starts after them: "12345670" gives 123. The choice looks at the zeros, not at the length
    // typed.
    const int prefixo = std::stoi(n.compare(0, 6, "000000") != 0 ? n.substr(1, 3) : n.substr(6, 3));
    if (std::none_of(std::begin(FaixasPrefixoGTIN), std::end(FaixasPrefixoGTIN),
                     [&](const TFaixaPrefixo& f) { return prefixo >= f.Inicio && prefixo <= f.Fim; }))
        FMsgErro = "Prefixo \"" + std::to_string(prefixo) + "\" do GTIN \"" + FDocumento + "\" informado inválido";
}

void TROZuValidador::ValidarCAEPF() {
    Ajustar(14);
    const std::string& n = FDoctoValidado;
    if (n.size() != 14 || !SoDigitos(n)) {
        FMsgErro = "CAEPF deve ter 14 dígitos. (Apenas números)";
        return;
    }
    // Refused before any digit is computed, so DigitoCalculado stays empty.
    if (n == std::string(14, '0')) {
        FMsgErro = "CAEPF inválido.";
        return;
    }
    const std::string d1 = Modulo11(n.substr(0, 12), 2, 9);
    // The second digit covers the first, so the order of these two calls matters.
    const std::string d2 = Modulo11(n.substr(0, 12) + d1, 2, 9);
    // The pair is read as one number and shifted by 12, wrapping at 100. Digits 9 and 5 give 95 +
    // 12 = 107, then 7, written "07". One subtraction is enough, since 99 + 12 is 111.
    int valor = std::stoi(d1) * 10 + std::stoi(d2) + 12;
    if (valor >= 100) valor -= 100;
    FDigitoCalculado = PadLeft(std::to_string(valor), 2, '0');
    if (n.substr(12) != FDigitoCalculado) {
        FMsgErro = "CAEPF inválido.";
        AcrescentarDigito(".. Digito calculado: ");
    }
}

void TROZuValidador::ValidarPlaca() {
    // Checks only the length and the kind of character, not where the letters stand: "ABC1234" and
    // "ABC1D23" both pass. The hyphen of "ABC-1234" is already gone with the default IgnorarChar.
    const bool alfanumerica = std::all_of(FDoctoValidado.begin(), FDoctoValidado.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (FDoctoValidado.size() != 7 || !alfanumerica) FMsgErro = "Placa deve ter 7 dígitos. (Somente letras e números)";
}

// A card number holding anything but digits is refused outright: the weighted sums would read a letter as 0
// and could otherwise accept it.
void TROZuValidador::ValidarCNS() {
    Ajustar(15);
    const std::string& n = FDoctoValidado;
    if (Utf8Length(n) != 15) {
        FMsgErro = "O número do Cartão Nacional do SUS deve ter 15 dígitos";
        return;
    }
    // Once only digits are left, each character is one byte, so the fixed positions below are
    // right.
    bool valido = SoDigitos(n);
    if (valido && (n[0] == '1' || n[0] == '2')) {
        // The first eleven digits weighted 15 down to 5: multipliers 5 to 15 from the right.
        FModulo.CalculoPadrao();
        FModulo.MultiplicadorInicial = 5;
        FModulo.MultiplicadorFinal = 15;
        FModulo.Documento = n.substr(0, 11);
        FModulo.Calcular();
        std::string esperado = n.substr(0, 11);
        // Numbers starting with 1 or 2 are rebuilt from their first eleven digits and compared
        // whole. A remainder of 1 would call for the digit 10, so "001" is used instead of "000".
        // Its 1 stands where the weight is 2, hence the + 2: the remainder becomes 3 and the digit
        // 11 - 3 = 8.
        if (FModulo.ModuloFinal == 1)
            esperado += "001" + std::to_string(11 - (FModulo.SomaDigitos + 2) % 11);
        else
            esperado += "000" + std::to_string(FModulo.DigitoFinal);
        valido = n == esperado;
    } else if (valido && (n[0] == '7' || n[0] == '8' || n[0] == '9')) {
        // Numbers starting with 7, 8 or 9 have no separate check digit: all fifteen digits,
        // weighted 15 down to 1, must give a sum divisible by 11.
        FModulo.CalculoPadrao();
        FModulo.MultiplicadorInicial = 1;
        FModulo.MultiplicadorFinal = 15;
        FModulo.Documento = n;
        FModulo.Calcular();
        valido = FModulo.ModuloFinal == 0;
    } else {
        valido = false;
    }
    if (!valido) FMsgErro = "O número do Cartão Nacional do SUS informado é inválido!";
}
