// Masks with which documents and windows show numbers.
#include <cctype>
#include <string_view>
#include <vector>

#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/ROZuValidador_Comum.h"
#include "platform/rtl/TextUtil.h"

using validador::ApenasDigitos;

namespace {

// Exactly Tamanho characters: zeros on the left, or the first Tamanho when longer.
std::string NoTamanho(const std::string& Texto, size_t Tamanho) {
    // PadLeft never cuts, so the longer text is cut here first. AplicarMascara alone would keep
    // the last characters of a long text; this keeps the first.
    return Texto.size() >= Tamanho ? Texto.substr(0, Tamanho) : PadLeft(Texto, Tamanho, '0');
}

std::string SemZerosEsquerda(const std::string& Texto) {
    const size_t p = Texto.find_first_not_of('0');
    if (p == std::string::npos) return Texto.empty() ? Texto : "0";  // all zeros keep the last one
    return Texto.substr(p);
}

// A condition left at 0 or false is not tested, and the conditions a row does set must hold
// together. A conditional row has to stand before its state's unconditional one, or it is never
// reached.
struct TMascaraIE {
    const char* UFs;           // blank-separated state letters
    size_t TamanhoMinimo = 0;  // row applies only to registrations of at least this many characters
    size_t TamanhoExato = 0;   // ... or of exactly this many
    bool InicioP = false;      // ... or beginning with "P"
    const char* Mascara = "";
};

// Rows of a state are tried in order; the first whose condition holds gives the mask.
const TMascaraIE MascarasIE[] = {
    {.UFs = "AC", .Mascara = "**.***.***/***-**"},
    {.UFs = "AL AP ES MA PI", .Mascara = "*********"},
    {.UFs = "AM GO MS SE", .Mascara = "**.***.***-*"},
    {.UFs = "BA", .Mascara = "*******-**"},
    {.UFs = "CE PB RR", .Mascara = "********-*"},
    {.UFs = "DF", .Mascara = "***********-**"},
    {.UFs = "MT", .Mascara = "**********-*"},
    {.UFs = "MG", .Mascara = "***.***.***/****"},
    {.UFs = "PA", .Mascara = "**-******-*"},
    {.UFs = "PR", .Mascara = "***.*****-**"},
    {.UFs = "PE", .TamanhoMinimo = 10, .Mascara = "**.*.***.*******-*"},
    {.UFs = "PE", .Mascara = "*******-**"},
    {.UFs = "RJ", .Mascara = "**.***.**-*"},
    {.UFs = "RN", .TamanhoMinimo = 10, .Mascara = "**.*.***.***-*"},
    {.UFs = "RN", .Mascara = "**.***.***-*"},
    {.UFs = "RS", .Mascara = "***/*******"},
    {.UFs = "RO", .TamanhoMinimo = 14, .Mascara = "*************-*"},
    {.UFs = "RO", .Mascara = "***.*****-*"},
    {.UFs = "SC", .Mascara = "***.***.***"},
    {.UFs = "SP", .TamanhoMinimo = 2, .InicioP = true, .Mascara = "*-********.*/***"},
    {.UFs = "SP", .Mascara = "***.***.***.***"},
    {.UFs = "TO", .TamanhoExato = 11, .Mascara = "**.**.******-*"},
    {.UFs = "TO", .Mascara = "**.***.***-*"},
};

// Blanks around both the list and the letters make only whole entries match. The length test keeps
// out a text such as "AL AP", which would otherwise be found inside a row's list.
bool DoEstado(const char* ufs, const std::string& uf) {
    if (uf.size() != 2) return false;
    const std::string lista = std::string(" ") + ufs + " ";
    return lista.find(" " + uf + " ") != std::string::npos;
}

}  // namespace

// Fills the mask from its right end: each "*" takes the next character from the end of the text,
// other bytes are copied. Missing characters become "0", and surplus ones at the left are dropped.
// "1234567" under "****-****" gives "0123-4567".
std::string AplicarMascara(const std::string& Texto, const std::string& Mascara) {
    const auto caracteres = validador::Caracteres(Trim(Texto));
    auto proximo = caracteres.rbegin();
    std::vector<std::string> pecas;  // the result from its end: one piece per mask byte
    for (auto it = Mascara.rbegin(); it != Mascara.rend(); ++it) {
        if (*it == '*')
            pecas.push_back(proximo != caracteres.rend() ? *proximo++ : "0");
        else
            pecas.emplace_back(1, *it);
    }
    // Whole pieces are put back in order, not single bytes, so a piece of several bytes stays
    // intact.
    std::string r;
    for (auto it = pecas.rbegin(); it != pecas.rend(); ++it) r += *it;
    return r;
}

std::string MascararCPF(const std::string& CPF) {
    return AplicarMascara(NoTamanho(ApenasDigitos(CPF), 11), "***.***.***-**");
}

std::string MascararCNPJ(const std::string& CNPJ) {
    return AplicarMascara(NoTamanho(CaracteresCNPJ(CNPJ), 14), "**.***.***/****-**");
}

// Only exactly 14 characters choose the CNPJ mask, so a CNPJ must arrive with its leading zeros.
// An empty document stays empty instead of becoming a mask full of zeros.
std::string MascararCNPJouCPF(const std::string& Documento) {
    const std::string numero = CaracteresCNPJ(Documento);
    if (numero.empty()) return "";
    return numero.size() == 14 ? MascararCNPJ(numero) : MascararCPF(numero);
}

std::string MascararCAEPF(const std::string& CAEPF) {
    return AplicarMascara(NoTamanho(ApenasDigitos(CAEPF), 14), "***.***.***/***-**");
}

// Characters are taken by position, so the plate must come without a separator. The length test
// matters because substr(3, 4) throws on fewer than three characters.
std::string MascararPlaca(const std::string& Placa) {
    const std::string p = Trim(UpperCase(Placa));
    return p.substr(0, 3) + "-" + (p.size() > 3 ? p.substr(3, 4) : "");
}

std::string MascararCEP(const std::string& CEP) {
    std::string d = ApenasDigitos(CEP);
    // Up to five digits are read as the CEP's first part: "1310" becomes "01310", then "01310000",
    // shown as "01310-000". Six or seven digits are taken as a whole CEP that lost its leading
    // zeros.
    if (d.size() < 5) d = PadLeft(d, 5, '0');
    if (d.size() == 5)
        d += "000";
    else
        d = NoTamanho(d, 8);
    return AplicarMascara(d, "*****-***");
}

// An int carries no leading zeros; MascararCEP restores them, so 1310100 gives "01310-100".
std::string MascararCEPNumero(int CEP) { return MascararCEP(std::to_string(CEP)); }

std::string MascararNumeroCheque(const std::string& NumCheque) {
    return AplicarMascara(NoTamanho(Trim(NumCheque), 7), "******-*");
}

std::string MascararPIS(const std::string& PIS) { return AplicarMascara(NoTamanho(Trim(PIS), 11), "**.*****.***.*"); }

std::string MascararSUFRAMA(const std::string& SUFRAMA) { return SUFRAMA; }

std::string MascaraInscricaoEstadual(const std::string& IE, const std::string& UF) {
    const std::string uf = UpperCase(Trim(UF));
    // Punctuation would count towards the length and could choose another row, so the registration
    // should come without it. PE with 9 characters skips the row for 10 or more and gets
    // "*******-**".
    const size_t tamanho = Utf8Length(IE);
    for (const auto& m : MascarasIE) {
        if (!DoEstado(m.UFs, uf)) continue;
        if (m.TamanhoMinimo != 0 && tamanho < m.TamanhoMinimo) continue;
        if (m.TamanhoExato != 0 && tamanho != m.TamanhoExato) continue;
        if (m.InicioP && (IE.empty() || IE[0] != 'P')) continue;
        return m.Mascara;
    }
    // With no matching row, one "*" per character makes AplicarMascara return the registration
    // ungrouped.
    return std::string(tamanho, '*');
}

std::string MascararInscricaoEstadual(const std::string& IE, const std::string& UF) {
    if (UpperCase(Trim(IE)) == "ISENTO") return IE;
    std::string alfanumerico;
    // Letters are kept because SP's "P" chooses a row. The cast is needed since isalnum is
    // undefined for negative values.
    for (char c : IE)
        if (std::isalnum(static_cast<unsigned char>(c))) alfanumerico += c;
    return AplicarMascara(alfanumerico, MascaraInscricaoEstadual(alfanumerico, UF));
}

std::string MascararTelefone(const std::string& Telefone, const std::string& DDDPadrao) {
    std::string d = ApenasDigitos(Telefone);
    // Must be read before the zeros are stripped; the choice of the 0800 mask depends on it.
    const bool comecaComZero = !d.empty() && d[0] == '0';
    d = SemZerosEsquerda(d);
    if (d.empty() || d == "0") return "";
    if (d.size() <= 9 && !DDDPadrao.empty()) d = DDDPadrao.substr(0, 2) + d;
    // Drops a trunk zero after the country code: "5501112345678" has 13 digits and becomes
    // "551112345678", so it gets the 12-digit mask.
    if (d.size() > 12) d = d.substr(0, 2) + SemZerosEsquerda(d.substr(2));

    const char* mascara = "****-****";
    switch (d.size()) {
        case 9:
            mascara = "*****-****";
            break;
        case 10:
            // "08001234567" arrives here as "8001234567"; this mask has 11 places, so
            // AplicarMascara puts the zero back: "0800-123-4567".
            mascara = comecaComZero && d.substr(1, 2) == "00" ? "****-***-****" : "(**)****-****";
            break;
        case 11:
            mascara = "(**)*****-****";
            break;
        case 12:
            mascara = "+**(**)****-****";
            break;
        default:
            if (d.size() >= 13) mascara = "+**(**)*****-****";
    }
    return AplicarMascara(d, mascara);
}
