// CT-e events against the fake authority over real HTTPS: the cancellation of a loaded CT-e, the routing and
// envelope of events, the replies, the refusals before sending, the filling of a queued event and a queue of
// several events.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ConsultaEventoFixture.h"
#include "EsquemaFixture.h"
#include "EventoFixture.h"
#include "TestMensagem.h"
#include "Xmlsec1.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_consulta.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_web_services_evento_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

// The same text is given to the authority as its reason and expected back as the exception's
// message, so it has to come through unaltered.
constexpr const char* Rejeicao = "Rejeição: Prazo de cancelamento superior ao previsto na Legislação";

std::string Esquema(const std::string& Arquivo) { return PacoteEsquemasCTe + Arquivo; }

// Tests that look for files under Evento/Cancelamento or Evento/CCe call this before sending,
// because the folder of the kind depends on this switch.
void SepararEventos(ComponenteServicosTeste& Teste) { Teste.Config().Arquivos().AdicionarLiteral = true; }

std::string PastaEventos(const ComponenteServicosTeste& Teste, const std::string& Tipo) {
    return Teste.Pasta + "/docs/Evento/" + Tipo;
}

// The processed-event file of a queued event, where the event service writes it.
std::string ArquivoProcessado(const ComponenteServicosTeste& Teste, const std::string& Tipo, const TInfEvento& Evento) {
    // Keeping just the digits drops the "ID" prefix, so ID110111, the key and 01 become the 52
    // digits that start the file name.
    return PastaEventos(Teste, Tipo) + "/" + SomenteDigitos(Evento.Id) + "-procEventoCTe.xml";
}

// A contingency event of Chave with every detail its schema asks for.
TInfEvento& NovoEPEC(TROZuCTe& Componente, const std::string& Chave) {
    // The cancellation helper is used to queue the event, and the type is changed afterwards. What
    // comes back is a reference to the queued event, so the changes reach the one that will be
    // sent.
    TInfEvento& evento = NovoCancelamento(Componente, Chave, "Falha de comunicação com a SEFAZ", "");
    evento.tpEvento = teEPEC;
    TDetEvento& d = evento.detEvento;
    d.vICMS = 12.5;
    d.vTPrest = 100;
    d.vCarga = 2500.75;
    d.toma = tmDestinatario;
    d.UF = "SP";
    d.CNPJCPF = "11222333000181";
    d.IE = "ISENTO";
    d.modal = mdRodoviario;
    d.UFIni = "SP";
    d.UFFim = "MG";
    d.dhEmi = EncodeDateTime(2024, 3, 10, 9, 30, 0);
    return evento;
}

TInfEvento& NovaCartaDeCorrecao(TROZuCTe& Componente, int nSeqEvento, const std::string& Valor) {
    // A correction letter has no justification or protocol to pass on; its content is the list of
    // corrections filled in below.
    TInfEvento& evento = NovoCancelamento(Componente, ChaveCTe(35), "", "");
    evento.tpEvento = teCCe;
    // Two letters for the same CT-e differ in their Id just by this number, so each letter needs
    // its own.
    evento.nSeqEvento = nSeqEvento;
    // New appends an entry to the event's list and returns a reference to it, so filling in the
    // reference completes the queued event.
    TInfCorrecaoCollectionItem& correcao = evento.detEvento.infCorrecao.New();
    correcao.grupoAlterado = "compl";
    correcao.campoAlterado = "xObs";
    correcao.valorAlterado = Valor;
    return evento;
}

}  // namespace

TEST(ROZuCTeEventoHttps, ALoadedCTeIsQueriedThenCancelledAndTheProcessedEventStored) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    SepararEventos(teste);
    Conhecimento& documento = DocumentoAutorizado(teste, 41);
    const std::string chave = documento.NumID();
    teste.Config().Geral().Salvar = true;
    // Loading an authorized CT-e may already have left requests with the authority. Remembering
    // their number here lets the checks below look at those of the cancellation alone.
    const size_t antes = autoridade.Requisicoes().size();
    // Status changes from loading the document are dropped for the same reason, so the sequence
    // checked at the end is that of the cancellation.
    teste.Mudancas.clear();

    // The 9 is the lot number: it comes back in idLote and starts the names of the saved event
    // files.
    ASSERT_TRUE(teste.Componente.Cancelamento("Erro de digitação Ação", 9));

    // Cancelamento asks for the situation of the CT-e first, even though this one holds its
    // protocol. EnviarEvento skips that query when the protocol is known, as the test of the
    // completed event shows.
    ASSERT_EQ(AcoesDesde(autoridade, antes), (std::vector<std::string>{"cteConsultaCT", "cteRecepcaoEvento"}));
    // The request is copied, so it remains valid however long the list returned by Requisicoes
    // lives.
    const TFakeAuthority::Requisicao pedido = autoridade.Requisicoes().back();
    EXPECT_EQ(pedido.Caminho, "/CTe_SP_H/RecepcaoEvento");
    // A search limited to position 0 means that the body has to start with this text, so nothing
    // may come before the declaration.
    EXPECT_EQ(pedido.CorpoBytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope xmlns:soap12=", 0),
              0u)
        << pedido.CorpoBytes;
    EXPECT_NE(pedido.CorpoBytes.find("<cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteRecepcaoEvento\">"
                                     "<cUF>35</cUF><versaoDados>3.00</versaoDados></cteCabecMsg>"),
              std::string::npos);
    const std::string evento = DadosDoPedido(pedido);
    EXPECT_EQ(ErrosDeEsquema(evento, Esquema("eventoCTe_v3.00.xsd")), "");
    // The detail has a schema of its own, so it is taken out of the event, given its namespace and
    // validated separately.
    EXPECT_EQ(ErrosDeEsquema(DetalheComNamespace(evento, "evCancCTe"), Esquema("evCancCTe_v3.00.xsd")), "");
    // The signature is checked on the event as it was transmitted, so any change to the signed
    // part between signing and sending would be noticed.
    EXPECT_TRUE(Xmlsec1Aceita(evento, teste.Pasta, InfEventoXmlsec1));
    EXPECT_NE(pedido.CorpoBytes.find("<xJust>Erro de digitação Ação</xJust>"), std::string::npos);
    EXPECT_EQ(LerConteudoTag(evento, "nProt"), documento.CTe.procCTe.nProt);
    EXPECT_EQ(LerConteudoTag(evento, "CNPJ"), CNPJEmitente);
    EXPECT_EQ(LerConteudoTag(evento, "cOrgao"), "35");
    EXPECT_EQ(LerConteudoTag(evento, "tpAmb"), "2");

    const TInfEventoCollectionItem& item = teste.Componente.EventoCTe().Evento[0];
    // The Id is put together from "ID", the type 110111, the key and the sequence 1 written as 01.
    // The next check makes sure that the XML that was sent carries the same one.
    EXPECT_EQ(item.InfEvento.Id, "ID110111" + chave + "01");
    EXPECT_NE(evento.find("<infEvento Id=\"ID110111" + chave + "01\">"), std::string::npos);
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.RetInfEvento.nProt.size(), 15u);
    EXPECT_EQ(item.RetInfEvento.chCTe, chave);
    EXPECT_EQ(teste.Componente.EventoCTe().idLote, 9);
    const TCTeEnvEvento& envio = teste.Componente.WebServices().EnvEvento();
    EXPECT_EQ(ErrosDeEsquema(envio.RetWS, Esquema("retEventoCTe_v3.00.xsd")), "");
    EXPECT_EQ(envio.cStat(), 135);

    const std::string arquivo = ArquivoProcessado(teste, "Cancelamento", item.InfEvento);
    EXPECT_EQ(item.RetInfEvento.NomeArquivo, arquivo);
    ASSERT_TRUE(std::filesystem::is_regular_file(arquivo));
    // The file begins with an XML declaration that the text kept in memory lacks, so it is removed
    // before the two are compared.
    const std::string processado = RetirarDeclaracaoXML(LerArquivoBytes(arquivo));
    EXPECT_EQ(processado, item.RetInfEvento.XML);
    EXPECT_EQ(ErrosDeEsquema(processado, Esquema("procEventoCTe_v3.00.xsd")), "");
    // The signature has to hold after the event was placed inside the processed document as well,
    // so the event must be embedded without altering its signed content.
    EXPECT_TRUE(Xmlsec1Aceita(processado, teste.Pasta, InfEventoXmlsec1));
    // The processed file has two nProt elements: the authorization being cancelled, inside the
    // event, and the registration, inside retEventoCTe. Narrowing to retEventoCTe first picks the
    // second.
    EXPECT_EQ(LerConteudoTag(LerConteudoTag(processado, "retEventoCTe"), "nProt"), item.RetInfEvento.nProt);

    // Event files are named after the lot and query files after the key. The loop asks for these
    // four names and does not forbid others in the folder.
    const std::set<std::string> arquivos = NomesNaPasta(teste.Pasta + "/docs");
    for (const std::string& nome :
         {std::string("9-ped-eve.xml"), std::string("9-eve.xml"), chave + "-ped-sit.xml", chave + "-sit.xml"})
        EXPECT_EQ(arquivos.count(nome), 1u) << nome;
    // The saved request file holds the signed event alone, without the SOAP envelope.
    EXPECT_EQ(RetirarDeclaracaoXML(LerArquivoBytes(teste.Pasta + "/docs/9-ped-eve.xml")), evento);
    // The component returns to idle between the query and the event, so a listener sees two
    // separate operations.
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeConsulta, stCTeIdle, stCTeEvento, stCTeIdle}));
}

// A registration kept under the event's name is never written over: a second registration of the same event goes
// under a name of its own, with its protocol, in the event's place aside.
TEST(ROZuCTeEventoHttps, AKeptRegistrationIsNotWrittenOver) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    SepararEventos(teste);
    DocumentoAutorizado(teste, 41);
    teste.Config().Geral().Salvar = true;
    ASSERT_TRUE(teste.Componente.Cancelamento("Erro de digitação Ação", 9));
    const TInfEventoCollectionItem& primeiro = teste.Componente.EventoCTe().Evento[0];
    const std::string arquivo = ArquivoProcessado(teste, "Cancelamento", primeiro.InfEvento);
    // The path and the bytes are taken before the second cancellation, because afterwards
    // Evento[0] is the second event.
    const std::string kept = LerArquivoBytes(arquivo);

    // Another lot number does not change the event: type, key and sequence are the same, so the Id
    // and the usual file name are the same too.
    ASSERT_TRUE(teste.Componente.Cancelamento("Erro de digitação Ação", 10));
    const TInfEventoCollectionItem& segundo = teste.Componente.EventoCTe().Evento[0];
    ASSERT_NE(segundo.RetInfEvento.nProt, LerConteudoTag(kept, "nProt"));
    EXPECT_EQ(LerArquivoBytes(arquivo), kept);
    const std::string id = SomenteDigitos(segundo.InfEvento.Id);
    // The place aside is a folder per event, and the registration protocol in the name tells
    // repeated registrations of one event apart.
    const std::string aparte = PastaEventos(teste, "Cancelamento") + "/A_PARTE/" + id + "/" + id + "-" +
                               segundo.RetInfEvento.nProt + "-procEventoCTe.xml";
    EXPECT_EQ(segundo.RetInfEvento.NomeArquivo, aparte);
    EXPECT_EQ(LerConteudoTag(LerConteudoTag(LerArquivoBytes(aparte), "retEventoCTe"), "nProt"),
              segundo.RetInfEvento.nProt);
}

TEST(ROZuCTeEventoHttps, EachKindGoesToItsServiceInTheEnvelopeOfTheConfiguredState) {
    // The second case separates what follows the key from what follows the configuration. The key
    // belongs to SP, so the address stays that of SP, but the component is set to MT and that
    // decides the envelope prefix, "soap" instead of "soap12". The EPEC goes to an address of its
    // own although its key and state are those of the first case.
    const struct {
        const char* caso;
        std::function<TInfEvento&(TROZuCTe&)> evento;
        const char* uf;
        const char* caminho;
        const char* prefixo;
        const char* detalhe;
        const char* esquemaDetalhe;
    } casos[] = {
        {"cancellation of SP", [](TROZuCTe& c) -> TInfEvento& { return NovoCancelamento(c, ChaveCTe(35)); }, "SP",
         "/CTe_SP_H/RecepcaoEvento", "soap12", "evCancCTe", "evCancCTe_v3.00.xsd"},
        {"cancellation of SP from a component of MT",
         [](TROZuCTe& c) -> TInfEvento& { return NovoCancelamento(c, ChaveCTe(35)); }, "MT", "/CTe_SP_H/RecepcaoEvento",
         "soap", "evCancCTe", "evCancCTe_v3.00.xsd"},
        {"EPEC of SP", [](TROZuCTe& c) -> TInfEvento& { return NovoEPEC(c, ChaveCTe(35)); }, "SP",
         "/CTe_SP_H/RecepcaoEventoAN", "soap12", "evEPECCTe", "evEPECCTe_v3.00.xsd"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        // The table of the tests has no section of MT: its lookups go to SP's.
        GravarArquivoAtomico(teste.Config().Arquivos().IniServicos(),
                             TextoServicosCTeTeste(autoridade.Url("")) + "[CTe_MT_H]\r\nUsar=CTe_SP_H\r\n");
        // The state is set after connecting and before sending, since it shapes both the envelope
        // and the cUF of the header.
        teste.Config().WebServices().SetUF(c.uf);
        c.evento(teste.Componente);

        ASSERT_TRUE(teste.Componente.EnviarEvento(7));

        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, c.caminho);
        const std::string prefixo = c.prefixo;
        EXPECT_EQ(pedidos[0].CorpoBytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + prefixo +
                                                  ":Envelope xmlns:" + prefixo +
                                                  "=\"http://www.w3.org/2003/05/soap-envelope\"",
                                              0),
                  0u)
            << pedidos[0].CorpoBytes;
        EXPECT_NE(pedidos[0].CorpoBytes.find("<" + prefixo + ":Body>"), std::string::npos);
        // The expected code comes from the configured state and not from the key, so in the MT
        // case it differs from the 35 at the start of the key.
        const std::string cUF = std::to_string(teste.Config().WebServices().UFCodigo());
        EXPECT_NE(pedidos[0].CorpoBytes.find("<cUF>" + cUF + "</cUF>"), std::string::npos);
        const std::string evento = DadosDoPedido(pedidos[0]);
        EXPECT_EQ(ErrosDeEsquema(evento, Esquema("eventoCTe_v3.00.xsd")), "");
        EXPECT_EQ(ErrosDeEsquema(DetalheComNamespace(evento, c.detalhe), Esquema(c.esquemaDetalhe)), "");
        EXPECT_EQ(teste.Componente.EventoCTe().Evento[0].RetInfEvento.cStat, 135);
    }
}

TEST(ROZuCTeEventoHttps, TheAuthoritysAnswerDecidesWhatTheEventKeeps) {
    const std::string outraChave = ChaveCTe(31);
    // A true result does not prove a registration. The answer for another key gives true, yet the
    // event keeps cStat 0, no protocol and no file. A rejection raises its reason and likewise
    // leaves cStat 0, so the rejection code 501 is not found in RetInfEvento. The three codes 134,
    // 135 and 136 all count as registered.
    const struct {
        const char* caso;
        json campos;
        std::string falha;  // "" when EnviarEvento gives true
        int cStat;          // of the event's registration
        bool registrado;    // a protocol and a processed file
    } casos[] = {
        {"135", json::object(), "", 135, true},
        {"134", {{"cStat", 134}}, "", 134, true},
        {"136", {{"cStat", 136}}, "", 136, true},
        {"a registration for another key", {{"chCTe", outraChave}}, "", 0, false},
        {"a rejection", {{"cStat", 501}, {"xMotivo", Rejeicao}}, Rejeicao, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        SepararEventos(teste);
        autoridade.DefinirRegras(json::array({RegraDaAcao("cteRecepcaoEvento", c.campos)}));
        NovoCancelamento(teste.Componente, ChaveCTe(35));

        if (c.falha.empty())
            EXPECT_TRUE(teste.Componente.EnviarEvento(8));
        else
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.EnviarEvento(8); }), c.falha);

        const TInfEventoCollectionItem& item = teste.Componente.EventoCTe().Evento[0];
        EXPECT_EQ(item.RetInfEvento.cStat, c.cStat);
        EXPECT_EQ(item.RetInfEvento.nProt.size(), c.registrado ? 15u : 0u);
        EXPECT_EQ(std::filesystem::exists(ArquivoProcessado(teste, "Cancelamento", item.InfEvento)), c.registrado);
        // The whole event folder is counted, so a registration that was not accepted may not leave
        // a file under some other name either.
        EXPECT_EQ(ArquivosAbaixo(teste.Pasta + "/docs/Evento").size(), c.registrado ? 1u : 0u);
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// Refusals before anything goes out: nothing is sent and no file is written.
TEST(ROZuCTeEventoHttps, AnEventThatCannotGoIsRefusedBeforeSending) {
    const std::string prefixoSchema = "Falha na validação dos dados do Evento: ";
    // The two short justifications reach the schema check by different routes: EnviarEvento
    // directly, and Cancelamento after its query. The last case has a valid event, but a CT-e is
    // loaded and its key is another one. Events for a key go out in other tests where no CT-e is
    // loaded, so the match is asked for when there is something to compare with.
    const struct {
        const char* caso;
        bool autorizado;  // a loaded CT-e the authority authorized, whose query goes out
        std::function<void(TROZuCTe&)> chamada;
        std::string mensagem;  // the start of it; "<key>" stands for ChaveCTe(31)
        bool soInicio;
    } casos[] = {
        {"a justification of 10 characters", false,
         [](TROZuCTe& c) {
             NovoCancelamento(c, ChaveCTe(35), "Erro Ação.");
             c.EnviarEvento(1);
         },
         prefixoSchema, true},
        {"the same by Cancelamento", true, [](TROZuCTe& c) { c.Cancelamento("Erro Ação.", 1); }, prefixoSchema, true},
        {"a key of no loaded CT-e", true,
         [](TROZuCTe& c) {
             NovoCancelamento(c, ChaveCTe(31));
             c.EnviarEvento(1);
         },
         "Não existe CTe com a chave [<key>] carregado", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        if (c.autorizado) DocumentoAutorizado(teste, 42);
        // Loading the CT-e may have written files, so the folder is cleared before the call and
        // whatever is found later comes from the refused attempt.
        std::filesystem::remove_all(teste.Pasta + "/docs");
        teste.Config().Geral().Salvar = true;
        const size_t antes = autoridade.Requisicoes().size();

        const std::string mensagem = MensagemDe<EROZuException>([&] { c.chamada(teste.Componente); });
        std::string esperada = c.mensagem;
        // The 5 is the length of "<key>". The real key is put in here because the table holds just
        // a placeholder.
        if (esperada.find("<key>") != std::string::npos) esperada.replace(esperada.find("<key>"), 5, ChaveCTe(31));
        if (c.soInicio) {
            // The text after the prefix comes from the schema check and is not fixed here, but it
            // has to name xJust so that the refusal is known to be about the justification.
            EXPECT_EQ(mensagem.rfind(esperada, 0), 0u) << mensagem;
            EXPECT_NE(mensagem.find("xJust"), std::string::npos) << mensagem;
        } else {
            EXPECT_EQ(mensagem, esperada);
        }
        EXPECT_TRUE(PedidosDaAcao(autoridade, "cteRecepcaoEvento").empty());
        // One request is allowed in just one case, the short justification through Cancelamento,
        // where the query of the CT-e goes out before the event is validated. For the others the
        // number of requests must not grow.
        EXPECT_EQ(autoridade.Requisicoes().size() - antes, c.autorizado && c.soInicio ? 1u : 0u);
        // Files of the query may exist, so the folder need not be empty. Names such as
        // 1-ped-eve.xml and 1-eve.xml both contain "-eve", and neither may be there.
        for (const std::string& arquivo : ArquivosAbaixo(teste.Pasta + "/docs"))
            EXPECT_EQ(std::filesystem::path(arquivo).filename().string().find("-eve"), std::string::npos) << arquivo;
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// An event without key takes the loaded CT-e's key and CNPJ; a cancellation its protocol, or the query's.
TEST(ROZuCTeEventoHttps, AQueuedEventIsCompletedFromTheLoadedCTe) {
    for (bool comProtocolo : {true, false}) {
        SCOPED_TRACE(comProtocolo ? "a CT-e with its protocol" : "a CT-e without protocol");
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        Conhecimento& documento =
            comProtocolo ? DocumentoAutorizado(teste, 43) : DocumentoAutorizadoSemProtocolo(teste, 43);
        // The protocol is copied before sending, so the comparison is with the value the document
        // had at that point and not with one filled in later.
        const std::string autorizacao = comProtocolo ? documento.CTe.procCTe.nProt : "";
        const size_t antes = autoridade.Requisicoes().size();
        NovoCancelamento(teste.Componente, "", "Erro de digitação Ação", "");

        ASSERT_TRUE(teste.Componente.EnviarEvento(3));

        // The query is the price of a missing protocol: with one the event goes out at once,
        // without one the situation of the CT-e is asked for first.
        const std::vector<std::string> esperadas = comProtocolo
                                                       ? std::vector<std::string>{"cteRecepcaoEvento"}
                                                       : std::vector<std::string>{"cteConsultaCT", "cteRecepcaoEvento"};
        ASSERT_EQ(AcoesDesde(autoridade, antes), esperadas);
        // Without a protocol of its own the document's number has to come from the query, so the
        // expected value is read from the query service after the call.
        const std::string protocolo =
            comProtocolo ? autorizacao : teste.Componente.WebServices().Consulta().Protocolo();
        ASSERT_EQ(protocolo.size(), 15u);
        const TInfEvento& evento = teste.Componente.EventoCTe().Evento[0].InfEvento;
        EXPECT_EQ(evento.chCTe, documento.NumID());
        EXPECT_EQ(evento.CNPJ, CNPJEmitente);
        EXPECT_EQ(evento.nSeqEvento, 1);
        EXPECT_EQ(evento.tpAmb, taHomologacao);
        EXPECT_EQ(evento.detEvento.nProt, protocolo);
        // The values are checked in the sent XML as well as in the event, because completing the
        // event after the XML was built would leave the request without them.
        const std::string enviado = DadosDoPedido(autoridade.Requisicoes().back());
        EXPECT_EQ(LerConteudoTag(enviado, "chCTe"), documento.NumID());
        EXPECT_EQ(LerConteudoTag(enviado, "nProt"), protocolo);
    }
}

// Several queued events go one request each, each with its own identifier, registration and files.
TEST(ROZuCTeEventoHttps, TwoCorrectionLettersGoAsTwoRequests) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    SepararEventos(teste);
    teste.Config().Geral().Salvar = true;
    // Both letters have the same key and type, so the sequence numbers 1 and 2 are what keeps
    // their Ids apart.
    NovaCartaDeCorrecao(teste.Componente, 1, "Entrega em Ação");
    NovaCartaDeCorrecao(teste.Componente, 2, "Entrega em São Paulo");

    // Both events belong to the one lot 5, although each travels in a request of its own.
    ASSERT_TRUE(teste.Componente.EnviarEvento(5));

    const auto pedidos = PedidosDaAcao(autoridade, "cteRecepcaoEvento");
    ASSERT_EQ(pedidos.size(), 2u);
    const TInfEventoCollection& eventos = teste.Componente.EventoCTe().Evento;
    std::set<std::string> ids;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TInfEventoCollectionItem& item = eventos[i];
        // The requests are matched with the events by position, which also checks that the queue
        // is sent in its order.
        const std::string enviado = DadosDoPedido(pedidos[i]);
        EXPECT_EQ(ErrosDeEsquema(enviado, Esquema("eventoCTe_v3.00.xsd")), "");
        EXPECT_EQ(ErrosDeEsquema(DetalheComNamespace(enviado, "evCCeCTe"), Esquema("evCCeCTe_v3.00.xsd")), "");
        // The zero in front is enough because the sequence numbers here have one digit; the Ids
        // end in 01 and 02.
        EXPECT_EQ(item.InfEvento.Id, "ID110110" + ChaveCTe(35) + "0" + std::to_string(i + 1));
        EXPECT_NE(enviado.find("Id=\"" + item.InfEvento.Id + "\""), std::string::npos);
        // The text of each letter differs, so this shows that request i carries the content of
        // event i and not that of its neighbour.
        EXPECT_NE(enviado.find("<valorAlterado>" + item.InfEvento.detEvento.infCorrecao[0].valorAlterado),
                  std::string::npos);
        ids.insert(item.InfEvento.Id);
        EXPECT_EQ(item.RetInfEvento.cStat, 135);
        EXPECT_EQ(item.RetInfEvento.nProt.size(), 15u);
        const std::string arquivo = ArquivoProcessado(teste, "CCe", item.InfEvento);
        EXPECT_EQ(item.RetInfEvento.NomeArquivo, arquivo);
        ASSERT_TRUE(std::filesystem::is_regular_file(arquivo));
        EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(arquivo), Esquema("procEventoCTe_v3.00.xsd")), "");
        EXPECT_TRUE(Xmlsec1Aceita(LerArquivoBytes(arquivo), teste.Pasta, InfEventoXmlsec1));
    }
    // The set drops duplicates, so a size of 2 means that the Ids differ.
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_NE(eventos[0].RetInfEvento.nProt, eventos[1].RetInfEvento.nProt);
    // The first event uses the bare lot number and the second adds its position, 5-2. Without that
    // the second request and reply would land on the names of the first. The set is compared as a
    // whole, so no further name may appear.
    EXPECT_EQ(NomesNaPasta(teste.Pasta + "/docs"),
              (std::set<std::string>{"5-ped-eve.xml", "5-eve.xml", "5-2-ped-eve.xml", "5-2-eve.xml"}));
    EXPECT_EQ(RetirarDeclaracaoXML(LerArquivoBytes(teste.Pasta + "/docs/5-2-ped-eve.xml")), DadosDoPedido(pedidos[1]));
}

TEST(ROZuCTeEventoHttps, ARefusedCancellationRaisesItsReasonOrGivesFalseWhenHandled) {
    for (bool tratar : {false, true}) {
        SCOPED_TRACE(tratar ? "handled" : "raised");
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        DocumentoAutorizado(teste, 44);
        autoridade.DefinirRegras(
            json::array({RegraDaAcao("cteRecepcaoEvento", {{"cStat", 501}, {"xMotivo", Rejeicao}})}));
        // The switch is set after the CT-e is loaded, so it affects the cancellation and not the
        // preparation.
        teste.TratarErros = tratar;

        if (tratar)
            EXPECT_FALSE(teste.Componente.Cancelamento("Erro de digitação Ação", 6));
        else
            EXPECT_EQ(MensagemDe<EROZuException>([&] { teste.Componente.Cancelamento("Erro de digitação Ação", 6); }),
                      Rejeicao);
        // The reason is logged last in both modes, so a caller that receives just false can still
        // find it there.
        EXPECT_EQ(teste.Log.back(), std::string("ERRO: ") + Rejeicao);
        // The event stays in the list after the refusal, without a registration protocol.
        EXPECT_EQ(teste.Componente.EventoCTe().Evento[0].RetInfEvento.nProt, "");
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

}  // namespace rozu_cte_web_services_evento_test
