/*
 * Builds a component whose callbacks write into the fixture's own vectors, then points its
 * services table at a fake authority. The constructor wires the callbacks and turns saving off;
 * Conectar comes afterwards and sets the address, the HTTP library, the timeout and the trusted
 * CA.
 */
#include "WebServicesFixture.h"

#include "TestCertificates.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/XmlTags.h"

namespace nfe_teste {
using namespace nfe;

ComponenteServicosTeste::ComponenteServicosTeste(TpcnModeloDF Modelo) : ComponenteNFeTeste(Modelo) {
    TConfiguracoesNFe& config = Config();
    config.Geral().Salvar = false;
    config.WebServices().Salvar = false;
    Componente.OnStatusChange = [this](TROZuComponent&) { Mudancas.push_back(Componente.Status()); };
    // A line counts as handled only while TratarErros is on and it starts with "ERRO: "; the flag
    // is read at each call, so a test may change it later.
    Componente.OnGerarLog = [this](const std::string& Linha, bool& Tratado) {
        Log.push_back(Linha);
        Tratado = TratarErros && Linha.rfind("ERRO: ", 0) == 0;
    };
    Componente.OnAguardar = [this](int Milissegundos) { Esperas.push_back(Milissegundos); };
}

void ComponenteServicosTeste::Conectar(const TFakeAuthority& Autoridade, int TimeOut,
                                       const TOpcoesServicosNFe& Opcoes) {
    TConfiguracoesNFe& config = Config();
    config.Arquivos().SetIniServicos(GravarServicosNFeTeste(Pasta, Autoridade.Url(""), Opcoes));
    config.Geral().SetSSLHttpLib(httpWinHttp);
    config.WebServices().SetTimeOut(TimeOut);
    Componente.SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
}

std::string DadosDoPedido(const TFakeAuthority::Requisicao& Pedido) {
    return LerConteudoTag(Pedido.CorpoBytes, "nfeDadosMsg");
}

}  // namespace nfe_teste
