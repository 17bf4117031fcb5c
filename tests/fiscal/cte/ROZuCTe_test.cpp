/*
 * Checks how the component guards and reports its operations: the limits that stop a send, query
 * or event before it starts, the prints that need a printing component, the presets of a new
 * document and the text of an event request. Most tests work on a bare component and compare the
 * exact exception text, which also shows how far an operation got before it stopped. The refusals
 * sit in one table that two tests run, once with the error left alone and once with the log hook
 * marking it handled. That mark turns an exception into a plain false result.
 */
#include "fiscal/cte/ROZuCTe.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "DACTEGravador.h"
#include "EventoFixture.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_test {
using namespace cte;

namespace {

// Records what the component logs; marks the errors handled when asked.
struct RegistroDeLog {
    std::vector<std::string> Linhas;
    bool Tratar = false;

    // The hook keeps a pointer to this record, so the record must stay where it is while the
    // component may log. Tratar is read at each logged line, so it may be set before or after this
    // call.
    void Ligar(TROZuCTe& Componente) {
        Componente.OnGerarLog = [this](const std::string& Linha, bool& Tratado) {
            Linhas.push_back(Linha);
            // Written for every line, errors or not. With Tratar false the component goes on to
            // raise the exception, and with true it returns instead.
            Tratado = Tratar;
        };
    }
};

// The documents stay blank, which is enough for the limits: they count the list and are checked
// before any content is used.
void AdicionarDocumentos(TROZuCTe& Componente, int Quantidade) {
    for (int i = 0; i < Quantidade; ++i) Componente.Conhecimentos().Add();
}

void AdicionarEventos(TROZuCTe& Componente, int Quantidade) {
    for (int i = 0; i < Quantidade; ++i) Componente.EventoCTe().Evento.New();
}

struct CasoRecusa {
    const char* Caso;
    std::function<void(TROZuCTe&)> Preparar;
    std::function<bool(TROZuCTe&)> Chamada;
    // The text of the exception. The log line is this text with "ERRO: " put in front, whether or
    // not the text already starts that way.
    std::string Texto;
};

// Built anew for each test that runs it. The counts sit just past their limits: 51 documents for
// the 50 of a lot, 2 for the single one of a synchronous send and 21 events for 20. The last
// argument of Enviar chooses the synchronous way.
std::vector<CasoRecusa> CasosDeRecusa() {
    return {
        {"Enviar without documents", [](TROZuCTe&) {}, [](TROZuCTe& c) { return c.Enviar(int64_t{1}); },
         "ERRO: Nenhum CT-e adicionado ao Lote"},
        {"Enviar 51 by lot", [](TROZuCTe& c) { AdicionarDocumentos(c, 51); },
         [](TROZuCTe& c) { return c.Enviar("1", false, false); },
         "ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: 51"},
        {"Enviar 2 synchronous", [](TROZuCTe& c) { AdicionarDocumentos(c, 2); },
         [](TROZuCTe& c) { return c.Enviar(int64_t{1}, false, true); },
         "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2"},
        {"Consultar without documents or key", [](TROZuCTe&) {}, [](TROZuCTe& c) { return c.Consultar(""); },
         "ERRO: Nenhum CT-e ou Chave Informada!"},
        {"Cancelamento without documents", [](TROZuCTe&) {},
         [](TROZuCTe& c) { return c.Cancelamento("Ação cancelada", 1); }, "ERRO: Nenhum CT-e Informado!"},
        {"EnviarEvento without events", [](TROZuCTe&) {}, [](TROZuCTe& c) { return c.EnviarEvento(1); },
         "ERRO: Nenhum Evento adicionado ao Lote"},
        {"EnviarEvento with 21 events", [](TROZuCTe& c) { AdicionarEventos(c, 21); },
         [](TROZuCTe& c) { return c.EnviarEvento(1); },
         "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"},
        {"DistribuicaoDFePorChaveCTe", [](TROZuCTe&) {},
         [](TROZuCTe& c) { return c.DistribuicaoDFePorChaveCTe(35, CNPJEmitente, ChaveCTe(35)); },
         "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e."},
    };
}

}  // namespace

TEST(ROZuCTeOperacoes, EachLimitIsRefusedWithItsTextAndLoggedAfterERRO) {
    for (const CasoRecusa& c : CasosDeRecusa()) {
        SCOPED_TRACE(c.Caso);
        TROZuCTe componente;
        RegistroDeLog log;
        log.Ligar(componente);
        c.Preparar(componente);
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { c.Chamada(componente); }), c.Texto);
        // Comparing the whole list also proves that nothing else was logged. For a text that
        // already begins with "ERRO: " the line carries the prefix twice, as in "ERRO: ERRO:
        // Nenhum CT-e Informado!".
        EXPECT_EQ(log.Linhas, std::vector<std::string>{"ERRO: " + c.Texto});
        // A refusal must leave the component idle, or it would go on showing an operation that
        // never ran.
        EXPECT_EQ(componente.Status(), stCTeIdle);
    }
}

TEST(ROZuCTeOperacoes, AHandledRefusalReturnsFalseAndGoesNoFurther) {
    for (const CasoRecusa& c : CasosDeRecusa()) {
        SCOPED_TRACE(c.Caso);
        TROZuCTe componente;
        RegistroDeLog log;
        log.Tratar = true;
        log.Ligar(componente);
        c.Preparar(componente);
        // Starts as true so that the false below can only have come from the call.
        bool resultado = true;
        EXPECT_NO_THROW(resultado = c.Chamada(componente));
        EXPECT_FALSE(resultado);
        // A single line means that the operation stopped at the refusal: had it gone on with no
        // documents or too many, a later failure would have been logged as well.
        EXPECT_EQ(log.Linhas, std::vector<std::string>{"ERRO: " + c.Texto});
    }
}

TEST(ROZuCTeOperacoes, FiftyDocumentsByLotAndOneSynchronousPassTheLimits) {
    const struct {
        int Documentos;
        bool Sincrono;
    } casos[] = {{50, false}, {1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Documentos);
        TROZuCTe componente;
        // Exactly at the limit, 50 by lot and 1 synchronous, so the two tests together pin the
        // point where the refusal begins.
        AdicionarDocumentos(componente, c.Documentos);
        // Past the limits the send goes on to sign the documents: a bare component has no signing library.
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { componente.Enviar(int64_t{1}, false, c.Sincrono); }),
                  "TDFeSSLXmlSignClass.Assinar, não implementado");
    }
    // Past the limit of events the send itself begins: the first event, of no known kind, goes to the national
    // event service, which the built-in table does not give the configured place.
    TROZuCTe componente;
    AdicionarEventos(componente, 20);
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { componente.EnviarEvento(1); }),
              "URL para o serviço \"RecepcaoEventoAN\" não encontrada na sessão \"CTe_SP_H\" no arquivo "
              "\"ROZuCTeServicos\"");
}

TEST(ROZuCTeOperacoes, EventAndInutilizationPrintsNeedThePrintingComponent) {
    const struct {
        const char* Caso;
        // The four prints share one signature, so a row can hold a pointer to the method and the
        // same call runs with and without the printing component.
        void (TROZuCTe::*Chamada)();
        const char* Operacao;
    } casos[] = {
        {"ImprimirEvento", &TROZuCTe::ImprimirEvento, "ImprimirEVENTO"},
        {"ImprimirEventoPDF", &TROZuCTe::ImprimirEventoPDF, "ImprimirEVENTOPDF"},
        {"ImprimirInutilizacao", &TROZuCTe::ImprimirInutilizacao, "ImprimirINUTILIZACAO"},
        {"ImprimirInutilizacaoPDF", &TROZuCTe::ImprimirInutilizacaoPDF, "ImprimirINUTILIZACAOPDF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuCTe componente;
        // This refusal has an exception type of its own, EROZuCTeException, unlike the limits
        // above. Code that catches only one of the two types would miss the other.
        EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { (componente.*c.Chamada)(); }), "Componente DACTE não associado.");

        TDACTEGravador impressora;
        impressora.SetPathPDF(PastaTemporariaTeste() + "/pdf/");
        // From here on the same call that was refused must reach the printing component exactly
        // once.
        componente.SetDACTE(&impressora);
        (componente.*c.Chamada)();
        ASSERT_EQ(impressora.Chamadas.size(), 1u);
        EXPECT_EQ(impressora.Chamadas[0].Operacao, c.Operacao);
        // Event and inutilization prints are not tied to a document, so the printing component is
        // given a null CTe and must cope with it.
        EXPECT_EQ(impressora.Chamadas[0].CTe, nullptr);
    }
}

TEST(ROZuCTeDocumentos, ANewDocumentTakesThePresetsOfTheComponent) {
    TROZuCTe componente;
    TConfiguracoesCTe& config = componente.Configuracoes();
    config.Geral().SetModeloDF(moCTeOS);
    config.Geral().VersaoDF = ve300;
    config.Geral().FormaEmissao = teFSDA;
    config.WebServices().Ambiente = taProducao;

    // Without a printing component there is no layout to copy, and the document is marked as
    // having none. The second document, added after SetDACTE, takes the layout of the printer: the
    // presets are read when the document is added.
    const TCTe& semImpressora = componente.Conhecimentos().Add().CTe;
    EXPECT_EQ(semImpressora.ide.tpImp, tiSemGeracao);

    TDACTEGravador impressora;
    impressora.TipoDACTE = tiPaisagem;
    componente.SetDACTE(&impressora);
    const TCTe& cte = componente.Conhecimentos().Add().CTe;
    // The model setting moCTeOS becomes the numeric code 67 in the document, as ve300 becomes 3.0
    // below.
    EXPECT_EQ(cte.ide.modelo, 67);
    EXPECT_DOUBLE_EQ(cte.infCTe.versao, 3.0);
    EXPECT_EQ(cte.ide.tpCTe, tcNormal);
    EXPECT_EQ(cte.ide.verProc, "ROZuCTe");
    EXPECT_EQ(cte.ide.tpAmb, taProducao);
    EXPECT_EQ(cte.ide.tpEmis, teFSDA);
    EXPECT_EQ(cte.ide.indGlobalizado, tiNao);
    EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, tiNao);
    EXPECT_EQ(cte.ide.tpImp, tiPaisagem);
    EXPECT_EQ(componente.Conhecimentos().Count(), 2);
    // The document leads back through its collection to the component that made it.
    EXPECT_EQ(&componente.Conhecimentos().Items(1).Colecao().Owner(), &componente);
}

// ---------------------------------------------------------------------------------------------------------------
// The event request and its mail

namespace {

void PreencherCancelamento(TROZuCTe& Componente) {
    Componente.EventoCTe().Versao = "3.00";
    // The Id is left empty on purpose: generating the request fills it in, and a test below relies
    // on that.
    TInfEvento& evento = Componente.EventoCTe().Evento.New().InfEvento;
    evento.tpAmb = taHomologacao;
    evento.CNPJ = CNPJEmitente;
    evento.chCTe = ChaveCTe(35);
    evento.dhEvento = DataEvento();
    evento.tpEvento = teCancelamento;
    evento.nSeqEvento = 1;
    evento.detEvento.nProt = "135240000000001";
    evento.detEvento.xJust = "Cancelamento por erro de digitação na Ação";
}

// "ID", the cancellation code 110111, the document key and the sequence number in two digits, so
// sequence 1 ends in "01".
std::string IdEsperado() { return "ID110111" + ChaveCTe(35) + "01"; }

}  // namespace

TEST(ROZuCTeEventos, GravarStreamReplacesTheStreamWithTheEventRequest) {
    TROZuCTe componente;
    PreencherCancelamento(componente);
    componente.EventoCTe().Gerador.Opcoes.RetirarAcentos = false;  // the text goes to the stream byte for byte
    // Old content to be wiped. If the stream were only written over or appended to, the comparison
    // with the generated text would fail.
    std::stringstream stream("conteúdo anterior que some");
    EXPECT_TRUE(componente.GravarStream(stream));
    const std::string xml = stream.str();
    EXPECT_EQ(xml, componente.EventoCTe().Gerador.ArquivoFormatoXML);
    EXPECT_NE(xml.find("<eventoCTe"), std::string::npos);
    EXPECT_NE(xml.find("<xJust>Cancelamento por erro de digitação na Ação</xJust>"), std::string::npos) << xml;
    EXPECT_EQ(componente.EventoCTe().Evento[0].InfEvento.Id, IdEsperado());

    // Generated once: a second call gives the same text.
    std::stringstream outro;
    componente.GravarStream(outro);
    EXPECT_EQ(outro.str(), xml);
}

TEST(ROZuCTeEventos, EnviarEmailEventoWithoutEventsOrPrintingComponentIsRefused) {
    TROZuCTe componente;
    TROZuMail mail;
    // A mail component is in place from the start, so neither refusal below can be about a missing
    // one.
    componente.SetMAIL(&mail);
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { componente.EnviarEmailEvento("cliente@destino.test", "Evento"); }),
              "ERRO: Nenhum Evento adicionado ao Lote");
    // With an event present the first refusal no longer applies and the check for the printing
    // component is reached, which fixes the order of the two.
    PreencherCancelamento(componente);
    EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { componente.EnviarEmailEvento("cliente@destino.test", "Evento"); }),
              "Componente DACTE não associado.");
}

}  // namespace rozu_cte_test
