/*
 * Checks the addresses that EnderecoPortal builds for the consultation portals and those that
 * EnderecoConfigurado reads for other services. EnderecoPortal receives settings already loaded,
 * so each case fills its own TMemIniFile with SetText and nothing passes from one case to the
 * next. EnderecoConfigurado receives a key and a file path and reads the file itself, so its test
 * writes a real file. The first takes its overrides from the section Portais, the second from
 * Enderecos.
 */
#include "app/base/PortaisConsulta.h"

#include <fstream>

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Excecoes.h"

namespace {

// Decodes the value fully, so "%2F" comes back as "/" and the comparison is with what the portal
// would read. A missing key gives an empty text, which differs from the expected values used here.
std::string Valor(const QUrl& Url, const char* Chave) {
    return QUrlQuery(Url).queryItemValue(Chave, QUrl::FullyDecoded).toStdString();
}

}  // namespace

// Each portal's page over HTTPS with its query kind; the settings may name another host and content value,
// which go percent-encoded.
TEST(PortaisConsulta, Enderecos) {
    struct Caso {
        const char* Nome;
        TPortalConsulta Portal;
        const char* Ini;
        // Host is expected without the port, because QUrl::host() leaves it out:
        // "portal.test:8443" stays whole in Endereco and is "portal.test" here.
        std::string Endereco, Host, TipoConsulta, TipoConteudo;
    };
    // Section and key names match in any capitals, as "[portais]" and "hostcte" show, and HostNFe
    // in the CT-e case must not affect the result. Encoding keeps "Ação &x=1" one value: the space
    // becomes %20, "&" becomes %26 and "=" becomes %3D. A bare "&" would start a second parameter.
    const Caso casos[] = {
        {"CT-e", TPortalConsulta::CTe, "",
         "https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo="
         "mCK%2FKoCqru0%3D",
         "www.cte.fazenda.gov.br", "completa", "mCK/KoCqru0="},
        {"NF-e", TPortalConsulta::NFe, "",
         "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo="
         "7PhJ%2BgAVw2g%3D",
         "www.nfe.fazenda.gov.br", "resumo", "7PhJ+gAVw2g="},
        {"CT-e nas configurações", TPortalConsulta::CTe,
         "[portais]\nhostcte=portal.test:8443\nTipoConteudoCTe=Ação &x=1\nHostNFe=outro.test\n",
         "https://portal.test:8443/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo="
         "A%C3%A7%C3%A3o%20%26x%3D1",
         "portal.test", "completa", "Ação &x=1"},
        {"NF-e nas configurações", TPortalConsulta::NFe, "[Portais]\nHostNFe=outro.test\n",
         "https://outro.test/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ%2BgAVw2g%3D",
         "outro.test", "resumo", "7PhJ+gAVw2g="},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TMemIniFile ini;
        ini.SetText(c.Ini);
        const std::string endereco = EnderecoPortal(c.Portal, ini);
        EXPECT_EQ(endereco, c.Endereco);
        // Strict mode makes a badly encoded address invalid, where the tolerant default would
        // quietly repair it and hide the mistake.
        const QUrl url(QString::fromStdString(endereco), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme().toStdString(), "https");
        EXPECT_EQ(url.host().toStdString(), c.Host);
        EXPECT_EQ(url.path().toStdString(), "/portal/consultaRecaptcha.aspx");
        EXPECT_EQ(Valor(url, "tipoConsulta"), c.TipoConsulta);
        EXPECT_EQ(Valor(url, "tipoConteudo"), c.TipoConteudo);
    }
}

// The MDF-e portal's two pages over HTTPS without a query; HostMDFe names another host for both.
TEST(PortaisConsulta, PaginasMDFe) {
    struct Caso {
        const char* Nome;
        TPortalConsulta Portal;
        const char* Ini;
        const char* Endereco;
    };
    // The override replaces host and port and leaves each page's own path as it was. HostCTe in
    // the last case shows that another portal's key has no effect.
    const Caso casos[] = {
        {"consulta", TPortalConsulta::MDFeConsulta, "", "https://dfe-portal.svrs.rs.gov.br/Mdfe/Consulta"},
        {"download", TPortalConsulta::MDFeDownload, "", "https://dfe-portal.svrs.rs.gov.br/MDFESSL/DownloadXMLDFe"},
        {"consulta nas configurações", TPortalConsulta::MDFeConsulta, "[Portais]\nHostMDFe=mdfe.test:8443\n",
         "https://mdfe.test:8443/Mdfe/Consulta"},
        {"download nas configurações", TPortalConsulta::MDFeDownload, "[Portais]\nHostMDFe=mdfe.test\nHostCTe=x.test\n",
         "https://mdfe.test/MDFESSL/DownloadXMLDFe"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TMemIniFile ini;
        ini.SetText(c.Ini);
        EXPECT_EQ(EnderecoPortal(c.Portal, ini), c.Endereco);
    }
    // The refusal covers this key as well: with "mdfe.test/x" as host, "/x" would come before the
    // page's path.
    TMemIniFile ini;
    ini.SetText("[Portais]\nHostMDFe=evil.test/x\n");
    EXPECT_THROW(EnderecoPortal(TPortalConsulta::MDFeConsulta, ini), EROZuException);
}

// A host that would change the address's path, user or scheme is refused.
TEST(PortaisConsulta, HostInvalido) {
    // Each mark would change how the rest is read. With "evil.test#", for instance, the path
    // appended after it would become a fragment and never reach the server.
    for (const char* host : {"evil.test/x?", "user@evil.test", "", "evil.test#", "http://evil.test"}) {
        SCOPED_TRACE(host);
        TMemIniFile ini;
        ini.SetText(std::string("[Portais]\nHostCTe=") + host + "\n");
        // The empty host is the one value in the list that is not refused. Searching backwards
        // from position 0 can match only at the start, so the result 0 means the address begins
        // with that host.
        if (std::string(host).empty()) {
            // An empty value keeps the program's host.
            EXPECT_EQ(EnderecoPortal(TPortalConsulta::CTe, ini).rfind("https://www.cte.fazenda.gov.br/", 0), 0u);
            continue;
        }
        EXPECT_THROW(EnderecoPortal(TPortalConsulta::CTe, ini), EROZuException);
    }
}

// The hosts the owner fills for the outside services: read trimmed from the file at every call, and "" when the
// key or the file is missing.
TEST(PortaisConsulta, EnderecosConfigurados) {
    const std::string arquivo = PastaTemporariaTeste() + "/talvi.ini";
    // The file does not exist yet, which must give an empty text and not an exception.
    EXPECT_EQ(EnderecoConfigurado("CEP_RepublicaVirtual", arquivo), "");
    // The unnamed stream closes at the end of the statement, so the whole text is on disk before
    // the next read.
    std::ofstream(arquivo) << "[enderecos]\ncep_republicavirtual=  127.0.0.1:8080  \nCEP_Vazio=\n"
                              "[Portais]\nCEP_Outro=h.test\n";
    // CEP_Outro has a value in the file, but under Portais, so the empty result shows that only
    // Enderecos is searched.
    const struct {
        const char *Chave, *Valor;
    } casos[] = {
        {"CEP_RepublicaVirtual", "127.0.0.1:8080"},
        {"CEP_Vazio", ""},
        {"CEP_Outro", ""},
        {"CEP_Ausente", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Chave);
        EXPECT_EQ(EnderecoConfigurado(c.Chave, arquivo), c.Valor);
    }
    // Opening the stream again replaces the old contents, and the same key must give the new
    // value. A scheme is returned as written, while EnderecoPortal refuses one in its host.
    std::ofstream(arquivo) << "[Enderecos]\nCEP_RepublicaVirtual=https://cep.exemplo\n";
    EXPECT_EQ(EnderecoConfigurado("CEP_RepublicaVirtual", arquivo), "https://cep.exemplo");
}
