// NF-e event batches against the fake authority over real HTTPS: the recipient's manifestation to the national
// environment, correction letters and cancellations to the state, the refusals before anything is sent, and how
// the component completes and routes the queued events.

#include "fiscal/nfe/ROZuNFeWebServices_evento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "CorreioLocal.h"
#include "DANFEGravador.h"
#include "EsquemaFixture.h"
#include "EventosNFeFixture.h"
#include "NFeFixture.h"
#include "RelogioFixo.h"
#include "TestMensagem.h"
#include "Xmlsec1.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_consulta.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_web_services_evento_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

constexpr const char* EsquemaManifestacao = "Evento_ManifestaDest_PL_v1.01/envConfRecebto_v1.00.xsd";
constexpr const char* EsquemaEventoProcessado = "Evento_Generico_PL_v1.01/procEventoNFe_v1.00.xsd";
constexpr const char* EsquemaRetorno = "Evento_Generico_PL_v1.01/retEnvEvento_v1.00.xsd";
constexpr const char* EsquemaCancelamento = "Evento_Canc_PL_v1.01_NT_2018_004/envEventoCancNFe_v1.00.xsd";
constexpr const char* EsquemaCCe = "Evento_CCe_PL_v1.01/envCCe_v1.00.xsd";

// The processed-event files below the component's folder.
std::vector<std::string> EventosProcessados(const ComponenteServicosTeste& Teste) {
    // Searches the component's whole folder and not just docs, so a processed event counts
    // wherever the configuration puts it. The plain exchange files, such as 42-eve.xml, do not
    // match the suffix.
    std::vector<std::string> achados;
    for (const std::string& arquivo : ArquivosAbaixo(Teste.Pasta))
        if (arquivo.find("-procEventoNFe.xml") != std::string::npos) achados.push_back(arquivo);
    return achados;
}

// Only queues the letter; nothing is sent until EnviarEvento. Two letters for the same key need
// different nSeqEvento values, since the sequence is part of the event Id.
TInfEvento& NovaCarta(TROZuNFe& Componente, int nSeqEvento, const std::string& Texto) {
    TInfEvento& evento = NovoEvento(Componente, teCCe, ChaveNFeTeste, nSeqEvento);
    evento.detEvento.xCorrecao = Texto;
    return evento;
}

}  // namespace

TEST(ROZuNFeEventoHttps, TheRecipientsAwarenessGoesToTheNationalEnvironment) {
    // 135 registers the event and 573 refuses it as a duplicate. In both the batch itself is
    // processed, so EnviarEvento returns true and the outcome has to be read from the item.
    for (const int cStat : {135, 573}) {
        SCOPED_TRACE(cStat);
        ServicosHttps https;
        ComponenteServicosTeste& teste = https.Teste;
        https.Autoridade.DefinirRegras(json::array({RegraDaAcao("nfeRecepcaoEvento", {{"cStat", cStat}})}));
        NovoEvento(teste.Componente, teManifDestCiencia, ChaveNFeTeste);

        // 42 is the batch number; it comes back below as the prefix of the file names in docs.
        ASSERT_TRUE(teste.Componente.EnviarEvento(42));

        const auto pedidos = https.Autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, "/NFe_AN_H/RecepcaoEvento");
        EXPECT_EQ(https.UltimaAcao(), std::string("http://www.portalfiscal.inf.br/nfe/wsdl") + AcaoEvento);
        const std::string lote = DadosDoPedido(pedidos[0]);
        EXPECT_EQ(ErrosDeEsquema(lote, EsquemaManifestacao), "");
        const std::vector<std::string> eventos = EventosDoLote(lote);
        // Fatal because the loop below would pass without checking a single signature if the batch
        // held no events.
        ASSERT_EQ(eventos.size(), 1u);
        for (const std::string& evento : eventos) EXPECT_TRUE(Xmlsec1Aceita(evento, teste.Pasta, InfEventoNFeXmlsec1));
        // The log names the schema particular to this kind of event, 210210, which shows that the
        // detail was validated apart from the batch.
        EXPECT_TRUE(std::any_of(teste.Log.begin(), teste.Log.end(), [](const std::string& Linha) {
            return Linha.find("e210210_v1.00.xsd") != std::string::npos;
        }));

        const TNFeEnvEvento& envio = teste.Componente.WebServices().EnvEvento();
        EXPECT_EQ(ErrosDeEsquema(envio.RetWS, EsquemaRetorno), "");
        // 128 is the status of the batch. The status of the event is kept separately in
        // RetInfEvento, where 135 or 573 is expected.
        EXPECT_EQ(envio.cStat(), 128);
        const TInfEventoCollectionItem& item = teste.Componente.EventoNFe().Evento[0];
        // "ID", the event type 210210, the key and the sequence in two digits: a first event ends
        // in 01.
        EXPECT_EQ(item.InfEvento.id, "ID210210" + std::string(ChaveNFeTeste) + "01");
        EXPECT_EQ(item.RetInfEvento.cStat, cStat);
        const std::set<std::string> docs = NomesNaPasta(teste.Pasta + "/docs");
        EXPECT_EQ(docs.count("42-ped-eve.xml"), 1u);
        EXPECT_EQ(docs.count("42-eve.xml"), 1u);

        const std::vector<std::string> processados = EventosProcessados(teste);
        // A refused event keeps its request and reply in docs, but no processed document is
        // assembled, neither on disk nor in memory. The rest of the loop reads that document,
        // hence the continue.
        if (cStat == 573) {
            EXPECT_TRUE(processados.empty());
            EXPECT_TRUE(item.RetInfEvento.XML.empty());
            continue;
        }
        ASSERT_EQ(processados.size(), 1u);
        EXPECT_EQ(std::filesystem::path(processados[0]).filename(),
                  "210210" + std::string(ChaveNFeTeste) + "01-procEventoNFe.xml");
        EXPECT_EQ(item.RetInfEvento.NomeArquivo, processados[0]);
        EXPECT_EQ(item.RetInfEvento.XML.rfind(DeclaracaoXMLUTF8, 0), 0u);
        // The declaration is dropped from both the file and the text in memory, and the bare
        // document then goes through the schema and signature checks.
        const std::string texto = RetirarDeclaracaoXML(LerArquivoBytes(processados[0]));
        EXPECT_EQ(texto, RetirarDeclaracaoXML(item.RetInfEvento.XML));
        EXPECT_EQ(ErrosDeEsquema(texto, EsquemaEventoProcessado), "");
        // The signature is checked again on the saved file: wrapping the event together with its
        // reply must not have altered the signed part.
        EXPECT_TRUE(Xmlsec1Aceita(texto, teste.Pasta, InfEventoNFeXmlsec1));
        // Narrows to retEvento first, because an event can carry an nProt of its own, as a
        // cancellation does, and that is not the protocol wanted here.
        EXPECT_EQ(LerConteudoTag(LerConteudoTag(texto, "retEvento"), "nProt"), item.RetInfEvento.nProt);
    }
}

TEST(ROZuNFeEventoHttps, WhatIsRefusedBeforeAnythingIsSent) {
    // Replaces the first two digits of the test key, the state code, with 31. ChaveNFeTeste + 2
    // skips two characters; it does not add a number.
    const std::string chaveMG = std::string("31") + (ChaveNFeTeste + 2);
    // Each case only queues its events; the loop sends them. The short correction, "Erro Ação.",
    // has 10 characters but 12 bytes in UTF-8.
    const struct {
        const char* Caso;
        std::function<void(ComponenteServicosTeste&)> Preparar;
        std::string Mensagem;  // the start of it
    } casos[] = {
        {"a kind outside the table",
         [](ComponenteServicosTeste& t) { NovoEvento(t.Componente, teRegistroCTe, ChaveNFeTeste); },
         "Falha na validação da Mensagem do Evento: Schema do Evento não foi definido"},
        {"a correction of 10 characters", [](ComponenteServicosTeste& t) { NovaCarta(t.Componente, 1, "Erro Ação."); },
         "Falha na validação dos dados do Evento: "},
        {"21 events",
         [](ComponenteServicosTeste& t) {
             // One more than the limit of 20 quoted in the message. The sequence runs from 1 to
             // 21, so the events differ from one another and only their number is at fault.
             for (int i = 1; i <= 21; ++i) NovoEvento(t.Componente, teManifDestCiencia, ChaveNFeTeste, i);
         },
         "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"},
        {"a key not loaded",
         [&](ComponenteServicosTeste& t) {
             // A note has to be loaded for this refusal to apply: with none loaded, an event
             // simply keeps its own key, as QueuedEventsAreCompletedAndRouted shows.
             t.NovaNota(5);
             NovoEvento(t.Componente, teManifDestCiencia, chaveMG);
         },
         "Não existe NFe com a chave [" + chaveMG + "] carregada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ServicosHttps https;
        ComponenteServicosTeste& teste = https.Teste;
        c.Preparar(teste);

        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.EnviarEvento(1); });

        // Compares only the beginning, since the validation messages continue with details.
        EXPECT_EQ(mensagem.rfind(c.Mensagem, 0), 0u) << mensagem;
        // The refusal must happen locally; reaching the authority at all would be a failure even
        // with the right message.
        EXPECT_TRUE(https.Autoridade.Requisicoes().empty());
        EXPECT_EQ(teste.Componente.Status(), stIdle);
    }
}

TEST(ROZuNFeEventoHttps, ABatchNotProcessedGoesThroughTheErrorExit) {
    for (const bool tratado : {false, true}) {
        SCOPED_TRACE(tratado ? "handled" : "raised");
        ServicosHttps https;
        ComponenteServicosTeste& teste = https.Teste;
        // Selects the exit: a handled error makes EnviarEvento return false, an unhandled one
        // raises the batch's reason as an exception.
        teste.TratarErros = tratado;
        // cStatLote and xMotivoLote script the answer for the batch as a whole, unlike the cStat
        // used elsewhere, which is the answer to one event.
        https.Autoridade.DefinirRegras(json::array({RegraDaAcao(
            "nfeRecepcaoEvento", {{"cStatLote", 215}, {"xMotivoLote", "Rejeição: Falha no esquema XML"}})}));
        NovoEvento(teste.Componente, teManifDestCiencia, ChaveNFeTeste);

        if (tratado) {
            EXPECT_FALSE(teste.Componente.EnviarEvento(6));
        } else {
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.EnviarEvento(6); }),
                      "Rejeição: Falha no esquema XML");
        }
        EXPECT_EQ(teste.Componente.WebServices().EnvEvento().cStat(), 215);
        // The batch was turned down before any event was judged, so the item's status stays 0
        // while the batch holds 215.
        EXPECT_EQ(teste.Componente.EventoNFe().Evento[0].RetInfEvento.cStat, 0);
        EXPECT_TRUE(EventosProcessados(teste).empty());
    }
}

TEST(ROZuNFeEventoHttps, QueuedEventsAreCompletedAndRouted) {
    // No NF-e loaded: the event keeps its own key and document; sequence and environment are filled.
    {
        ServicosHttps https;
        ComponenteServicosTeste& teste = https.Teste;
        // The sequence 0 is there to be completed: it must leave as 1. The production environment
        // set below must likewise give way to the component's own, sent as 2, while the CNPJ and
        // key are kept.
        TInfEvento& evento = NovoEvento(teste.Componente, teManifDestConfirmacao, ChaveNFeTeste, 0);
        evento.CNPJ = "11222333000181";
        evento.tpAmb = taProducao;

        ASSERT_TRUE(teste.Componente.EnviarEvento(2));

        const std::string lote = DadosDoPedido(https.Autoridade.Requisicoes().back());
        EXPECT_EQ(LerConteudoTag(lote, "nSeqEvento"), "1");
        EXPECT_EQ(LerConteudoTag(lote, "tpAmb"), "2");
        EXPECT_EQ(LerConteudoTag(lote, "CNPJ"), "11222333000181");
        EXPECT_EQ(LerConteudoTag(lote, "chNFe"), ChaveNFeTeste);
    }
    // A cancellation of an NF-e without protocol is preceded by one query, whose protocol it takes.
    {
        ServicosHttps https;
        ComponenteServicosTeste& teste = https.Teste;
        NotaFiscal& nota = https.NotaAutorizadaSemProtocolo(33);
        // Counted after the note is prepared, so requests made while authorizing it are left out
        // of the comparison below.
        const size_t antes = https.Autoridade.Requisicoes().size();
        // The key is left blank and the CNPJ is cleared: both must be filled in, the key from the
        // loaded note and the CNPJ to match CNPJCertificado.
        TInfEvento& evento = NovoEvento(teste.Componente, teCancelamento, "");
        evento.CNPJ.clear();
        evento.detEvento.xJust = "Erro de digitação na nota";

        ASSERT_TRUE(teste.Componente.EnviarEvento(4));

        // The order is essential: the query must come first because the cancellation carries the
        // protocol it returns.
        EXPECT_EQ(https.AcoesDesde(antes), (std::vector<std::string>{"nfeConsultaNF", "nfeRecepcaoEvento"}));
        const std::string protocolo = teste.Componente.WebServices().Consulta().Protocolo();
        // Fatal, so that the comparison with the event's nProt cannot succeed on two empty texts.
        ASSERT_EQ(protocolo.size(), 15u);
        const std::string lote = DadosDoPedido(https.Autoridade.Requisicoes().back());
        EXPECT_EQ(LerConteudoTag(lote, "nProt"), protocolo);
        EXPECT_EQ(LerConteudoTag(lote, "chNFe"), nota.NumID());
        EXPECT_EQ(LerConteudoTag(lote, "CNPJ"), CNPJCertificado);
        EXPECT_EQ(ErrosDeEsquema(lote, EsquemaCancelamento), "");
    }
    // Two correction letters on one key, under the contingency authorizer: one batch, two results, two files.
    {
        ServicosHttps https;
        ComponenteServicosTeste& teste = https.Teste;
        // Under this form of emission the letters go to the contingency authorizer's address,
        // unlike the distribution queries, which keep the national one.
        teste.Config().Geral().FormaEmissao = teSVCAN;
        NovaCarta(teste.Componente, 1, "Entrega em Ação, no depósito");
        NovaCarta(teste.Componente, 2, "Entrega em São Paulo, no centro");

        ASSERT_TRUE(teste.Componente.EnviarEvento(5));

        const auto pedidos = https.Autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, "/NFe_SVC-AN_H/RecepcaoEvento");
        const std::string lote = DadosDoPedido(pedidos[0]);
        EXPECT_EQ(ErrosDeEsquema(lote, EsquemaCCe), "");
        EXPECT_NE(lote.find("<xCorrecao>Entrega em Ação, no depósito</xCorrecao>"), std::string::npos);
        const TInfEventoCollection& eventos = teste.Componente.EventoNFe().Evento;
        // A set, so its final size of 2 proves that the two events received different protocols.
        std::set<std::string> protocolos;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(eventos[i].RetInfEvento.cStat, 135);
            protocolos.insert(eventos[i].RetInfEvento.nProt);
            // Ties each result to its own event: item 0 must hold sequence 1 and item 1 sequence
            // 2. Crossed results would have the right statuses and still fail here.
            EXPECT_NE(eventos[i].RetInfEvento.XML.find("<nSeqEvento>" + std::to_string(i + 1) + "</nSeqEvento>"),
                      std::string::npos);
        }
        EXPECT_EQ(protocolos.size(), 2u);
        EXPECT_EQ(EventosProcessados(teste).size(), 2u);
    }
}

TEST(ROZuNFeEventoHttps, ACancellationQueriesThenSendsTheEventDatedInTheStatesZone) {
    // Fixes the clock before anything else is built, since the date checked in dhEvento comes from
    // it.
    RelogioFixo relogio(EncodeDateTime(2024, 3, 9, 15, 30, 0));
    ServicosHttps https;
    ComponenteServicosTeste& teste = https.Teste;
    NotaFiscal& nota = https.NotaAutorizadaSemProtocolo(34);
    const std::string chave = nota.NumID();
    const size_t antes = https.Autoridade.Requisicoes().size();

    ASSERT_TRUE(teste.Componente.Cancelamento("Erro de digitação Ação", 9));

    EXPECT_EQ(https.AcoesDesde(antes), (std::vector<std::string>{"nfeConsultaNF", "nfeRecepcaoEvento"}));
    // Taken as a copy, so it does not depend on the list it came from, and more requests are made
    // further down.
    const TFakeAuthority::Requisicao pedido = https.Autoridade.Requisicoes().back();
    const std::string lote = DadosDoPedido(pedido);
    EXPECT_NE(lote.find("<infEvento Id=\"ID110111" + chave + "01\">"), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(lote, EsquemaCancelamento), "");
    // Looks in the raw bytes of the request and not in the extracted batch, so the accents are
    // checked as they travelled.
    EXPECT_NE(pedido.CorpoBytes.find("<xJust>Erro de digitação Ação</xJust>"), std::string::npos);
    // Fixes the day, the minutes, the seconds and the -03:00 offset but leaves the hour open, so
    // the result does not depend on how far the machine's zone is from the state's.
    EXPECT_TRUE(std::regex_search(LerConteudoTag(lote, "dhEvento"), std::regex(R"(^2024-03-09T\d\d:30:00-03:00$)")))
        << LerConteudoTag(lote, "dhEvento");
    // The note started without a protocol. That it now matches the event's shows that the query
    // also updated the loaded note.
    EXPECT_EQ(LerConteudoTag(lote, "nProt"), nota.NFe.procNFe.nProt);
    EXPECT_EQ(teste.Componente.EventoNFe().idLote, 9);
    EXPECT_EQ(teste.Componente.EventoNFe().Evento[0].RetInfEvento.cStat, 135);

    // A refused cancellation raises the authority's reason; a schema failure its own text.
    https.Autoridade.DefinirRegras(json::array(
        {RegraDaAcao("nfeRecepcaoEvento", {{"cStat", 573}, {"xMotivo", "Rejeição: Duplicidade de evento"}})}));
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { teste.Componente.Cancelamento("Erro de digitação Ação", 10); }),
              "Rejeição: Duplicidade de evento");
    // Marks how many requests have gone out, so that only those of the next cancellation are
    // examined.
    const size_t enviados = https.Autoridade.Requisicoes().size();
    const std::string mensagem = MensagemDe<EROZuNFeException>([&] { teste.Componente.Cancelamento("Curta", 11); });
    EXPECT_EQ(mensagem.rfind("Falha na validação dos dados do Evento: ", 0), 0u) << mensagem;
    // The query goes out even though the note already has its protocol. "Curta" is refused only
    // afterwards, when the event is validated, so no event follows.
    EXPECT_EQ(https.AcoesDesde(enviados), std::vector<std::string>{"nfeConsultaNF"});

    teste.Componente.NotasFiscais().Clear();
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Cancelamento("Erro de digitação Ação"); }),
              "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
}

TEST(ROZuNFeEventoHttps, ARegisteredCorrectionLetterIsMailedAsItWasSaved) {
    ServicosHttps https;
    ComponenteServicosTeste& teste = https.Teste;
    // Attached before the event is sent; the messages it receives are read back below through its
    // peer.
    TCorreioLocal correio(teste.Componente);
    TDANFEGravador impressora;
    impressora.SetPathPDF(teste.Pasta + "/pdf/");
    teste.Componente.SetDANFE(&impressora);
    NovaCarta(teste.Componente, 1, "Entrega em Ação, no depósito");

    ASSERT_TRUE(teste.Componente.EnviarEvento(7));
    const TInfEventoCollectionItem& item = teste.Componente.EventoNFe().Evento[0];
    // Fatal along with the next check: a saved file exists only for a registered event, and the
    // mail is compared with that file.
    ASSERT_EQ(item.RetInfEvento.cStat, 135);
    ASSERT_FALSE(item.RetInfEvento.NomeArquivo.empty());

    teste.Componente.EnviarEmailEvento("cliente@destino.test", "Carta de correção");

    const auto anexos = AnexosRecebidos(correio.peer);
    // Taking only the digits drops the "ID" prefix, leaving type, key and sequence, the same name
    // the saved file has.
    const std::string nome = SomenteDigitos(item.InfEvento.id) + "-procEventoNFe.xml";
    // The lookups with at() below would throw if the attachment were absent, so its presence is
    // settled first.
    ASSERT_EQ(anexos.count(nome), 1u);
    EXPECT_EQ(anexos.at(nome), LerArquivoBytes(item.RetInfEvento.NomeArquivo));
    // Equality alone would also hold for two wrong files; this confirms that the correction text
    // is there with its accents whole.
    EXPECT_NE(anexos.at(nome).find("Entrega em Ação, no depósito"), std::string::npos);
}

}  // namespace rozu_nfe_web_services_evento_test
