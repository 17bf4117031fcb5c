/*
 * Decides whether a back-end kind can be used here and words the refusal when it cannot. Each
 * RecusaBiblioteca overload turns its enum value into a name and passes it, with the name of its
 * own list's default, to Recusa, which searches one table shared by the four lists.
 */
#include "fiscal/dfe/BibliotecasDisponiveis.h"

#include <string_view>

namespace {

// One row per kind that cannot work here, by its name, with the reason.
struct TRecusa {
    // Keying by name lets one table serve four enum types; it must equal what the NomeSSL
    // functions return, letter case included.
    std::string_view Nome;
    const char* Motivo;
};

constexpr const char* SemBiblioteca = "sem ela o programa não lê certificados, não assina e não transmite";
constexpr const char* Capicom = "usa o CAPICOM, componente do Windows que não existe neste sistema";
constexpr const char* Repositorio =
    "usa o repositório de certificados do Windows, que não existe neste sistema (aqui o repositório é a pasta de "
    "certificados do programa e os tokens e cartões A3)";
constexpr const char* WinInet = "usa o WinINet ou o WinHTTP, componentes do Windows que não existem neste sistema";
constexpr const char* MsXml = "usa o MSXML, componente do Windows que não existe neste sistema";

// A kind without a row counts as working, so one that cannot work here needs a row or it is
// accepted silently.
constexpr TRecusa Recusas[] = {
    {"libNone", SemBiblioteca},   {"cryNone", SemBiblioteca},
    {"httpNone", SemBiblioteca},  {"xsNone", SemBiblioteca},
    {"libCapicom", Capicom},      {"libCapicomSoapHttp", Capicom},
    {"cryCapicom", Capicom},      {"xsMsXmlCapicom", Capicom},
    {"libWinCrypt", Repositorio}, {"cryWinCrypt", Repositorio},
    {"httpWinINet", WinInet},     {"httpWinHttp", WinInet},
    {"xsMsXml", MsXml},           {"xsXmlSec", "não faz parte deste sistema"},
};

std::string Recusa(const std::string& Nome, const std::string& Funciona) {
    for (const TRecusa& r : Recusas)
        if (r.Nome == Nome)
            return "A opção " + Nome + " não funciona neste sistema: " + r.Motivo + ". Use " + Funciona +
                   ": ela lê certificados A1 (arquivo PFX ou pasta de certificados) e A3 (token ou cartão), assina "
                   "e transmite por HTTPS.";
    return "";
}

}  // namespace

// The suggested replacement comes from the same list as the refused value, so a refused crypt kind
// is answered with another crypt kind.
std::string RecusaBiblioteca(TSSLLib Valor) { return Recusa(NomeSSLLib(Valor), NomeSSLLib(BibliotecaPadrao)); }
std::string RecusaBiblioteca(TSSLCryptLib Valor) {
    return Recusa(NomeSSLCryptLib(Valor), NomeSSLCryptLib(CryptLibPadrao));
}
std::string RecusaBiblioteca(TSSLHttpLib Valor) { return Recusa(NomeSSLHttpLib(Valor), NomeSSLHttpLib(HttpLibPadrao)); }
std::string RecusaBiblioteca(TSSLXmlSignLib Valor) {
    return Recusa(NomeSSLXmlSignLib(Valor), NomeSSLXmlSignLib(XmlSignLibPadrao));
}
