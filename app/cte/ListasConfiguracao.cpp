/*
 * Supplies the texts of the settings lists and the natures of operation. A list's position is the
 * ordinal of the enumeration value it stands for, so order matters as much as spelling. Names come
 * either from literal arrays, whose sizes are checked at compile time, or from a naming function
 * called for each ordinal. The natures are handed out as a view of a constant array whose lengths
 * are also checked when building.
 */
#include "app/cte/ListasConfiguracao.h"

#include <iterator>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/MimeCharset.h"
#include "fiscal/xml/ROZuDFeSSLTipos.h"
#include "fiscal/xml/pcnConversao.h"

namespace {

// Keep these in the order of the enumeration: the assertion further down compares only the number
// of names, so two swapped entries would still build and a stored position would then show the
// wrong name.
constexpr const char* TipoEmissao[] = {"teNormal", "teContingencia", "teSCAN",  "teDPEC",   "teFSDA",
                                       "teSVCAN",  "teSVCRS",        "teSVCSP", "teOffLine"};
constexpr const char* ModeloCTe[] = {"moCTe", "moCTeOS", "moGTVe"};
constexpr const char* VersaoCTe[] = {"ve200", "ve300"};

// Shortened where the full description is longer than the CT-e takes: "Prest. serv. transp." for "Prestação de
// serviço de transporte", "estab." for "estabelecimento", keeping the words that tell one nature from another.
constexpr const char* Naturezas[] = {
    "5352 Prestação de serviço de transporte a estab. industrial",
    "6352 Prestação de serviço de transporte a estab. industrial",
    "5353 Prestação de serviço de transporte a estab. comercial",
    "6353 Prestação de serviço de transporte a estab. comercial",
    "5357 Prestação de serviço de transporte a não contribuinte",
    "6357 Prestação de serviço de transporte a não contribuinte",
    "7358 Prestação de serviço de transporte",
    "7949 Outra saída de merc. ou prest. serv. não especificada",
    "1206 Anulação de valor de prestação de serv. de transporte",
    "2206 Anulação de valor de prestação de serv. de transporte",
    "3206 Anulação de valor de prestação de serv. de transporte",
    "5206 Anulação de valor de aquisição de serv. de transporte",
    "5351 Prest. serv. transp. p/ exec. serv. da mesma natureza",
    "5354 Prest. serv. transp. a prestador de serv. de comunic.",
    "5355 Prest. serv. transp. a geradora ou distrib. de energia",
    "5356 Prest. serv. transp. a estab. de produtor rural",
    "5359 Prest. serv. transp. de merc. dispensada de nota fiscal",
    "5360 Prest. serv. transp. a contrib. substituto no transp.",
    "5601 Transferência de crédito de ICMS acumulado",
    "5602 Transf. saldo credor de ICMS p/ outro estabelecimento",
    "5603 Ressarcimento de ICMS retido por subst. tributária",
    "5605 Transf. saldo devedor de ICMS de outro estabelecimento",
    "5606 Utilização de saldo credor de ICMS p/ compensar débitos",
    "5932 Prest. serv. transp. iniciada fora da UF de inscrição",
    "5949 Outra saída de merc. ou prest. serv. não especificada",
    "6206 Anulação de valor de aquisição de serv. de transporte",
    "6351 Prest. serv. transp. p/ exec. serv. da mesma natureza",
    "2206 Anulação de valor de prestação de serv. de transporte.",
    "1206 Anulação de valor de prestação de serv. de transporte.",
};

// Characters of a UTF-8 text: its bytes that begin one.
constexpr int Caracteres(const char* Texto) {
    // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80; the others
    // are counted. "ção" has 5 bytes, two of them continuations, and gives 3.
    int n = 0;
    for (; *Texto; ++Texto) n += (static_cast<unsigned char>(*Texto) & 0xC0) != 0x80;
    return n;
}
constexpr bool NaturezasCabem() {
    for (const char* n : Naturezas)
        if (Caracteres(n) > TamanhoNaturezaOperacao) return false;
    return true;
}
// A nature longer than the limit stops the build, so no text has to be cut at run time.
static_assert(NaturezasCabem());

// A name list must cover its enumeration exactly.
static_assert(std::size(TipoEmissao) == teOffLine + 1);
// The last enumerator's ordinal plus one is the number of values, given that they run from 0
// without gaps: three names need moGTVe to be 2.
static_assert(std::size(ModeloCTe) == cte::moGTVe + 1);
static_assert(std::size(VersaoCTe) == cte::ve300 + 1);

// The names of the values 0 to Ultimo.
template <class E>
std::vector<std::string> Nomes(E Ultimo, std::string (*Nome)(E)) {
    // Ultimo is included and must be the last enumerator: a value added after it would be left out
    // of the list without any build error. The ordinals must have no gaps, since each integer up
    // to it is cast to E.
    std::vector<std::string> nomes;
    for (int i = 0; i <= static_cast<int>(Ultimo); ++i) nomes.push_back(Nome(static_cast<E>(i)));
    return nomes;
}

// Taking the array by reference keeps its size N, which a plain pointer would lose.
template <size_t N>
std::vector<std::string> Lista(const char* const (&Nomes)[N]) {
    return std::vector<std::string>(std::begin(Nomes), std::end(Nomes));
}

}  // namespace

std::vector<std::string> NomesTipoEmissao() { return Lista(TipoEmissao); }
std::vector<std::string> NomesModeloCTe() { return Lista(ModeloCTe); }
std::vector<std::string> NomesVersaoCTe() { return Lista(VersaoCTe); }

std::vector<std::string> NomesSSLLib() { return Nomes(libCustom, NomeSSLLib); }
std::vector<std::string> NomesSSLCryptLib() { return Nomes(cryWinCrypt, NomeSSLCryptLib); }
std::vector<std::string> NomesSSLHttpLib() { return Nomes(httpIndy, NomeSSLHttpLib); }
std::vector<std::string> NomesSSLXmlSignLib() { return Nomes(xsLibXml2, NomeSSLXmlSignLib); }
std::vector<std::string> NomesSSLType() { return Nomes(LT_SSHv2, NomeSSLType); }

std::vector<std::string> NomesMimeChar() {
    std::vector<std::string> nomes;
    // Here the bound is a count and so is excluded, unlike Ultimo in Nomes.
    for (int i = 0; i < QuantidadeMimeChar; ++i) nomes.push_back(MimeCharNome(MimeCharDeIndice(i)));
    return nomes;
}

// No copy is made; the span stays valid for the whole run because the array is static.
std::span<const char* const> NaturezasOperacao() { return Naturezas; }
