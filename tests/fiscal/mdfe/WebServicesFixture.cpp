/*
 * Prepares a component for web-service tests and the message pieces those tests send, expect or
 * cut apart. The constructor writes a services table for one base address and installs hooks that
 * record into the object's own vectors. Conectar then replaces that table with one for the fake
 * authority, so a test constructs first and connects afterwards. The free functions sign events,
 * describe a manifest to the authority, queue an event and cut fragments out of requests.
 */
#include "WebServicesFixture.h"

#include "AssinadorTeste.h"
#include "MDFeFixture.h"
#include "TestCertificates.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/DateTime.h"

namespace mdfe_teste {
using namespace mdfe;

ComponenteServicosTeste::ComponenteServicosTeste(const std::string& UrlBase) {
    TConfiguracoesMDFe& config = Config();
    config.WebServices().SetUF("SP");
    config.WebServices().Ambiente = taHomologacao;
    config.Geral().Salvar = false;
    config.WebServices().Salvar = false;
    config.Arquivos().SetIniServicos(GravarServicosMDFeTeste(Pasta, UrlBase));
    // The hooks capture this, so the object must stay at one address while Componente can still
    // call them.
    Componente.OnStatusChange = [this](TROZuComponent&) { Mudancas.push_back(Componente.Status()); };
    Componente.OnGerarLog = [this](const std::string& Linha, bool& Tratado) {
        Log.push_back(Linha);
        // rfind with position 0 is a prefix test: "ERRO: x" is marked handled, "x ERRO: y" is not.
        // TratarErros is read at each call, so a test may switch it after construction.
        Tratado = TratarErros && Linha.rfind("ERRO: ", 0) == 0;
    };
    Componente.OnAguardar = [this](int Milissegundos) { Esperas.push_back(Milissegundos); };
}

void ComponenteServicosTeste::Conectar(const TFakeAuthority& Autoridade, int TimeOut) {
    TConfiguracoesMDFe& config = Config();
    config.Arquivos().SetIniServicos(GravarServicosMDFeTeste(Pasta, Autoridade.Url("")));
    config.Geral().SetSSLHttpLib(httpWinHttp);
    config.WebServices().SetTimeOut(TimeOut);
    Componente.SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
}

Manifesto& ComponenteServicosTeste::ManifestoAssinado(int nMDF) {
    Manifesto& manifesto = NovoManifesto(nMDF);
    // The environment is set before Assinar because the signature covers it; changing it
    // afterwards would break the digest.
    manifesto.MDFe.Ide.tpAmb = Config().WebServices().Ambiente;
    manifesto.Assinar();
    return manifesto;
}

std::string EventoAssinado(const std::string& Chave, TpcnTpEvento Tipo) {
    TEventoMDFe pedido;
    pedido.Versao = "3.00";
    pedido.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    TInfEvento& evento = pedido.Evento.New().InfEvento;
    evento.tpAmb = taHomologacao;
    evento.CNPJCPF = "12345678000195";
    evento.chMDFe = Chave;
    evento.dhEvento = EncodeDateTime(2024, 3, 10, 10, 0, 0);
    evento.tpEvento = Tipo;
    evento.nSeqEvento = 1;
    evento.detEvento.nProt = "931240000000123";
    evento.detEvento.dtEnc = EncodeDate(2024, 3, 10);
    evento.detEvento.cUF = 31;
    evento.detEvento.cMun = 3106200;
    evento.detEvento.xJust = "Manifesto emitido com erro de digitação";
    pedido.GerarXML();
    return AssinadorTeste().Assinar(pedido.Gerador.ArquivoFormatoXML, "eventoMDFe", "infEvento");
}

nlohmann::json ManifestoAutorizado(const std::string& Chave, const std::string& DigVal,
                                   const std::vector<std::string>& Eventos) {
    // nlohmann::json makes an object here because each element is a pair that starts with a
    // string; an entry of another shape would turn the whole list into an array.
    return {{"chMDFe", Chave}, {"digVal", DigVal}, {"eventos", Eventos}};
}

TInfEvento& EventoNaFila(TROZuMDFe& Componente, TpcnTpEvento Tipo) {
    // Clearing first keeps a single event in the queue, so a reference from an earlier call must
    // not be used after this one.
    Componente.EventoMDFe().Evento.Clear();
    TInfEvento& evento = Componente.EventoMDFe().Evento.New().InfEvento;
    PreencherEvento(evento, Tipo);
    return evento;
}

std::string DetalheComNamespace(const std::string& Pedido, const std::string& Grupo) {
    // The group inherits its namespace from the request's root and loses it when cut out, so the
    // opening tag is rebuilt with xmlns.
    return "<" + Grupo + " xmlns=\"" + NamespaceMDFe + "\">" + LerConteudoTag(Pedido, Grupo) + "</" + Grupo + ">";
}

std::string DadosDoPedido(const TFakeAuthority::Requisicao& Pedido) {
    return LerConteudoTag(Pedido.CorpoBytes, "mdfeDadosMsg");
}

}  // namespace mdfe_teste
