/*
 * Checks codes of the fiscal layouts against constant tables and check digits, and offers a few
 * text helpers. The functions keep no state between calls and answer bad input with a plain value
 * such as false, 0, -1 or an empty text. The two state conversions first ask the matching validity
 * check and only then read the table, so a code or abbreviation refused there is never converted.
 * MunicipioValido relies on the same state check for the leading digits of its code.
 */
#include "fiscal/xml/pcnAuxiliar.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

struct TEstado {
    const char* Sigla;
    int Codigo;
};

// The 27 states in the order of the national tables, then the national bodies (90 and 91), which share the
// letters of the federal district.
constexpr TEstado Estados[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32},
    {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41},
    {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42},
    {"SP", 35}, {"SE", 28}, {"TO", 17}, {"DF", 90}, {"DF", 91},
};
// Searches bounded by this number see the states alone, so the rows of the national bodies must
// stay behind them and a row added among the states must raise it.
constexpr size_t NumeroDeEstados = 27;

// Central bank country codes accepted without their check digit being right.
constexpr int PaisesAceitos[] = {
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,  779,
    809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,  981,  1015, 1058, 1082, 1112, 310,  1155, 1198,
    1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885,
    1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461,
    2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018,
    3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697,
    3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421,
    4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936,
    930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428,
    5487, 5568, 9970, 5665, 5738, 5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238,
    6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998,
    699,  7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706, 7722, 7765, 7803,
    7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508,
    8583, 8630, 8664, 8737, 8907, 6653, 8958,
};

// Official municipality codes issued with an irregular check digit: their first six digits admit only them.
constexpr int MunicipiosExcecao[] = {2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962};

// Items of the municipal service list, as inclusive ranges.
constexpr struct {
    // Both ends belong to the range; a single item has De equal to Ate.
    int De, Ate;
} ItensListaServico[] = {
    {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},   {701, 713},
    {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104}, {1201, 1217}, {1302, 1305},
    {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724}, {1801, 1801}, {1901, 1901},
    {2001, 2003}, {2101, 2101}, {2201, 2201}, {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601},
    {2701, 2701}, {2801, 2801}, {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301},
    {3401, 3401}, {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
};

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// --- State codes ---

bool UFValida(const std::string& UF) {
    // "EX" has no row in the table, so it is accepted by itself and SiglaParaCodigoUF later finds
    // no code for it.
    if (UF == "EX") return true;
    return std::any_of(std::begin(Estados), std::begin(Estados) + NumeroDeEstados,
                       [&](const TEstado& e) { return UF == e.Sigla; });
}

bool CodigoUFValido(int Codigo) {
    // Of the two national bodies only 90 passes as a state code; 91 is refused here and therefore gets no
    // letters from CodigoUFParaSigla either.
    if (Codigo == 90) return true;
    return std::any_of(std::begin(Estados), std::begin(Estados) + NumeroDeEstados,
                       [&](const TEstado& e) { return Codigo == e.Codigo; });
}

std::string CodigoUFParaSigla(int Codigo) {
    if (!CodigoUFValido(Codigo)) return "";
    // Here the whole table is walked, not just the states, so that 90 finds its "DF".
    for (const auto& e : Estados)
        if (e.Codigo == Codigo) return e.Sigla;
    return "";
}

int SiglaParaCodigoUF(const std::string& UF) {
    if (!UFValida(UF)) return 0;
    // Stopping at the states makes "DF" give 53, never 90 or 91.
    for (size_t i = 0; i < NumeroDeEstados; ++i)
        if (UF == Estados[i].Sigla) return Estados[i].Codigo;
    return 0;  // "EX"
}

// --- Other codes ---

int VerificarCodigoPais(int cPais) {
    // The table goes first, so a listed code gives 1 even when its check digit is right. Both 1
    // and 0 mean accepted; only -1 is a refusal, so the result must not be read as a bool.
    if (std::find(std::begin(PaisesAceitos), std::end(PaisesAceitos), cPais) != std::end(PaisesAceitos)) return 1;
    if (cPais < 0 || cPais > 9999) return -1;
    const int d1 = cPais / 1000, d2 = cPais / 100 % 10, d3 = cPais / 10 % 10, d4 = cPais % 10;
    // For 1058 the sum is 1*4 + 0*3 + 5*2 = 14, the remainder 3 and the digit 11 - 3 = 8, its last
    // digit.
    const int resto = (d1 * 4 + d2 * 3 + d3 * 2) % 11;
    // Remainders 0 and 1 would give 11 and 10, which are no single digit, so they count as 0.
    const int digito = resto < 2 ? 0 : 11 - resto;
    return digito == d4 ? 0 : -1;
}

bool MunicipioValido(int cMun) {
    // This has to come before the state check, which would refuse 99.
    if (cMun == 9999999) return true;
    // Comparing without the last digit settles these codes before the general rule: 2201919
    // passes, while any other code starting with 220191 is refused even if its check digit
    // computes.
    for (int excecao : MunicipiosExcecao)
        if (cMun / 10 == excecao / 10) return cMun == excecao;
    // Exactly seven digits, so that the division below leaves the two digits of the state.
    if (cMun < 1000000 || cMun > 9999999) return false;
    if (!CodigoUFValido(cMun / 100000)) return false;
    // The four digits after the state number the municipality; 0000 is none.
    if (cMun / 10 % 10000 == 0) return false;

    int soma = 0;
    int peso = 1;
    // The first six digits are weighted 1, 2, 1, 2, 1, 2 from the left, and a product above 9 adds
    // its two digits. For 3550308 that is 3 + (1 + 0) + 5 + 0 + 3 + 0 = 12, so the digit is 10 - 2
    // = 8.
    for (int divisor = 1000000; divisor >= 10; divisor /= 10) {
        int produto = (cMun / divisor % 10) * peso;
        soma += produto > 9 ? produto / 10 + produto % 10 : produto;
        peso = peso == 1 ? 2 : 1;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    const int digito = (10 - soma % 10) % 10;
    return digito == cMun % 10;
}

bool ItemListaServicoValido(int Item) {
    // Numbers in the gaps between ranges are refused: 715 and 1707 are no items.
    return std::any_of(std::begin(ItensListaServico), std::end(ItensListaServico),
                       [&](const auto& faixa) { return Item >= faixa.De && Item <= faixa.Ate; });
}

bool ModeloNFReferenciadaValido(int Modelo, double Versao) {
    return Versao >= 4 ? Modelo == 1 || Modelo == 2 : Modelo == 1;
}

bool InscricaoSuframaValida(const std::string& ISUF) {
    // Punctuation is dropped before counting, and digits after the ninth are ignored.
    const std::string digitos = SomenteDigitos(ISUF);
    if (digitos.size() < 9) return false;
    int soma = 0;
    // The weights run from 9 down to 2. For 123456789 the sum is 156, its remainder by 11 is 2 and
    // the digit 11 - 2 = 9, the ninth.
    for (int i = 0; i < 8; ++i) soma += (digitos[i] - '0') * (9 - i);
    int digito = 11 - soma % 11;
    // The subtraction gives 1 to 11; 10 and 11 become 0.
    if (digito > 9) digito = 0;
    return digito == digitos[8] - '0';
}

// --- Text ---

std::string DataHoraISO(TDateTime DataHora) { return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", DataHora); }

// 7 in two characters gives "07", and 1234 gives "34", losing its front digits without notice. A
// minus sign counts as a character (-5 in three gives "0-5"), so a signed value needs its sign
// written apart, as FormatarDeslocamento does.
std::string InteiroFixoDigitos(int Valor, int Tamanho) {
    if (Tamanho <= 0) return "";
    std::string texto = std::to_string(Valor);
    const size_t tamanho = static_cast<size_t>(Tamanho);
    if (texto.size() < tamanho) return std::string(tamanho - texto.size(), '0') + texto;
    return texto.substr(texto.size() - tamanho);
}

// Unlike with the bare operator, both values are computed before the call, so neither may depend
// on the condition to be valid.
TVariant EscolherVariant(bool Condicao, const TVariant& SeVerdadeiro, const TVariant& SeFalso) {
    return Condicao ? SeVerdadeiro : SeFalso;
}

int PosicaoDesde(const std::string& SubTexto, const std::string& Texto, int Inicio) {
    // A start past the end finds nothing, while one below 1 counts as 1. Searching "a" in "banana"
    // from 3 gives 4.
    if (SubTexto.empty() || Inicio > static_cast<int>(Texto.size())) return 0;
    const size_t de = Inicio < 1 ? 0 : static_cast<size_t>(Inicio - 1);
    const size_t p = Texto.find(SubTexto, de);
    return p == std::string::npos ? 0 : static_cast<int>(p + 1);
}

bool SomenteNumeros(const std::string& Texto) {
    // The test for empty is needed because all_of is true for an empty text. Signs, blanks and
    // separators make the answer false.
    return !Texto.empty() && std::all_of(Texto.begin(), Texto.end(), EhDigito);
}
