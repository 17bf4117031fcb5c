// The NF-e component's printing of events and inutilizations through its printing component, the event's XML
// stream, and the refusal to mail without a queued event. The events are queued here as the event service takes
// them.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CorreioLocal.h"
#include "DANFEGravador.h"
#include "EventoNFeFixture.h"
#include "NotaFiscalFixture.h"
#include "TestMensagem.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_impressao_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// Opens with "Ação", so the stream test can look for the same word again as escaped UTF-8 bytes, a
// check that does not depend on how this source file is encoded.
constexpr const char* Correcao = "Ação corrigida: endereço de entrega na Rua São João";

// Queues a correction letter on ChaveEvento, accents kept, as the component's event batch.
TInfEventoCollectionItem& CartaNaFila(TROZuNFe& Componente) {
    TEventoNFe& lote = Componente.EventoNFe();
    lote.idLote = 12;
    lote.Versao = "1.00";
    // Must stay false: the stream test searches the generated XML for Correcao letter by letter,
    // and a text stripped of its accents would not match.
    lote.Gerador.Opcoes.RetirarAcentos = false;
    TInfEventoCollectionItem& item = lote.Evento.New();
    TInfEvento& evento = item.InfEvento;
    evento.chNFe = ChaveEvento;
    evento.CNPJ = CNPJAutor;
    evento.tpAmb = taHomologacao;
    evento.tpEvento = teCCe;
    evento.nSeqEvento = 1;
    evento.dhEvento = DataEvento();
    evento.detEvento.xCorrecao = Correcao;
    return item;
}

}  // namespace

TEST(ROZuNFeImpressao, EventsAndInutilizationsPrintThroughThePrintingComponent) {
    // The operation name serves twice, as the trace label and as the name the recording printer
    // must have stored for the call.
    const struct {
        const char* operacao;
        std::function<void(TROZuNFe&)> chamada;
    } casos[] = {
        {"ImprimirEVENTO", [](TROZuNFe& c) { c.ImprimirEvento(); }},
        {"ImprimirEVENTOPDF", [](TROZuNFe& c) { c.ImprimirEventoPDF(); }},
        {"ImprimirINUTILIZACAO", [](TROZuNFe& c) { c.ImprimirInutilizacao(); }},
        {"ImprimirINUTILIZACAOPDF", [](TROZuNFe& c) { c.ImprimirInutilizacaoPDF(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operacao);
        ComponenteNFeTeste teste;
        CartaNaFila(teste.Componente);
        // An invoice is loaded on purpose. The recorded call must still carry a null NFe, which
        // shows that events and inutilizations are printed without handing over a loaded invoice.
        teste.NovaNota();

        // Runs before SetDANFE: the same call that succeeds below must first be refused for want
        // of a printing component.
        EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { c.chamada(teste.Componente); }),
                  "Componente DANFE não associado.");

        TDANFEGravador impressora;
        impressora.SetPathPDF(teste.Pasta + "/pdf/");
        teste.Componente.SetDANFE(&impressora);
        c.chamada(teste.Componente);
        // Stops the test here on a wrong count, since the next lines read element 0.
        ASSERT_EQ(impressora.Chamadas.size(), 1u);
        EXPECT_EQ(impressora.Chamadas[0].Operacao, c.operacao);
        EXPECT_EQ(impressora.Chamadas[0].NFe, nullptr);
    }
}

TEST(ROZuNFeImpressao, TheEventStreamIsTheRequestInUtf8) {
    ComponenteNFeTeste teste;
    CartaNaFila(teste.Componente);
    // The stream starts with text in it and its write position at 0, so old text left standing or
    // appended to would show in the comparison of the whole content below.
    std::stringstream fluxo("conteúdo anterior que não deve ficar");

    EXPECT_TRUE(teste.Componente.GravarStream(fluxo));

    const std::string xml = fluxo.str();
    EXPECT_EQ(xml, teste.Componente.EventoNFe().Gerador.ArquivoFormatoXML);
    EXPECT_NE(xml.find(std::string("<xCorrecao>") + Correcao + "</xCorrecao>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("A\xC3\xA7\xC3\xA3o"), std::string::npos);
    EXPECT_EQ(xml.find("anterior"), std::string::npos);
}

TEST(ROZuNFeImpressao, WithoutAQueuedEventNothingIsMailed) {
    ComponenteNFeTeste teste;
    TCorreioLocal correio(teste.Componente);
    TDANFEGravador impressora;
    // With a printer attached the refusal can come from the empty batch and not from a missing
    // printer, and the recorder can prove that nothing was printed before it.
    teste.Componente.SetDANFE(&impressora);

    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>(
                  [&] { teste.Componente.EnviarEmailEvento("cliente@destino.test", "Carta de correção"); }),
              "ERRO: Nenhum Evento adicionado ao Lote");
    EXPECT_TRUE(impressora.Chamadas.empty());
    // The refusal must leave the component idle, not stuck in a mailing state.
    EXPECT_EQ(teste.Componente.Status(), stIdle);
}

}  // namespace rozu_nfe_impressao_test
