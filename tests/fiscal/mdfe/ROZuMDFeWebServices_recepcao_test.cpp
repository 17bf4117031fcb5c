// Sending an MDF-e against the fake authority over real HTTPS: the batch with its receipt polling, the synchronous
// form, the protocols applied and stored, and what stops a send before anything goes out.

#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "DAMDFEGravador.h"
#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_web_services_recepcao_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

const std::string Chave = ChaveMDFeTeste;

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// Matches the opening tag literally, with versao before xmlns and double quotes. A writer that
// changed the order of the attributes would make this false even for equivalent XML.
bool EhProcessado(const std::string& XML) {
    return XML.find("<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">") != std::string::npos;
}

// A component on the authority with one manifest of the configured environment, not signed yet.
struct Envio {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    // Not owned: it points at the entry held by the component in teste. Tests go on using it after
    // adding a second manifest, so adding one must not move the first.
    Manifesto* manifesto = nullptr;

    // Without rules the authority gives its normal replies. The manifest is left unsigned, so a
    // test either goes through Enviar on the component or calls Assinar itself.
    explicit Envio(json Regras = json::array()) {
        teste.Conectar(autoridade);
        manifesto = &NovoDoAmbiente(123);
        autoridade.DefinirRegras(Regras);
    }
    Manifesto& NovoDoAmbiente(int nMDF) {
        Manifesto& item = teste.NovoManifesto(nMDF);
        // The environment is copied once, when the manifest is created. Changing Ambiente
        // afterwards leaves tpAmb behind, and the component then refuses the send.
        item.MDFe.Ide.tpAmb = teste.Config().WebServices().Ambiente;
        return item;
    }
    std::vector<std::string> Acoes() const {
        std::vector<std::string> acoes;
        for (const auto& pedido : autoridade.Requisicoes()) {
            std::string acao = pedido.Cabecalho("SOAPAction");
            acoes.push_back(
                acao.substr(acao.find_last_of('/') + 1, acao.find_last_not_of('"') - acao.find_last_of('/')));
        }
        return acoes;
    }
};

// One rule on the batch action also steers what follows it: "sequencia" sets the statuses of the
// later receipt queries and "protocolos" the protocols they bring.
json Lote(const json& Campos) { return json::array({RegraDaAcao("mdfeRecepcaoLote", Campos)}); }

}  // namespace

TEST(ROZuMDFeRecepcao, ABatchIsReceivedPolledAndItsProtocolStored) {
    Envio e;
    TConfiguracoesMDFe& config = e.teste.Config();
    config.Geral().Salvar = true;
    config.WebServices().AguardarConsultaRet = 500;
    // Asks for 200, but the waits recorded below between queries are 1000, so the component does
    // not go below that interval.
    config.WebServices().SetIntervaloTentativas(200);

    ASSERT_TRUE(e.teste.Componente.Enviar(123, false, false));

    const auto envios = PedidosDaAcao(e.autoridade, "MDFeRecepcao/mdfeRecepcaoLote");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_EQ(envios[0].Caminho, "/MDFe_SVRS_H/MDFeRecepcao");
    const std::string lote = DadosDoPedido(envios[0]);
    EXPECT_EQ(ErrosDeEsquema(lote, Esquema("enviMDFe_v3.00.xsd")), "");
    EXPECT_NE(lote.find("<idLote>123</idLote><MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">"), std::string::npos)
        << lote.substr(0, 300);
    // The signed manifest is embedded in the batch, and an XML declaration is allowed only at the
    // very start of a document.
    EXPECT_EQ(lote.find("<?xml"), std::string::npos);

    Manifesto& manifesto = *e.manifesto;
    const TMDFeRecepcao& recepcao = e.teste.Componente.WebServices().Enviar();
    EXPECT_EQ(ErrosDeEsquema(recepcao.RetWS, Esquema("retEnviMDFe_v3.00.xsd")), "");
    const std::string recibo = recepcao.Recibo();
    // The receipt comes from the authority, so the test reads it here and uses it below to build
    // the expected file names and log texts.
    ASSERT_EQ(recibo.size(), 15u);
    const auto consultas = PedidosDaAcao(e.autoridade, "MDFeRetRecepcao/mdfeRetRecepcao");
    // The first two queries find the batch still in progress and the third finds it processed. All
    // of them must ask for the same receipt.
    ASSERT_EQ(consultas.size(), 3u);
    for (const auto& consulta : consultas) EXPECT_EQ(LerConteudoTag(DadosDoPedido(consulta), "nRec"), recibo);
    EXPECT_EQ(ErrosDeEsquema(e.teste.Componente.WebServices().Retorno().RetWS, Esquema("retConsReciMDFe_v3.00.xsd")),
              "");

    EXPECT_TRUE(manifesto.Confirmado());
    EXPECT_TRUE(EhProcessado(manifesto.XMLOriginal()));
    // Reads the stored file as bytes and repeats the check made in memory, so that saving is
    // covered as well as applying the protocol.
    const std::string arquivo = LerArquivoBytes(manifesto.CalcularNomeArquivoCompleto());
    EXPECT_TRUE(EhProcessado(arquivo));
    EXPECT_EQ(ErrosDeEsquema(arquivo, Esquema("procMDFe_v3.00.xsd")), "");
    // The signature has to verify inside the mdfeProc wrapper too. Any change to the signed
    // element while the protocol was added would break it.
    EXPECT_TRUE(Xmlsec1Aceita(arquivo, e.teste.Pasta, InfMDFeXmlsec1));

    // The batch pair is named by the batch number and the query pair by the receipt. Three queries
    // leave a single pair because their names do not depend on the attempt.
    EXPECT_EQ(
        NomesNaPasta(e.teste.Pasta + "/docs"),
        (std::set<std::string>{"123-env-lot.xml", "123-rec.xml", recibo + "-ped-rec.xml", recibo + "-pro-rec.xml"}));
    // One wait of AguardarConsultaRet, 500, comes before the first query, then one interval before
    // each further query: three queries, three waits.
    EXPECT_EQ(e.teste.Esperas, (std::vector<int>{500, 1000, 1000}));
    // The polling as a whole is one state change, not one per query, and the component goes back
    // to idle between sending and polling.
    EXPECT_EQ(e.teste.Mudancas,
              (std::vector<TStatusROZuMDFe>{stMDFeRecepcao, stMDFeIdle, stMDFeRetRecepcao, stMDFeIdle}));

    const std::vector<std::string>& log = e.teste.Log;
    const std::string envio =
        "Versão Layout: 3.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-MDFe-1.0 \r\n"
        "Status Código: 103 \r\nStatus Descrição: Lote recebido com sucesso \r\nUF: SP \r\n"
        "Recibo: " +
        recibo + " \r\nRecebimento: 09/03/2024 14:05:00 \r\nTempo Médio: 1 \r\n";
    // Looked up anywhere in the log, since the start messages and the individual queries also
    // write to it.
    EXPECT_NE(std::find(log.begin(), log.end(), envio), log.end()) << envio;
    const std::string processado =
        "Versão Layout: 3.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-MDFe-1.0 \r\n"
        "Recibo: " +
        recibo +
        " \r\nStatus Código: 104 \r\nStatus Descrição: Lote processado \r\nUF: SP \r\n"
        "cMsg: 0 \r\nxMsg:  \r\n";
    EXPECT_NE(std::find(log.begin(), log.end(), processado), log.end()) << processado;

    // The authority now lists the manifest among those not closed.
    ASSERT_TRUE(e.teste.Componente.ConsultarMDFeNaoEnc("12345678000195"));
    const TRetInfMDFeCollection& abertos = e.teste.Componente.WebServices().ConsMDFeNaoEnc().InfMDFe();
    ASSERT_EQ(abertos.Count(), 1);
    EXPECT_EQ(abertos.Items(0).chMDFe, Chave);
    EXPECT_EQ(abertos.Items(0).nProt, manifesto.MDFe.procMDFe.nProt);
}

TEST(ROZuMDFeRecepcao, Polling) {
    const std::string emProcessamento = "Lote em processamento";
    // The attempts count the repeats after the first query. With 5 and a status that stays at 105
    // there are 6 queries, and the waits are the initial 0 followed by five of 1000. A refused
    // batch has no receipt to ask for, hence no queries and no waits.
    const struct {
        const char* caso;
        json regras;
        int tentativas;
        bool resultado;
        std::string mensagem;  // raised
        size_t consultas;
        std::vector<int> esperas;
    } casos[] = {
        {"105 throughout",
         Lote({{"sequencia", json::array({105})}}),
         5,
         false,
         emProcessamento,
         6,
         {0, 1000, 1000, 1000, 1000, 1000}},
        {"batch refused",
         Lote({{"cStat", 215}, {"xMotivo", "Rejeição: Falha no schema XML"}}),
         5,
         false,
         "Rejeição: Falha no schema XML",
         0,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Envio e(c.regras);
        e.teste.Config().WebServices().AguardarConsultaRet = 0;
        e.teste.Config().WebServices().SetTentativas(c.tentativas);
        // When the attempts run out, the last status text is raised as the error, so a batch still
        // in progress reaches the caller as an exception.
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { e.teste.Componente.Enviar(1, false, false); }), c.mensagem);
        EXPECT_EQ(PedidosDaAcao(e.autoridade, "mdfeRetRecepcao").size(), c.consultas);
        EXPECT_EQ(e.teste.Esperas, c.esperas);
        EXPECT_FALSE(e.manifesto->Confirmado());
    }
}

// The set sends two manifests in one batch: the confirmed one is enough, the other is listed.
TEST(ROZuMDFeRecepcao, AProcessedBatchListsTheManifestsNotConfirmed) {
    // The protocols match the manifests by position. The empty object leaves the first one as the
    // authority would normally answer, and the second is turned into a 611 refusal.
    Envio e(Lote({{"protocolos",
                   json::array({json::object(), {{"cStat", 611}, {"xMotivo", "Rejeição: Motorista inválido"}}})}}));
    Manifesto& b = e.NovoDoAmbiente(124);
    // Enviar on the component refuses two manifests, so this test calls the service set directly
    // and has to sign beforehand.
    e.teste.Componente.Manifestos().Assinar();

    TWebServices& servicos = e.teste.Componente.WebServices();
    ASSERT_TRUE(servicos.Envia(1, false));
    EXPECT_TRUE(EhProcessado(e.manifesto->XMLOriginal()));
    EXPECT_FALSE(EhProcessado(b.XMLOriginal()));
    EXPECT_EQ(b.cStat(), 611);
    // Each manifest not confirmed gives one line of number, status and reason, such as
    // 124->611-Rejeição: Motorista inválido, closed by a line break.
    EXPECT_EQ(servicos.Retorno().Msg, "Manifesto(s) não confirmado(s):\r\n124->611-Rejeição: Motorista inválido\r\n");

    // A second send takes back what the first applied before it sends.
    e.autoridade.DefinirRegras(Lote({{"cStat", 215}}));
    EXPECT_NE(MensagemDe<VIVOvOVaRuruvizir>([&] { servicos.Envia(2, false); }), "(sem exceção)");
    EXPECT_EQ(e.manifesto->MDFe.procMDFe.nProt, "");
    EXPECT_EQ(b.cStat(), 0);
}

TEST(ROZuMDFeRecepcao, ProtocolsThatChangeNothingOrFailTheDigest) {
    // A protocol for an unknown key is not applied to any manifest, so 123 keeps status 0 and an
    // empty reason and is listed as "123->0-". With no manifest confirmed the send raises, unlike
    // the batch above where one confirmation was enough. A different digest raises only while
    // ValidarDigest is on.
    const struct {
        const char* caso;
        json protocolo;
        bool validarDigest;
        std::string mensagem;  // raised
        bool confirmado;
    } casos[] = {
        {"a key not loaded",
         {{"chMDFe", "35240312345678000195580010000009991876543210"}},
         true,
         "Manifesto(s) não confirmado(s):\r\n123->0-\r\n",
         false},
        {"another digest",
         {{"digVal", "AAAAAAAAAAAAAAAAAAAAAAAAAAA="}},
         true,
         "DigestValue do documento " + Chave + " não confere.",
         false},
        {"another digest, not checked", {{"digVal", "AAAAAAAAAAAAAAAAAAAAAAAAAAA="}}, false, "(sem exceção)", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The single 104 makes the first receipt query find the batch processed, which keeps
        // polling out of these cases.
        Envio e(Lote({{"protocolos", json::array({c.protocolo})}, {"sequencia", json::array({104})}}));
        e.teste.Config().Geral().ValidarDigest = c.validarDigest;
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { e.teste.Componente.Enviar(1, false, false); }), c.mensagem);
        EXPECT_EQ(e.manifesto->Confirmado(), c.confirmado);
        // The XML gets its mdfeProc wrapper exactly when the manifest counts as confirmed, so the
        // two checks must agree in each case.
        EXPECT_EQ(EhProcessado(e.manifesto->XMLOriginal()), c.confirmado);
    }
}

TEST(ROZuMDFeRecepcao, TheSingleReceiptQueryAppliesNothing) {
    Envio e(Lote({{"sequencia", json::array({104})}}));
    e.teste.Componente.Manifestos().Assinar();
    TWebServices& servicos = e.teste.Componente.WebServices();
    // Runs the steps of a send by hand: set the batch number, send, then copy the receipt over.
    // Executar on the sending service does not query the receipt, as the empty list of waits at
    // the end shows.
    servicos.Enviar().SetLote("1");
    ASSERT_TRUE(servicos.Enviar().Executar());
    TMDFeRecibo& recibo = servicos.Recibo();
    recibo.SetRecibo(servicos.Enviar().Recibo());
    e.autoridade.DefinirRegras(json::array({RegraDaAcao("mdfeRetRecepcao", {{"cStat", 105}})}));
    // A batch still in progress makes this query return false without raising, unlike the polling
    // done by Enviar.
    EXPECT_FALSE(recibo.Executar());
    EXPECT_EQ(recibo.cStat(), 105);
    e.autoridade.DefinirRegras(json::array());
    EXPECT_TRUE(recibo.Executar());
    // The protocol is read and available in MDFeRetorno, yet the manifest stays unconfirmed:
    // whoever uses this query has to apply the result.
    EXPECT_EQ(recibo.MDFeRetorno().ProtDFe.Count(), 1);
    EXPECT_FALSE(e.manifesto->Confirmado());
    EXPECT_EQ(e.teste.Esperas, std::vector<int>{});
}

TEST(ROZuMDFeRecepcao, SynchronousSendCarriesTheSignedBytes) {
    Envio e;
    e.teste.Config().Geral().Salvar = true;
    // Accented text makes the signed bytes differ between encodings, so a wrong conversion on the
    // way out would show in the comparisons below.
    e.manifesto->MDFe.infAdic.infCpl = "Ação de transporte";
    ASSERT_TRUE(e.teste.Componente.Enviar(7, false, true));

    const auto pedidos = PedidosDaAcao(e.autoridade, "MDFeRecepcaoSinc/mdfeRecepcao");
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string base64 = DadosDoPedido(pedidos[0]);
    // The synchronous form sends the manifest compressed and in base64 instead of as XML, so no
    // tag may appear in the data.
    EXPECT_EQ(base64.find('<'), std::string::npos);
    const std::string assinado = ElementoComNamespace(e.manifesto->XMLAssinado(), "MDFe");
    EXPECT_NE(assinado.find("Ação de transporte"), std::string::npos);
    // Compared byte for byte after unpacking. Writing the XML anew before compressing could alter
    // the signed content and invalidate the digest.
    EXPECT_EQ(pedidos[0].Descompactado, assinado);
    EXPECT_TRUE(Xmlsec1Aceita(pedidos[0].Descompactado, e.teste.Pasta, InfMDFeXmlsec1));

    const TMDFeRecepcao& recepcao = e.teste.Componente.WebServices().Enviar();
    EXPECT_EQ(ErrosDeEsquema(recepcao.RetWS, Esquema("retMDFe_v3.00.xsd")), "");
    // The protocol comes in the same reply, so there is no receipt, and the last check of the test
    // confirms that no receipt query goes out.
    EXPECT_EQ(recepcao.Protocolo().size(), 15u);
    EXPECT_TRUE(e.manifesto->Confirmado());
    EXPECT_TRUE(EhProcessado(e.manifesto->XMLOriginal()));
    // The saved request holds the base64 text as sent. Only the XML declaration that saving puts
    // in front is removed before comparing.
    EXPECT_EQ(RetirarDeclaracaoXML(LerArquivoBytes(e.teste.Pasta + "/docs/7-env-lot.xml")), base64);
    EXPECT_EQ(NomesNaPasta(e.teste.Pasta + "/docs"), (std::set<std::string>{"7-env-lot.xml", "7-pro-lot.xml"}));
    EXPECT_TRUE(PedidosDaAcao(e.autoridade, "mdfeRetRecepcao").empty());
}

TEST(ROZuMDFeRecepcao, ASynchronousReplyThatIsNoAuthorization) {
    // The rule replaces the status alone, so the reply keeps the usual reason. The raised text
    // therefore reads like an authorization although the manifest was not confirmed: the exception
    // is what tells the failure, not its wording.
    Envio e(json::array({RegraDaAcao("mdfeRecepcao", {{"cStat", 104}})}));
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { e.teste.Componente.Enviar(7, false, true); }),
              "Autorizado o uso do MDF-e");
    EXPECT_FALSE(EhProcessado(e.manifesto->XMLOriginal()));
}

TEST(ROZuMDFeRecepcao, NothingReachesTheAuthority) {
    // Each case is stopped by a different check ahead of the transmission. An empty mensagem
    // accepts any exception, because the wording of a schema error is not pinned here.
    const struct {
        const char* caso;
        int manifestos;
        bool producao;
        bool invalido;
        std::string mensagem;
    } casos[] = {
        {"no manifest", 0, false, false, "ERRO: Nenhum MDF-e adicionado ao Lote"},
        {"two manifests", 2, false, false,
         "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2"},
        {"a homologation manifest on a production component", 1, true, false,
         "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"},
        {"a manifest that fails its schema", 1, false, true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        for (int i = 0; i < c.manifestos; ++i) {
            Manifesto& item = teste.NovoManifesto(200 + i);
            item.MDFe.Ide.tpAmb = taHomologacao;
            if (c.invalido) item.MDFe.Ide.UFIni = "XX";
        }
        // Set after the manifests were created as homologation, so the component and tpAmb
        // disagree in this case alone.
        if (c.producao) teste.Config().WebServices().Ambiente = taProducao;
        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(1, false, false); });
        if (c.mensagem.empty())
            EXPECT_NE(mensagem, "(sem exceção)");
        else
            EXPECT_EQ(mensagem, c.mensagem);
        if (c.manifestos == 2) {
            // The digest is still empty, which shows that the limit on the number of manifests is
            // checked before anything is signed.
            EXPECT_TRUE(teste.Componente.Manifestos().Items(0).MDFe.signature.DigestValue.empty());
        }
        EXPECT_TRUE(autoridade.Requisicoes().empty());
    }
}

TEST(ROZuMDFeRecepcao, TheSizeLimitOfTheRequest) {
    ComponenteServicosTeste teste;
    Manifesto& item = teste.NovoManifesto();
    item.MDFe.Ide.tpAmb = taHomologacao;
    teste.Componente.Manifestos().Assinar();
    std::vector<size_t> enviados;
    // Takes the place of the network and records the size of the data at the moment of sending.
    // The empty reply makes Executar fail afterwards, which is why the calls below go through
    // MensagemDe and ignore its result.
    teste.Componente.OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                                      std::string& Resposta, int& Http, int&) {
        enviados.push_back(Utf8Length(teste.Componente.WebServices().Enviar().DadosMsg));
        Resposta = "";
        Http = 200;
    };
    TMDFeRecepcao& recepcao = teste.Componente.WebServices().Enviar();
    recepcao.SetLote("1");
    MensagemDe([&] { recepcao.Executar(); });
    ASSERT_EQ(enviados.size(), 1u);
    const size_t base = enviados[0];

    // The measured base already includes one character of batch number, hence the 1 added back.
    // With a base of 5000 the number gets 1043577 digits, and 4999 + 1043577 is exactly 1048576,
    // the largest size accepted.
    recepcao.SetLote(std::string(1 + 1048576 - base, '9'));
    MensagemDe([&] { recepcao.Executar(); });
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(enviados[1], 1048576u);

    // One byte more, 1048577, is refused. The message still says 1024 Kbytes because the size is
    // shown in whole kilobytes.
    recepcao.SetLote(std::string(2 + 1048576 - base, '9'));
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { recepcao.Executar(); }),
              "Tamanho do XML de Dados superior a 1024 Kbytes. Tamanho atual: 1024 Kbytes");
    // The count has not moved, so the refusal came before the transmission.
    EXPECT_EQ(enviados.size(), 2u);
}

TEST(ROZuMDFeRecepcao, ABatchNumberIsEscapedAndNamesSafeFiles) {
    Envio e(Lote({{"cStat", 215}}));
    e.teste.Config().Geral().Salvar = true;
    // The number holds a character that is special both in XML and in file names. The refusal
    // raised by status 215 does not matter here, because the request and its reply are saved all
    // the same.
    MensagemDe([&] { e.teste.Componente.Enviar("1<2", false, false); });
    const auto envios = PedidosDaAcao(e.autoridade, "mdfeRecepcaoLote");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_NE(DadosDoPedido(envios[0]).find("<idLote>1&lt;2</idLote>"), std::string::npos);
    const std::vector<std::string> arquivos = ArquivosAbaixo(e.teste.Pasta + "/docs");
    ASSERT_EQ(arquivos.size(), 2u);
    for (const std::string& arquivo : arquivos) EXPECT_EQ(arquivo.find('<'), std::string::npos) << arquivo;
}

TEST(ROZuMDFeRecepcao, AHandledRefusalPollsNothing) {
    Envio e(Lote({{"cStat", 215}}));
    // With errors handled by the application, the refusal that raises in the other tests comes
    // back as a false result instead.
    e.teste.TratarErros = true;
    EXPECT_FALSE(e.teste.Componente.Enviar(1, false, false));
    EXPECT_TRUE(PedidosDaAcao(e.autoridade, "mdfeRetRecepcao").empty());
}

TEST(ROZuMDFeRecepcao, TheConfirmedManifestIsPrinted) {
    // Printing needs both the request and a component set. Lacking the component is no error: the
    // send still returns true and nothing is printed.
    const struct {
        const char* caso;
        bool imprimir, ligado;
        size_t impressoes;
    } casos[] = {{"printing", true, true, 1}, {"not asked", false, true, 0}, {"no printing component", true, false, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Envio e(Lote({{"sequencia", json::array({104})}}));
        TDAMDFEGravador damdfe;
        if (c.ligado) e.teste.Componente.SetDAMDFE(&damdfe);
        EXPECT_TRUE(e.teste.Componente.Enviar(1, c.imprimir, false));
        EXPECT_EQ(damdfe.Chamadas.size(), c.impressoes);
        // The component lives longer than damdfe, which is destroyed first at the end of the loop
        // body, so the pointer is taken back before then.
        e.teste.Componente.SetDAMDFE(nullptr);
    }
}

}  // namespace rozu_mdfe_web_services_recepcao_test
