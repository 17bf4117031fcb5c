#include "app/cte/ListasConfiguracao.h"

#include <iterator>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/MimeCharset.h"
#include "fiscal/xml/ROZuDFeSSLTipos.h"
#include "fiscal/xml/pcnConversao.h"

namespace {

constexpr const char* TipoEmissao[] = {"teNormal", "teContingencia", "teSCAN",  "teDPEC",   "teFSDA",
                                       "teSVCAN",  "teSVCRS",        "teSVCSP", "teOffLine"};
constexpr const char* ModeloCTe[] = {"moCTe", "moCTeOS", "moGTVe"};
constexpr const char* VersaoCTe[] = {"ve200", "ve300"};

// A name list must cover its enumeration exactly.
static_assert(std::size(TipoEmissao) == teOffLine + 1);
static_assert(std::size(ModeloCTe) == cte::moGTVe + 1);
static_assert(std::size(VersaoCTe) == cte::ve300 + 1);

// The names of the values 0 to Ultimo.
template <class E>
std::vector<std::string> Nomes(E Ultimo, std::string (*Nome)(E)) {
    std::vector<std::string> nomes;
    for (int i = 0; i <= static_cast<int>(Ultimo); ++i) nomes.push_back(Nome(static_cast<E>(i)));
    return nomes;
}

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
    for (int i = 0; i < QuantidadeMimeChar; ++i) nomes.push_back(MimeCharNome(MimeCharDeIndice(i)));
    return nomes;
}
