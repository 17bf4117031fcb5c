/*
 * Sets up a component that works entirely inside the folder of the running test, and adds invoices
 * to its list. The constructor clears old output, writes the services table and then points the
 * settings at these paths. NovaNota reads the model back from those settings, so the constructor's
 * argument decides whether it makes an NF-e or an NFC-e.
 */
#include "NotaFiscalFixture.h"

#include <filesystem>

#include "NFeWFixture.h"
#include "NFeWFixtureItens.h"
#include "Schemas.h"
#include "ServicosNFeTeste.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

namespace nfe_teste {
using namespace nfe;

std::string TextoServicosNFCe(const std::string& QRCode) {
    TOpcoesServicosNFe opcoes;
    // Only the plain key takes the replacement; the 2.00 entry keeps UrlQRCodeSP2 whatever is
    // passed.
    opcoes.Valores = {{"NFCe_SP_H/URL-QRCode", QRCode.empty() ? UrlQRCodeSP : QRCode},
                      {"NFCe_SP_H/URL-QRCode_2.00", UrlQRCodeSP2},
                      {"NFCe_SP_H/URL-ConsultaNFCe", UrlConsultaSP},
                      {"NFCe_SP_H/URL-ConsultaNFCe_2.00", UrlConsultaSP2}};
    return TextoServicosNFeTeste(UrlBaseServicosNFe, opcoes);
}

ComponenteNFeTeste::ComponenteNFeTeste(TpcnModeloDF Modelo) : Pasta(PastaTemporariaTeste()) {
    // remove_all accepts a path that does not exist, so the first run of a test needs no special
    // case.
    for (const char* pasta : {"/docs", "/nfe"}) std::filesystem::remove_all(Pasta + pasta);
    const std::string servicos = Pasta + "/ServicosNFe.ini";
    GravarArquivoTexto(servicos, TextoServicosNFCe());

    TConfiguracoesNFe& config = Config();
    config.Geral().SetSSLCryptLib(cryOpenSSL);
    config.Geral().SetSSLXmlSignLib(xsLibXml2);
    config.Geral().SetModeloDF(Modelo);
    config.Geral().VersaoDF = ve400;
    config.Geral().RetirarAcentos = false;
    config.Geral().SetIdCSC("000001");
    config.Geral().SetCSC(CSCTeste);
    config.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    config.Certificados().SetSenha(SenhaCertificadoTeste);
    config.WebServices().SetUF("SP");
    config.WebServices().Ambiente = taHomologacao;
    config.WebServices().TimeZoneConf.SetModoDeteccao(tzPCN);
    config.Arquivos().SetPathSchemas(::PastaSchemasNFe());
    config.Arquivos().SetPathSalvar(Pasta + "/docs/");
    config.Arquivos().PathNFe = Pasta + "/nfe/";
    config.Arquivos().SetIniServicos(servicos);
}

NotaFiscal& ComponenteNFeTeste::NovaNota(int nNF) {
    NotaFiscal& nota = Componente.NotasFiscais().Add();
    TNFe& nfe = nota.NFe;
    // Has to come first: the lines below overwrite parts of what it fills, such as the model, the
    // number and the issuer.
    PreencherNFe(nfe);
    nfe.Ide.modelo = Config().Geral().ModeloDFCodigo();
    nfe.Ide.tpAmb = taHomologacao;
    nfe.Ide.nNF = nNF;
    nfe.Emit.CNPJCPF = CNPJCertificado;
    if (nfe.Ide.modelo == 65) {
        nfe.Dest = TDest{};
        nfe.Ide.tpImp = tiNFCe;
        nfe.Ide.idDest = doInterna;
    }
    NovoItem(nfe);
    nfe.pag.New().vPag = 300;
    return nota;
}

}  // namespace nfe_teste
