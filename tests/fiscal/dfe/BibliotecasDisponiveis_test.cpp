#include "fiscal/dfe/BibliotecasDisponiveis.h"

#include <gtest/gtest.h>

#include "fiscal/dfe/ROZuDFeSSL.h"

namespace bibliotecas_disponiveis_test {

// Only the OpenSSL kinds (and the send kind that runs over the same transport) with libxml2 signing are
// accepted; every other kind is refused naming itself and the working kind of its list.
TEST(BibliotecasDisponiveis, RefusesTheKindsThatCannotWorkHereNamingTheOneThatWorks) {
    const struct {
        std::string valor;
        bool funciona;
    } linhas[] = {
        {RecusaBiblioteca(libNone), false},        {RecusaBiblioteca(libOpenSSL), true},
        {RecusaBiblioteca(libCapicom), false},     {RecusaBiblioteca(libCapicomSoapHttp), false},
        {RecusaBiblioteca(libWinCrypt), false},    {RecusaBiblioteca(libCustom), true},
        {RecusaBiblioteca(cryNone), false},        {RecusaBiblioteca(cryOpenSSL), true},
        {RecusaBiblioteca(cryCapicom), false},     {RecusaBiblioteca(cryWinCrypt), false},
        {RecusaBiblioteca(httpNone), false},       {RecusaBiblioteca(httpWinINet), false},
        {RecusaBiblioteca(httpWinHttp), false},    {RecusaBiblioteca(httpOpenSSL), true},
        {RecusaBiblioteca(httpIndy), true},        {RecusaBiblioteca(xsNone), false},
        {RecusaBiblioteca(xsXmlSec), false},       {RecusaBiblioteca(xsMsXml), false},
        {RecusaBiblioteca(xsMsXmlCapicom), false}, {RecusaBiblioteca(xsLibXml2), true},
    };
    for (const auto& l : linhas) EXPECT_EQ(l.valor.empty(), l.funciona) << l.valor;

    EXPECT_EQ(RecusaBiblioteca(libWinCrypt),
              "A opção libWinCrypt não funciona neste sistema: usa o repositório de certificados do Windows, que não "
              "existe neste sistema (aqui o repositório é a pasta de certificados do programa e os tokens e cartões "
              "A3). Use libOpenSSL: ela lê certificados A1 (arquivo PFX ou pasta de certificados) e A3 (token ou "
              "cartão), assina e transmite por HTTPS.");
    EXPECT_NE(RecusaBiblioteca(httpWinHttp).find("Use httpOpenSSL:"), std::string::npos);
    EXPECT_NE(RecusaBiblioteca(cryCapicom).find("Use cryOpenSSL:"), std::string::npos);
    EXPECT_NE(RecusaBiblioteca(xsMsXml).find("Use xsLibXml2:"), std::string::npos);
}

// The working kinds are what a facade set to them runs: the store back-end, the OpenSSL transport, libxml2.
TEST(BibliotecasDisponiveis, TheWorkingKindsAreTheFacadesOpenSSLBackEnds) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(CryptLibPadrao);
    ssl.SetSSLHttpLib(HttpLibPadrao);
    ssl.SetSSLXmlSignLib(XmlSignLibPadrao);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeOpenSSLStore");
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), "TDFeHttpOpenSSL");
    EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
    EXPECT_EQ(BibliotecaPadrao, libOpenSSL);
}

}  // namespace bibliotecas_disponiveis_test
