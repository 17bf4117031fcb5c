/*
 * Turns values of the SSL enumerations into their names, using one table per enumeration indexed
 * by the ordinal. The asserts compare only sizes: the order of each table must be kept by hand,
 * and an assert must name the new last value when one is appended.
 */
#include "fiscal/xml/ROZuDFeSSLTipos.h"

#include <iterator>

namespace {

constexpr const char* NomesLib[] = {"libNone",     "libOpenSSL", "libCapicom", "libCapicomSoapHttp",
                                    "libWinCrypt", "libCustom"};
constexpr const char* NomesCryptLib[] = {"cryNone", "cryOpenSSL", "cryCapicom", "cryWinCrypt"};
constexpr const char* NomesHttpLib[] = {"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL", "httpIndy"};
constexpr const char* NomesXmlSignLib[] = {"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom", "xsLibXml2"};
constexpr const char* NomesType[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                     "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};

// Each list names its enumeration's values, all of them, in order.
static_assert(std::size(NomesLib) == libCustom + 1);
static_assert(std::size(NomesCryptLib) == cryWinCrypt + 1);
static_assert(std::size(NomesHttpLib) == httpIndy + 1);
static_assert(std::size(NomesXmlSignLib) == xsLibXml2 + 1);
static_assert(std::size(NomesType) == LT_SSHv2 + 1);

template <size_t N>
std::string Nome(const char* const (&Nomes)[N], int Valor) {
    // The negative test comes first because the cast would turn a negative ordinal into a huge
    // one. N comes from the table itself, so a TSSLLib value of 7 gives the text 7.
    return Valor >= 0 && static_cast<size_t>(Valor) < N ? Nomes[Valor] : std::to_string(Valor);
}

}  // namespace

std::string NomeSSLLib(TSSLLib Valor) { return Nome(NomesLib, Valor); }
std::string NomeSSLCryptLib(TSSLCryptLib Valor) { return Nome(NomesCryptLib, Valor); }
std::string NomeSSLHttpLib(TSSLHttpLib Valor) { return Nome(NomesHttpLib, Valor); }
std::string NomeSSLXmlSignLib(TSSLXmlSignLib Valor) { return Nome(NomesXmlSignLib, Valor); }
std::string NomeSSLType(TSSLType Valor) { return Nome(NomesType, Valor); }
