// The MDF-e component's events against the fake authority over real HTTPS: an event completed from the loaded
// manifests, the cancellation of a loaded manifest, and the event printed and mailed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorreioLocal.h"
#include "DAMDFEGravador.h"
#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "RelogioFixo.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_evento.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_eventos_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

// Also seeded into the authority, so the loaded manifest and the one the authority holds share
// this key.
const std::string Chave = ChaveMDFeTeste;
constexpr const char* AcaoEvento = "MDFeRecepcaoEvento/mdfeRecepcaoEvento";
constexpr const char* AcaoConsulta = "MDFeConsulta/mdfeConsultaMDF";

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// A component on the authority, which authorized the test manifest (and answers every service so); event files in
// "Evento/<kind>".
struct Eventos {
    // Members are destroyed in reverse order, so the authority goes away before the component that
    // was connected to it.
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;

    Eventos() {
        teste.Conectar(autoridade);
        teste.Config().Arquivos().AdicionarLiteral = true;
        // Both rules carry the same seed, so whichever service is called first finds the manifest
        // authorized. The seed acts on later requests too, which matters to a test that expects an
        // event to be remembered.
        const json campos = {{"semear", json::array({ManifestoAutorizado(Chave, "")})}};
        autoridade.DefinirRegras(json::array({RegraDaAcao(AcaoEvento, campos), RegraDaAcao(AcaoConsulta, campos)}));
    }

    // Takes the latest event request. At least one must have been received, because back() on an
    // empty list is undefined.
    std::string EventoEnviado() const { return DadosDoPedido(PedidosDaAcao(autoridade, AcaoEvento).back()); }
};

}  // namespace

// Each case queues an event with gaps or wrong values, sends it, and compares both the XML
// received and the queued event itself. The protocol of a cancellation comes from the event, then
// from the loaded manifest, then from a consult.
TEST(ROZuMDFeEventos, AnEventIsCompletedFromTheLoadedManifest) {
    const struct {
        const char* caso;
        bool carregado;     // the signed test manifest loaded
        std::string nProt;  // of the loaded manifest's protocol
        TpcnTpEvento tipo;
        bool semChave;         // the event leaves out its key, CNPJ and (a cancellation) protocol
        std::string esperado;  // the protocol sent; "<consult>" for the one the consult answered
        size_t consultas;
    } casos[] = {
        {"a closing without key", true, "", teEncerramento, true, "931240000000123", 0},
        {"a cancellation takes the manifest's protocol", true, "931240000000999", teCancelamento, true,
         "931240000000999", 0},
        {"a cancellation consults for the protocol", true, "", teCancelamento, true, "<consult>", 1},
        {"no manifest loaded: the event goes as built", false, "", teCancelamento, false, "931240000000123", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Eventos e;
        // An empty protocol here leaves a cancellation without a local source for it, which is
        // what forces the consult. In the last case nothing is loaded at all.
        if (c.carregado) e.teste.ManifestoAssinado().MDFe.procMDFe.nProt = c.nProt;
        TInfEvento& evento = EventoNaFila(e.teste.Componente, c.tipo);
        // Production and sequence 0 are replaced on sending: the checks below expect tpAmb 2, the
        // configured homologation, and nSeqEvento 1, even when no manifest is loaded.
        evento.tpAmb = taProducao;
        evento.nSeqEvento = 0;
        if (c.semChave) {
            evento.chMDFe.clear();
            // A lone blank has to count as missing, just as the empty key above does.
            evento.CNPJCPF = " ";
            if (c.tipo == teCancelamento) evento.detEvento.nProt.clear();
        }

        // The reference stays bound to the queued item, so the checks below can see what sending
        // wrote back into it.
        ASSERT_TRUE(e.teste.Componente.EnviarEvento(3));

        EXPECT_EQ(PedidosDaAcao(e.autoridade, AcaoConsulta).size(), c.consultas);
        const std::string enviado = e.EventoEnviado();
        EXPECT_EQ(evento.chMDFe, Chave);
        EXPECT_EQ(LerConteudoTag(enviado, "chMDFe"), Chave);
        EXPECT_EQ(LerConteudoTag(enviado, "CNPJ"), "12345678000195");
        EXPECT_EQ(LerConteudoTag(enviado, "nSeqEvento"), "1");
        EXPECT_EQ(LerConteudoTag(enviado, "tpAmb"), "2");
        // The consulted protocol is known only after sending, so it is read from the consult
        // service. The length check keeps two empty values from passing as equal.
        const std::string protocolo =
            c.esperado == "<consult>" ? e.teste.Componente.WebServices().Consulta().Protocolo() : c.esperado;
        EXPECT_EQ(protocolo.size(), 15u);
        EXPECT_EQ(LerConteudoTag(enviado, "nProt"), protocolo);
        EXPECT_EQ(evento.detEvento.nProt, protocolo);
    }
}

// Two requests are expected in a fixed order: the consult, whose protocol the cancellation then
// carries.
TEST(ROZuMDFeEventos, CancellingALoadedManifestConsultsItThenSendsTheCancellation) {
    Eventos e;
    e.teste.Config().Geral().Salvar = true;
    e.teste.ManifestoAssinado();
    // Holds the clock still until the test ends; otherwise the second could change between
    // building the event and computing the expected dhEvento.
    RelogioFixo relogio(EncodeDateTime(2024, 3, 10, 12, 0, 0));

    // The accents and the ampersand test the encoding: the text must reach the authority as UTF-8
    // with the ampersand escaped exactly once.
    ASSERT_TRUE(e.teste.Componente.Cancelamento("Erro de digitação & Ação", 9));

    const auto pedidos = e.autoridade.Requisicoes();
    // Fatal on mismatch, since both positions are indexed below.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_NE(pedidos[0].CorpoBytes.find("<consSitMDFe"), std::string::npos);
    const std::string consultado = e.teste.Componente.WebServices().Consulta().Protocolo();
    const std::string evento = DadosDoPedido(pedidos[1]);
    // The Id joins "ID", the kind 110111, the 44 characters of the key and the sequence in two
    // digits, 01.
    EXPECT_NE(evento.find("<infEvento Id=\"ID110111" + Chave + "01\">"), std::string::npos) << evento;
    EXPECT_EQ(LerConteudoTag(evento, "nProt"), consultado);
    EXPECT_EQ(LerConteudoTag(evento, "cOrgao"), "31");
    const TDateTime agora = DataHoraFusoConfigurado(e.teste.Componente);
    EXPECT_EQ(LerConteudoTag(evento, "dhEvento"),
              FormatDateTime("yyyy-mm-dd", agora) + "T" + FormatDateTime("hh:nn:ss", agora) + "-03:00");
    EXPECT_NE(evento.find("<xJust>Erro de digitação &amp; Ação</xJust>"), std::string::npos);

    // The processed event keeps the escaped text as written.
    const TRetInfEvento& registro = e.teste.Componente.EventoMDFe().Evento[0].RetInfEvento;
    const std::string salvo = LerArquivoBytes(registro.NomeArquivo);
    EXPECT_NE(salvo.find("Erro de digitação &amp; Ação"), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(salvo, Esquema("procEventoMDFe_v3.00.xsd")), "");
    // The signature is checked by xmlsec1 on the stored bytes, so any change made to the signed
    // event while saving it would show.
    EXPECT_TRUE(Xmlsec1Aceita(salvo, e.teste.Pasta, InfEventoMDFeXmlsec1));

    // The authority now holds the manifest cancelled (seeding it again would forget the event).
    e.autoridade.DefinirRegras(json::array());
    ASSERT_TRUE(e.teste.Componente.Consultar());
    EXPECT_EQ(e.teste.Componente.WebServices().Consulta().cStat(), 101);
}

// A failed cancellation has two outcomes: an exception with the reason, or false when the log hook
// took the error. "Erro Ação." has ten characters, under the schema's minimum of 15 for a
// justification, so it fails validation.
TEST(ROZuMDFeEventos, ACancellationThatFailsRaisesItsReasonOrReturnsFalseWhenHandled) {
    const struct {
        const char* caso;
        std::string justificativa;
        json campos;           // of the event reply
        bool tratar;           // the log hook handles the errors
        std::string mensagem;  // raised; "" when false is returned
        bool soInicio;
    } casos[] = {
        {"a schema failure", "Erro Ação.", json::object(), false, "Falha na validação dos dados do Evento: ", true},
        {"a refusal",
         "Erro de digitação",
         {{"cStat", 218}, {"xMotivo", "Rejeição: MDF-e já cancelado"}},
         false,
         "Rejeição: MDF-e já cancelado",
         false},
        {"a refusal the log handled", "Erro de digitação", {{"cStat", 218}}, true, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Eventos e;
        // Copied because the case is const and the seed has to join the reply fields it defines.
        json campos = c.campos;
        campos["semear"] = json::array({ManifestoAutorizado(Chave, "")});
        e.autoridade.DefinirRegras(
            json::array({RegraDaAcao(AcaoEvento, campos), RegraDaAcao(AcaoConsulta, {{"semear", campos["semear"]}})}));
        e.teste.ManifestoAssinado();
        e.teste.TratarErros = c.tratar;

        // An empty message marks the case that returns false, where no exception may escape.
        if (c.mensagem.empty()) {
            EXPECT_FALSE(e.teste.Componente.Cancelamento(c.justificativa, 1));
            continue;
        }
        const std::string mensagem =
            MensagemDe<EROZuException>([&] { e.teste.Componente.Cancelamento(c.justificativa, 1); });
        // For the schema failure only the opening words are fixed; a refusal must match the
        // authority's reason exactly.
        if (c.soInicio)
            EXPECT_EQ(mensagem.rfind(c.mensagem, 0), 0u) << mensagem;
        else
            EXPECT_EQ(mensagem, c.mensagem);
    }
}

TEST(ROZuMDFeEventos, WithoutAPrintingComponentNothingIsPrintedOrMailed) {
    Eventos e;
    TCorreioLocal correio(e.teste.Componente);

    // Neither an event nor a printing component exists yet, so this text shows that the empty
    // queue is checked first.
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { e.teste.Componente.EnviarEmailEvento("cliente@destino.test", "x"); }),
              "ERRO: Nenhum Evento adicionado ao Lote");
    EventoNaFila(e.teste.Componente, teEncerramento);
    // With one event queued, all three calls get as far as the missing printing component.
    for (const auto& chamada : std::vector<std::function<void()>>{
             [&] { e.teste.Componente.ImprimirEvento(); }, [&] { e.teste.Componente.ImprimirEventoPDF(); },
             [&] { e.teste.Componente.EnviarEmailEvento("cliente@destino.test", "Encerramento"); }})
        EXPECT_EQ(MensagemDe<EROZuMDFeException>(chamada), "Componente DAMDFE não associado.");
    EXPECT_TRUE(correio.peer.Sessoes(0).empty());

    // Writing the stream needs no printing component and no sending. The earlier text must not
    // remain in front of the XML.
    std::stringstream fluxo("antes");
    EXPECT_TRUE(e.teste.Componente.GravarStream(fluxo));
    EXPECT_EQ(fluxo.str(), e.teste.Componente.EventoMDFe().Gerador.ArquivoFormatoXML);
    EXPECT_NE(fluxo.str().find("<descEvento>Encerramento</descEvento>"), std::string::npos);
}

}  // namespace rozu_mdfe_eventos_test
