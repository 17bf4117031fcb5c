/*
 * Sets up an MDF-e component for tests, with its certificate, schemas, services table and output
 * folders, and adds ready road manifests to it. The constructor does all the configuration, so
 * NovoManifesto can be called at once.
 */
#include "ManifestoFixture.h"

#include <filesystem>

#include "MDFeFixture.h"
#include "Schemas.h"
#include "ServicosMDFeTeste.h"
#include "TestCertificates.h"
#include "TestPaths.h"

namespace mdfe_teste {
using namespace mdfe;

ComponenteMDFeTeste::ComponenteMDFeTeste() : Pasta(PastaTemporariaTeste()) {
    // remove_all accepts a folder that does not exist, so the first component of a test needs no
    // preparation.
    for (const char* pasta : {"/docs", "/mdfe"}) std::filesystem::remove_all(Pasta + pasta);
    TConfiguracoesMDFe& config = Config();
    config.Geral().SetSSLCryptLib(cryOpenSSL);
    config.Geral().SetSSLXmlSignLib(xsLibXml2);
    config.Geral().VersaoDF = ve300;
    config.Geral().RetirarAcentos = false;
    config.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    config.Certificados().SetSenha(SenhaCertificadoTeste);
    config.WebServices().SetUF("MG");
    config.WebServices().Ambiente = taHomologacao;
    config.WebServices().TimeZoneConf.SetModoDeteccao(tzPCN);
    config.Arquivos().SetPathSchemas(::PastaSchemasMDFe());
    config.Arquivos().SetIniServicos(GravarServicosMDFeTeste(Pasta, UrlBaseServicos));
    config.Arquivos().SetPathSalvar(Pasta + "/docs/");
    config.Arquivos().PathMDFe = Pasta + "/mdfe/";
}

Manifesto& ComponenteMDFeTeste::NovoManifesto(int nMDF) {
    Manifesto& item = Componente.Manifestos().Add();
    PreencherMDFe(item.MDFe, moRodoviario, 3.0);
    item.MDFe.emit.xNome = NomeEmitenteAcentuado;
    // Must follow PreencherMDFe, which sets 123. With any other number, ChaveMDFeTeste no longer
    // describes this item.
    item.MDFe.Ide.nMDF = nMDF;
    return item;
}

// Replaces the path set by the constructor, so call it before the services are used.
void ComponenteMDFeTeste::UsarTabelaEmbutida() { Config().Arquivos().SetIniServicos(Pasta + "/sem-arquivo.ini"); }

}  // namespace mdfe_teste
