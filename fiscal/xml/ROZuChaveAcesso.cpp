/*
 * Builds access keys, checks them and takes them apart, and tests a few other codes of fixed
 * layout. CamposAteEmissao writes the fields both builders share; MontarChaveAcesso adds a code,
 * drawn if asked, and the check digit. On the reading side most functions first reduce the text
 * with CaracteresDaChave, then take 1-based cuts through Corte and turn them into numbers with
 * ValorDoCorte, so a cut that does not fit ends as 0. ChaveAcessoCorreta combines these readers
 * with the CPF and CNPJ checks.
 */
#include "fiscal/xml/ROZuChaveAcesso.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Aleatorio.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

bool SoAlgarismos(std::string_view Texto) {
    return std::all_of(Texto.begin(), Texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numeric codes the authorities refuse: zero, repeated digits and runs of consecutive digits.
constexpr int CodigosProibidos8[] = {
    0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666, 77777777, 88888888, 99999999,
    12345678, 23456789, 34567890, 45678901, 56789012, 67890123, 78901234, 89012345, 90123456, 1234567,
};
constexpr int CodigosProibidos7[] = {
    0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666, 7777777, 8888888, 9999999,
    1234567, 2345678, 3456789, 4567890, 5678901, 6789012, 7890123, 8901234, 9012345, 123456,
};

// Characters Inicio..Inicio+Tamanho-1 (1-based) of Texto, or '' when the cut does not lie wholly within it.
std::string_view Corte(std::string_view Texto, size_t Inicio, size_t Tamanho) {
    // Zero is refused first: with it the unsigned sum would wrap round to Tamanho - 1 and could
    // pass the second test, and substr would then throw.
    if (Inicio < 1 || Inicio - 1 + Tamanho > Texto.size()) return {};
    return Texto.substr(Inicio - 1, Tamanho);
}

// The value of a cut of at most nine digits; 0 when it is empty or holds anything else.
int ValorDoCorte(std::string_view Corte_) {
    // Nine digits reach at most 999999999, which still fits an int.
    if (Corte_.empty() || Corte_.size() > 9) return 0;
    int valor = 0;
    for (char c : Corte_) {
        if (c < '0' || c > '9') return 0;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// A number in a key field of Largura characters: zeros in front, or cut to its leftmost characters.
std::string Campo(const std::string& Texto, size_t Largura) {
    // Field width 3 turns 7 into 007 and 1234 into 123.
    if (Texto.size() >= Largura) return Texto.substr(0, Largura);
    return std::string(Largura - Texto.size(), '0') + Texto;
}
std::string Campo(int Valor, size_t Largura) { return Campo(std::to_string(Valor), Largura); }

std::string_view ModeloDosDigitos(std::string_view Digitos) { return Corte(Digitos, 21, 2); }

int AnoCorrente2Digitos() {
    int ano, mes, dia;
    DecodeDate(Now(), ano, mes, dia);
    return ano % 100;
}

// The key's fields from the state code through the emission type.
std::string CamposAteEmissao(int cUF, TDateTime Emissao, const std::string& CNPJCPF, int Modelo, int Serie, int Numero,
                             int TipoEmissao) {
    int ano, mes, dia;
    DecodeDate(Emissao, ano, mes, dia);
    // The widths 2, 4, 14, 2, 3, 9 and 1 put the fields at characters 1, 3, 7, 21, 23, 26 and 35,
    // 35 in all. The readers below count on these places, so a width cannot change here alone. An
    // 11-character CPF gets three zeros in front and so fills characters 10 to 20.
    return Campo(cUF, 2) + InteiroFixoDigitos(ano % 100, 2) + InteiroFixoDigitos(mes, 2) +
           Campo(CaracteresCNPJ(CNPJCPF), 14) + Campo(Modelo, 2) + Campo(Serie, 3) + Campo(Numero, 9) +
           Campo(TipoEmissao, 1);
}

}  // namespace

// --- Building ---

std::string CamposChaveAcesso(int cUF, TDateTime Emissao, const std::string& CNPJCPF, int Modelo, int Serie, int Numero,
                              int TipoEmissao, int Codigo) {
    return CamposAteEmissao(cUF, Emissao, CNPJCPF, Modelo, Serie, Numero, TipoEmissao) + Campo(Codigo, 8);
}

std::string MontarChaveAcesso(int cUF, TDateTime Emissao, const std::string& CNPJCPF, int Serie, int Numero,
                              int TipoEmissao, int Codigo, int Modelo, int SiteAutorizador) {
    if (Codigo == -1) Codigo = 0;
    if (Codigo == 0)
        // With an authorizer site the code field holds only seven digits, so the draw avoids the
        // forbidden codes of that length.
        Codigo = CodigoNumericoAleatorio(Numero, SiteAutorizador == -1 ? 8 : 7);
    else if (Codigo < -1)
        Codigo = 0;

    std::string chave = CamposAteEmissao(cUF, Emissao, CNPJCPF, Modelo, Serie, Numero, TipoEmissao);
    // The site takes character 36 and the code 37 to 43, so the check digit stays at 44 either
    // way. CodigoNumericoDaChave reads the seven-digit code only for model 66.
    if (SiteAutorizador == -1)
        chave += Campo(Codigo, 8);
    else
        chave += Campo(SiteAutorizador, 1) + Campo(Codigo, 7);

    // The check digit counts an alphanumeric CNPJ's letters; over digits alone it is the plain modulo 11.
    return chave + DigitoAlfanumerico(chave);
}

int CodigoNumericoDoNumero(int Numero) {
    if (Numero < 0) throw EConvertError("'" + std::to_string(Numero) + "' não é um número de documento válido");
    const std::string numero = std::to_string(Numero);
    std::string s;
    // Ten copies guarantee the nine characters each pass below reads, even for a one-digit number.
    for (int i = 0; i < 10; ++i) s += numero;
    for (int passo = 0; passo < 9; ++passo) {
        int soma = 0;
        // Each pass weighs the first nine characters with 2 to 10 and puts the remainder in front.
        // For Numero 1 the first sum is 54, remainder 10, which adds two characters; the next sum
        // is 51, remainder 7. Nine passes add at least nine characters, so the eight kept at the
        // end are all from remainders. Numero 0 yields code 0.
        for (int i = 0; i < 9; ++i) soma += (s[i] - '0') * (i + 2);
        s = std::to_string(soma % 11) + s;
    }
    return ValorDoCorte(std::string_view(s).substr(0, 8));
}

// A key's numeric code protects it from being guessed: the system's source is cryptographic, never clock-seeded.
int CodigoNumericoAleatorio(int Numero, int Digitos) {
    // With nine digits at most, the power of ten fits uint32_t and the code fits int.
    Digitos = std::clamp(Digitos, 1, 9);
    uint32_t limite = 1;
    for (int i = 0; i < Digitos; ++i) limite *= 10;
    limite -= 1;  // the number made of Digitos nines, itself excluded
    int codigo;
    // A refused code is drawn afresh, not adjusted. At most 21 values are refused for 7 or 8
    // digits and one for other lengths, so the loop seldom repeats.
    do codigo = static_cast<int>(AleatorioAbaixoDe(limite));
    while (!CodigoNumericoAceito(codigo, Numero, Digitos));
    return codigo;
}

bool CodigoNumericoAceito(int Codigo, int Numero, int Digitos) {
    if (Codigo == Numero) return false;
    // Codes are compared as numbers, so 1234567 in the eight-digit list stands for 01234567.
    auto proibido = [Codigo](const auto& lista) {
        return std::find(std::begin(lista), std::end(lista), Codigo) != std::end(lista);
    };
    if (Digitos == 8) return !proibido(CodigosProibidos8);
    if (Digitos == 7) return !proibido(CodigosProibidos7);
    return true;
}

// --- Checking ---

bool DigitoChaveAcesso(int& Digito, const std::string& Chave) {
    const std::string digitos = SomenteDigitos(Chave);
    // The digit is computed whatever the length: a full 44-digit key still gets the digit of its
    // first 43 although the result is false.
    Digito = std::atoi(Modulo11(digitos.substr(0, 43), 2, 9).c_str());
    return digitos.size() == 43;
}

bool ChaveAcessoCorreta(const std::string& Chave) {
    // Only the key's characters are judged, so every cut below reads the key's own fields whatever surrounds
    // them. Letters stand only where an alphanumeric CNPJ does (characters 7 to 18), and then the check digit
    // counts them too.
    const std::string chave = CaracteresDaChave(Chave);
    // The length is tested first because the fixed positions below rely on it. The digits-only
    // part starts at character 19, so the last two characters of an alphanumeric CNPJ must be
    // digits.
    if (chave.size() != 44 || !SoAlgarismos(chave.substr(0, 6)) || !SoAlgarismos(chave.substr(18))) return false;
    if (chave[43] != DigitoAlfanumerico(chave.substr(0, 43))) return false;
    if (!CodigoUFValido(ValorDoCorte(Corte(chave, 1, 2)))) return false;
    if (!AnoMesValido(chave.substr(2, 4))) return false;
    // The cleaned key is passed, not Chave, because this function cuts the text as it stands and a
    // prefix would shift every field.
    const std::string documento = DocumentoEmitenteDaChave(chave);
    if (!SoAlgarismos(documento)) return CNPJAlfanumericoValido(documento);
    return documento.size() == 11 ? CPFValido(documento) : CNPJValido(documento);
}

bool AnoMesValido(const std::string& AAMM) {
    if (AAMM.size() != 4 || !SomenteNumeros(AAMM)) return false;
    const int mes = ValorDoCorte(Corte(AAMM, 3, 2));
    return mes >= 1 && mes <= 12;
}

// --- Field readers ---

std::string ModeloDaChave(const std::string& Chave) { return std::string(Corte(Chave, 21, 2)); }

int CodigoUFDaChave(const std::string& Chave) { return ValorDoCorte(Corte(CaracteresDaChave(Chave), 1, 2)); }

int SerieDaChave(const std::string& Chave) {
    const std::string d = CaracteresDaChave(Chave);
    // Model 59 has a nine-character series, 23 to 31, where the others have three.
    return ValorDoCorte(ModeloDosDigitos(d) == "59" ? Corte(d, 23, 9) : Corte(d, 23, 3));
}

int CodigoNumericoDaChave(const std::string& Chave) {
    const std::string d = CaracteresDaChave(Chave);
    const std::string_view modelo = ModeloDosDigitos(d);
    if (modelo == "66") return ValorDoCorte(Corte(d, 37, 7));
    if (modelo == "59") return ValorDoCorte(Corte(d, 38, 6));
    return ValorDoCorte(Corte(d, 36, 8));
}

int TipoEmissaoDaChave(const std::string& Chave) {
    const std::string d = CaracteresDaChave(Chave);
    // In model 59 character 35 falls between the series (23 to 31) and the code (38 to 43), so no
    // emission type is read.
    return ModeloDosDigitos(d) == "59" ? 0 : ValorDoCorte(Corte(d, 35, 1));
}

int DigitoDaChave(const std::string& Chave) {
    const std::string d = CaracteresDaChave(Chave);
    // 0 also stands for an empty text or a final letter, so it does not prove that the key ends in
    // a zero.
    return d.empty() || d.back() < '0' || d.back() > '9' ? 0 : d.back() - '0';
}

std::string DocumentoEmitenteDaChave(const std::string& Chave) {
    const std::string modelo = ModeloDaChave(Chave);
    bool cpf = false;
    // Series 915 means a CPF for models 55 and 65 but a CNPJ for model 58, whose range starts at
    // 920; model 57 goes by emission type 3 instead. The CPF cut starts at 10 to skip the three
    // zeros of padding.
    if (modelo == "55" || modelo == "65") {
        const int serie = SerieDaChave(Chave);
        cpf = serie >= 910 && serie <= 969;
    } else if (modelo == "57") {
        cpf = TipoEmissaoDaChave(Chave) == 3;
    } else if (modelo == "58") {
        const int serie = SerieDaChave(Chave);
        cpf = serie >= 920 && serie <= 969;
    }
    return std::string(cpf ? Corte(Chave, 10, 11) : Corte(Chave, 7, 14));
}

int CodigoUFNoInicioDaChave(const std::string& Chave) { return ValorDoCorte(Corte(Chave, 1, 2)); }

std::string DigitosDaChaveParaNome(const std::string& Chave) {
    std::string digitos = SomenteDigitos(Chave);
    // A key with letters in its CNPJ has fewer than 44 digits and so gives an empty name.
    return digitos.size() == 44 ? digitos : std::string();
}

// --- Print formats ---

std::string ChaveEmGrupos(const std::string& Chave) {
    const std::string d = CaracteresDaChave(Chave);
    std::string r;
    for (size_t i = 0; i < d.size(); i += 4) {
        if (i > 0) r += ' ';
        r += d.substr(i, 4);
    }
    return r;
}

std::string NumeroDocumentoPontuado(const std::string& Numero) {
    // Padding to nine characters keeps the three cuts in range; a longer number keeps its leftmost
    // nine, so 1234567890 prints as 123.456.789.
    const std::string n = Campo(Trim(Numero), 9);
    return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3);
}

// --- Other codes of the invoice layout ---

bool RegistroExportacaoValido(const std::string& RE) {
    // An empty or all-zero code counts as not filled in and passes.
    if (RE.empty() || RE == "000000000000") return true;
    if (RE.size() != 12 || !SomenteNumeros(RE)) return false;
    const int ano = ValorDoCorte(Corte(RE, 1, 2));
    // The first two digits are a year at most one away from the current one: in a year ending in
    // 24, 23 to 25 pass. The last three must be at least 001.
    if (std::abs(ano - AnoCorrente2Digitos()) > 1) return false;
    return ValorDoCorte(Corte(RE, 10, 3)) >= 1;
}

bool AtoDrawbackValido(const std::string& Ato) {
    std::string d = SomenteDigitos(Ato);
    // The longer form loses its first two digits, so 20230012345 is judged as 230012345, whose
    // first two digits are the year.
    if (d.size() == 11) d = d.substr(2);
    if (d.size() != 9) return false;
    const int ano = ValorDoCorte(Corte(d, 1, 2));
    if (std::abs(ano - AnoCorrente2Digitos()) > 2) return false;
    return Modulo11(d.substr(0, 8), 2, 9) == d.substr(8, 1);
}

bool NumeroRECOPIValido(const std::string& RECOPI) {
    const std::string d = SomenteDigitos(RECOPI);
    if (d.size() != 20) return false;
    // The ranges 1 to 18 and 1 to 19 give each digit its own weight, the rightmost weighing 1,
    // with no restart. The second digit also covers the first.
    return Modulo11(d.substr(0, 18), 1, 18) == d.substr(18, 1) && Modulo11(d.substr(0, 19), 1, 19) == d.substr(19, 1);
}

bool CodigoNVEValido(const std::string& NVE) {
    if (NVE.size() != 6) return false;
    auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return letra(NVE[0]) && letra(NVE[1]) && SomenteNumeros(NVE.substr(2));
}
