/*
 * Sets up a CT-e component for web service tests and records, through its hooks, the status
 * changes, log lines and waits it goes through. The constructor writes a services table into the
 * test folder, and Conectar later replaces it with one that points at a fake authority.
 * RespostaStatus builds the reply such an authority can give.
 */
#include "WebServicesFixture.h"

#include "TestCertificates.h"

namespace cte_teste {
using namespace cte;

ComponenteServicosTeste::ComponenteServicosTeste(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes,
                                                 TModeloCTe Modelo)
    : ComponenteCTeTeste(Modelo) {
    TConfiguracoesCTe& config = Config();
    config.WebServices().Ambiente = taHomologacao;
    config.Geral().Salvar = false;
    config.WebServices().Salvar = false;
    DefinirServicos(UrlBase, Opcoes);
    // The hooks hold a pointer to this object, so it must not be copied or moved once built.
    Componente.OnStatusChange = [this](TROZuComponent&) { Mudancas.push_back(Componente.Status()); };
    Componente.OnGerarLog = [this](const std::string& Linha, bool& Tratado) {
        Log.push_back(Linha);
        // Only lines that start with "ERRO: " can be marked handled, and only while TratarErros is
        // on.
        Tratado = TratarErros && Linha.rfind("ERRO: ", 0) == 0;
    };
    Componente.OnAguardar = [this](int Milissegundos) { Esperas.push_back(Milissegundos); };
}

void ComponenteServicosTeste::DefinirServicos(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes) {
    Config().Arquivos().SetIniServicos(GravarServicosCTeTeste(Pasta, UrlBase, Opcoes));
}

void ComponenteServicosTeste::Conectar(const TFakeAuthority& Autoridade, int TimeOut) {
    // Writes the table without options, so entries left out or replaced through the constructor
    // come back.
    DefinirServicos(Autoridade.Url(""));
    TConfiguracoesCTe& config = Config();
    config.Geral().SetSSLHttpLib(httpWinHttp);
    config.WebServices().SetTimeOut(TimeOut);
    Componente.SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
}

Conhecimento& ComponenteServicosTeste::NovoDocumentoDoAmbiente(int nCT) {
    Conhecimento& documento = NovoDocumento(nCT);
    documento.CTe.ide.tpAmb = Config().WebServices().Ambiente;
    return documento;
}

std::string RespostaStatus(int cStat, const std::string& xMotivo, int tMed, const std::string& xObs) {
    // The texts go in unescaped and must already be valid XML content. An empty xObs leaves its
    // element out altogether.
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
           "<cteStatusServicoCTResult xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico\">"
           "<retConsStatServCte versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><tpAmb>2</tpAmb>"
           "<verAplic>SP-CTe-2023</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
           "</xMotivo><cUF>35</cUF><dhRecbto>2023-03-09T10:15:00-03:00</dhRecbto><tMed>" + std::to_string(tMed) +
           "</tMed>" + (xObs.empty() ? "" : "<xObs>" + xObs + "</xObs>") +
           "</retConsStatServCte></cteStatusServicoCTResult></soap:Body></soap:Envelope>";
}

}  // namespace cte_teste
