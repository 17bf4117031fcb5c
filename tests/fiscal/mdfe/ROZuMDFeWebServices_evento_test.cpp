// MDF-e events against the fake authority over real HTTPS: a closing and what it stores, the seven kinds against
// their schemas, the replies and the refusals before sending.

#include "fiscal/mdfe/ROZuMDFeWebServices_evento.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_web_services_evento_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

const std::string Chave = ChaveMDFeTeste;
// Used for the rule as well as for finding the recorded requests.
constexpr const char* AcaoEvento = "MDFeRecepcaoEvento/mdfeRecepcaoEvento";

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// A component on the authority, which authorized the test manifest; event files in "Evento/<kind>".
struct Eventos {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;

    // Campos is taken by value because the seeded manifest is added to it. That seed makes the
    // authority hold Chave as authorized without the test having to send a manifest first.
    explicit Eventos(json Campos = json::object()) {
        teste.Conectar(autoridade);
        teste.Config().Arquivos().AdicionarLiteral = true;
        Campos["semear"] = json::array({ManifestoAutorizado(Chave, "")});
        autoridade.DefinirRegras(json::array({RegraDaAcao(AcaoEvento, Campos)}));
    }

    // The name uses the digits of the Id alone: "ID110112", key and "01" give 6 + 44 + 2 = 52
    // digits before the suffix.
    std::string ArquivoProcessado(const std::string& Tipo, const TInfEvento& Evento) const {
        return teste.Pasta + "/docs/Evento/" + Tipo + "/" + SomenteDigitos(Evento.Id) + "-procEventoMDFe.xml";
    }
};

}  // namespace

// One closing is followed through its stages: the request, the answer stored on the queued event,
// the files, and at last the authority's own view of the manifest.
TEST(ROZuMDFeEventoHttps, AClosingIsSignedCheckedSentAndStoredAsAProcessedEvent) {
    Eventos e;
    e.teste.Config().Geral().Salvar = true;
    // Kept as a reference to compare addresses after sending.
    TInfEvento& pedido = EventoNaFila(e.teste.Componente, teEncerramento);
    // Drops changes recorded during the setup, so that the comparison below sees those of the
    // sending.
    e.teste.Mudancas.clear();

    // 42 is the lot number. It reappears as idLote and as the start of the names of the request
    // and reply files.
    ASSERT_TRUE(e.teste.Componente.EnviarEvento(42));

    const auto pedidos = PedidosDaAcao(e.autoridade, AcaoEvento);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Caminho, "/MDFe_SVRS_H/RecepcaoEvento");
    const std::string evento = DadosDoPedido(pedidos[0]);
    // The event travels bare, without a lot element around it, and a search from position 1 finds
    // no second one.
    EXPECT_EQ(evento.rfind("<eventoMDFe ", 0), 0u) << evento;
    EXPECT_EQ(evento.find("<eventoMDFe ", 1), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(evento, Esquema("eventoMDFe_v3.00.xsd")), "");
    // The detail group has a schema of its own, so it is taken out of the event and checked
    // separately.
    EXPECT_EQ(ErrosDeEsquema(DetalheComNamespace(evento, "evEncMDFe"), Esquema("evEncMDFe_v3.00.xsd")), "");
    // The signature is verified by xmlsec1, independently of the code that made it.
    EXPECT_TRUE(Xmlsec1Aceita(evento, e.teste.Pasta, InfEventoMDFeXmlsec1));

    const TInfEventoCollectionItem& item = e.teste.Componente.EventoMDFe().Evento[0];
    // The answer is stored on the very object that was queued, not on a copy, so a reference taken
    // before sending stays good.
    EXPECT_EQ(&item.InfEvento, &pedido);
    EXPECT_EQ(item.InfEvento.Id, "ID110112" + Chave + "01");
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.RetInfEvento.nProt.size(), 15u);
    EXPECT_NE(item.RetInfEvento.dhRegEvento, 0);
    EXPECT_EQ(e.teste.Componente.EventoMDFe().idLote, 42);
    const TMDFeEnvEvento& envio = e.teste.Componente.WebServices().EnvEvento();
    EXPECT_EQ(ErrosDeEsquema(envio.RetWS, Esquema("retEventoMDFe_v3.00.xsd")), "");
    // The status is available in two places, on the event's registration and on the service, and
    // both must give 135.
    EXPECT_EQ(envio.cStat(), 135);

    const std::string arquivo = e.ArquivoProcessado("Encerramento", item.InfEvento);
    EXPECT_EQ(SomenteDigitos(item.InfEvento.Id).size(), 52u);
    EXPECT_EQ(item.RetInfEvento.NomeArquivo, arquivo);
    ASSERT_TRUE(std::filesystem::is_regular_file(arquivo));
    // The copy in memory has no XML declaration but the file does, so it is removed before
    // comparing.
    const std::string processado = RetirarDeclaracaoXML(LerArquivoBytes(arquivo));
    EXPECT_EQ(processado, item.RetInfEvento.XML);
    for (const char* parte : {"<infEvento Id=", "<Signature ", "<SignedInfo", "<SignatureValue>", "<KeyInfo>",
                              "<retEventoMDFe versao=\"3.00\">"})
        EXPECT_NE(processado.find(parte), std::string::npos) << parte;
    EXPECT_EQ(ErrosDeEsquema(processado, Esquema("procEventoMDFe_v3.00.xsd")), "");
    // The signature is verified again on the stored file: wrapping event and reply in one document
    // must not alter the signed part or its namespaces.
    EXPECT_TRUE(Xmlsec1Aceita(processado, e.teste.Pasta, InfEventoMDFeXmlsec1));

    const std::set<std::string> arquivos = NomesNaPasta(e.teste.Pasta + "/docs");
    EXPECT_EQ(arquivos.count("42-ped-eve.xml"), 1u);
    EXPECT_EQ(arquivos.count("42-eve.xml"), 1u);
    // Apart from the declaration, the saved request is the message that went out, signature
    // included.
    EXPECT_EQ(RetirarDeclaracaoXML(LerArquivoBytes(e.teste.Pasta + "/docs/42-ped-eve.xml")), evento);
    // Checked before the queries below, which change the status again.
    EXPECT_EQ(e.teste.Mudancas, (std::vector<TStatusROZuMDFe>{stMDFeEvento, stMDFeIdle}));

    // The authority now holds the manifest closed.
    ASSERT_TRUE(e.teste.Componente.Consultar(Chave));
    EXPECT_EQ(e.teste.Componente.WebServices().Consulta().cStat(), 132);
    // The closed manifest must no longer be found among the open ones of this CNPJ.
    ASSERT_TRUE(e.teste.Componente.ConsultarMDFeNaoEnc("12345678000195"));
    EXPECT_EQ(e.teste.Componente.WebServices().ConsMDFeNaoEnc().cStat(), 112);
}

TEST(ROZuMDFeEventoHttps, EachKindPassesBothSchemasAndIsRegistered) {
    // The order of the rows matters: the check after the loop takes the payment event by its
    // position.
    const struct {
        TpcnTpEvento tipo;
        const char* grupo;
        const char* esquema;
    } casos[] = {
        {teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd"},
        {teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd"},
        {teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"},
        {teInclusaoDFe, "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
        {tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"},
        {teConfirmaServMDFe, "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
        {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd"},
    };
    // One component and one authority serve the whole table. A lot may hold a single event, so
    // EventoNaFila has to leave just the new one in the queue for each send to succeed.
    Eventos e;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grupo);
        EventoNaFila(e.teste.Componente, c.tipo);

        ASSERT_TRUE(e.teste.Componente.EnviarEvento(7));

        // Requests pile up at the authority over the loop, and the last one belongs to the current
        // kind.
        const std::string evento = DadosDoPedido(PedidosDaAcao(e.autoridade, AcaoEvento).back());
        EXPECT_EQ(ErrosDeEsquema(evento, Esquema("eventoMDFe_v3.00.xsd")), "");
        EXPECT_EQ(ErrosDeEsquema(DetalheComNamespace(evento, c.grupo), Esquema(c.esquema)), "");
        EXPECT_EQ(e.teste.Componente.EventoMDFe().Evento[0].RetInfEvento.cStat, 135);
    }
    // Counting from 0, index 4 is the fifth row, tePagamentoOperacao.
    const std::string pagamento = DadosDoPedido(PedidosDaAcao(e.autoridade, AcaoEvento)[4]);
    EXPECT_NE(pagamento.find("<indAntecipaAdiant>1</indAntecipaAdiant>"), std::string::npos) << pagamento;
    EXPECT_NE(pagamento.find("<tpAntecip>"), std::string::npos);
    // An indicator that is not set must be left out of the XML, not sent with a negative value.
    EXPECT_EQ(pagamento.find("<indAltoDesemp>"), std::string::npos);
}

// An event keeps its registration when the status accepts it and the key in the reply is its own.
TEST(ROZuMDFeEventoHttps, TheAuthoritysAnswerDecidesWhatTheEventKeeps) {
    const std::string motivo134 = "Evento registrado e vinculado ao MDF-e com alerta para situação do documento";
    // In the cStat column 0 means that nothing was kept. Status 136 is accepted. Status 134 raises
    // with the authority's reason. A 135 for another key lets EnviarEvento return true, yet the
    // event gets no registration, so the return value alone does not prove one.
    const struct {
        const char* caso;
        json campos;
        std::string falha;  // "" when EnviarEvento gives true
        int cStat;          // of the event's registration
    } casos[] = {
        {"136", {{"cStat", 136}}, "", 136},
        {"134", {{"cStat", 134}}, motivo134, 0},
        {"135 for another key", {{"chMDFe", std::string(44, '3')}}, "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Eventos e(c.campos);
        e.teste.Config().Geral().Salvar = true;
        EventoNaFila(e.teste.Componente, teEncerramento);

        if (c.falha.empty())
            EXPECT_TRUE(e.teste.Componente.EnviarEvento(8));
        else
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { e.teste.Componente.EnviarEvento(8); }), c.falha);

        const TInfEventoCollectionItem& item = e.teste.Componente.EventoMDFe().Evento[0];
        EXPECT_EQ(item.RetInfEvento.cStat, c.cStat);
        // Protocol and file go together with the registration: with 136 there are 15 digits and
        // one file, in the other two cases neither.
        EXPECT_EQ(item.RetInfEvento.nProt.size(), c.cStat ? 15u : 0u);
        EXPECT_EQ(ArquivosAbaixo(e.teste.Pasta + "/docs/Evento").size(), c.cStat ? 1u : 0u);
        // The case that raised must end idle as well.
        EXPECT_EQ(e.teste.Componente.Status(), stMDFeIdle);
    }
}

// Refusals before anything goes out: the authority receives nothing.
TEST(ROZuMDFeEventoHttps, AnEventThatCannotGoIsRefusedBeforeSending) {
    // The test key with its last digit, the check digit, set to 0, which gives a key of the right
    // length that belongs to no loaded manifest.
    const std::string outraChave = std::string(ChaveMDFeTeste).substr(0, 43) + "0";
    // Each case prepares a new component through preparar. With soInicio just the start of the
    // message is fixed, because details of the validation follow. "Erro Ação." has 10 characters
    // but 12 bytes in UTF-8.
    const struct {
        const char* caso;
        std::function<void(ComponenteServicosTeste&)> preparar;
        std::string mensagem;
        bool soInicio;
    } casos[] = {
        {"a justification of 10 characters",
         [](ComponenteServicosTeste& t) { EventoNaFila(t.Componente, teCancelamento).detEvento.xJust = "Erro Ação."; },
         "Falha na validação dos dados do Evento: ", true},
        {"no event", [](ComponenteServicosTeste&) {}, "ERRO: Nenhum Evento adicionado ao Lote", false},
        {"two events",
         [](ComponenteServicosTeste& t) {
             EventoNaFila(t.Componente, teEncerramento);
             // The second event is added to the list directly, because EventoNaFila would not
             // leave two in the queue.
             PreencherEvento(t.Componente.EventoMDFe().Evento.New().InfEvento, teEncerramento);
         },
         "ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: 2", false},
        {"a key of no loaded manifest",
         [&](ComponenteServicosTeste& t) {
             // A manifest has to be loaded for this refusal: the other tests send events with none
             // loaded and are not stopped by the key.
             t.ManifestoAssinado();
             EventoNaFila(t.Componente, teEncerramento).chMDFe = outraChave;
         },
         "Não existe MDFe com a chave [" + outraChave + "] carregado", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Eventos e;
        e.teste.Config().Geral().Salvar = true;
        c.preparar(e.teste);

        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { e.teste.Componente.EnviarEvento(1); });

        if (c.soInicio) {
            EXPECT_EQ(mensagem.rfind(c.mensagem, 0), 0u) << mensagem;
            // The fixed start must be followed by something that tells what was wrong.
            EXPECT_GT(mensagem.size(), c.mensagem.size());
        } else {
            EXPECT_EQ(mensagem, c.mensagem);
        }
        EXPECT_TRUE(e.autoridade.Requisicoes().empty());
        // Saving is switched on, so an empty folder shows that a refused event does not leave even
        // a request file.
        EXPECT_TRUE(ArquivosAbaixo(e.teste.Pasta + "/docs").empty());
        EXPECT_EQ(e.teste.Componente.Status(), stMDFeIdle);
    }
}

}  // namespace rozu_mdfe_web_services_evento_test
