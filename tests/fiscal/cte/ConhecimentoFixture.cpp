#include "ConhecimentoFixture.h"

#include <algorithm>
#include <filesystem>

#include "CTeFixture.h"
#include "EventoFixture.h"
#include "Schemas.h"
#include "TestCertificates.h"
#include "TestPaths.h"

using namespace cte;

namespace cte_teste {

namespace {

// The running test's folder, emptied: the files a component writes are the only ones there.
std::string PastaVazia() {
    const std::string pasta = PastaTemporariaTeste();
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    return pasta;
}

}  // namespace

ComponenteCTeTeste::ComponenteCTeTeste(TModeloCTe Modelo, const std::string& PastaPropria)
    : Pasta(PastaPropria.empty() ? PastaVazia() : PastaPropria) {
    TConfiguracoesCTe& config = Config();
    config.Geral().SetSSLCryptLib(cryOpenSSL);
    config.Geral().SetSSLXmlSignLib(xsLibXml2);
    config.Geral().SetModeloDF(Modelo);
    config.Geral().VersaoDF = ve300;
    config.Geral().RetirarAcentos = false;
    config.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    config.Certificados().SetSenha(SenhaCertificadoTeste);
    config.WebServices().SetUF("SP");
    config.WebServices().Ambiente = taProducao;
    config.WebServices().TimeZoneConf.SetModoDeteccao(tzPCN);
    config.Arquivos().SetPathSchemas(::PastaSchemasCTe());
    config.Arquivos().SetPathSalvar(Pasta + "/docs/");
    config.Arquivos().PathCTe = Pasta + "/cte/";
}

Conhecimento& ComponenteCTeTeste::NovoDocumento(int nCT) {
    Conhecimento& item = Componente.Conhecimentos().Add();
    PreencherCTe(item.CTe, Config().Geral().ModeloDFCodigo(), 3.0);
    // The GTV-e layout has no tax regime for its issuer.
    if (item.CTe.ide.modelo == 64) item.CTe.emit.CRT = crtNenhum;
    item.CTe.emit.CNPJ = CNPJEmitente;
    item.CTe.emit.xNome = NomeEmitenteAcentuado;
    item.CTe.ide.nCT = nCT;
    return item;
}

std::vector<std::string> ArquivosAbaixo(const std::string& Pasta) {
    std::vector<std::string> arquivos;
    if (!std::filesystem::exists(Pasta)) return arquivos;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(Pasta))
        if (entrada.is_regular_file()) arquivos.push_back(entrada.path().string());
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

}  // namespace cte_teste
