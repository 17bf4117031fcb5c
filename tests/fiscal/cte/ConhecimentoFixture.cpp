/*
 * Sets up a component ready to sign, validate and save, then hands out filled documents in its
 * list. The constructor fixes the model, and NovoDocumento reads its code back from the
 * configuration to choose what to fill.
 */
#include "ConhecimentoFixture.h"

#include <filesystem>

#include "CTeFixture.h"
#include "EventoFixture.h"
#include "Schemas.h"
#include "TestCertificates.h"
#include "TestPaths.h"

namespace cte_teste {
using namespace cte;

ComponenteCTeTeste::ComponenteCTeTeste(TModeloCTe Modelo, const std::string& PastaPropria)
    : Pasta(PastaPropria.empty() ? PastaTemporariaTeste() : PastaPropria) {
    // Only the running test's own folder is emptied; a folder given by the caller keeps its files,
    // so several components can share it.
    if (PastaPropria.empty())
        for (const char* pasta : {"/docs", "/cte"}) std::filesystem::remove_all(Pasta + pasta);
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
    // These values replace those PreencherCTe wrote, so they must come after it; the CNPJ has to
    // be that of the signing certificate.
    item.CTe.emit.CNPJ = CNPJEmitente;
    item.CTe.emit.xNome = NomeEmitenteAcentuado;
    item.CTe.ide.nCT = nCT;
    return item;
}

}  // namespace cte_teste
