// The NF-e component's printing of events and inutilizations through its printing component, the event's XML
// stream, and the mail of an event through a local SMTP peer. The events are built here as the event service
// leaves them: queued, and once registered with their processed form in memory and on disk.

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

using namespace nfe;
using namespace nfe_teste;

namespace {

constexpr const char* Correcao = "Ação corrigida: endereço de entrega na Rua São João";
// "ID" + correction letter + key + sequence 01.
const std::string DigitosEvento = "110110" + std::string(ChaveEvento) + "01";

// Queues a correction letter on ChaveEvento, accents kept, as the component's event batch.
TInfEventoCollectionItem& CartaNaFila(TROZuNFe& Componente) {
    TEventoNFe& lote = Componente.EventoNFe();
    lote.idLote = 12;
    lote.Versao = "1.00";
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

// What the event service leaves for a registered correction letter: the result, its processed form in memory and,
// with Salvo, the file it wrote (whose bytes differ from the text in memory, to tell them apart).
void Registrar(TInfEventoCollectionItem& Item, const std::string& Pasta, bool Salvo) {
    TRetInfEvento& retorno = Item.RetInfEvento;
    retorno.cStat = 135;
    retorno.xMotivo = "Evento registrado e vinculado a NF-e";
    retorno.XML =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
        EventoCCe(true, Correcao) + RetEvento("135240000000001", 135, "Evento registrado") + "</procEventoNFe>";
    if (!Salvo) return;
    retorno.NomeArquivo = Pasta + "/eventos/" + DigitosEvento + "-procEventoNFe.xml";
    GravarArquivoAtomico(retorno.NomeArquivo, retorno.XML + "\r\n");
}

}  // namespace

TEST(ROZuNFeImpressao, EventsAndInutilizationsPrintThroughThePrintingComponent) {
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
        teste.NovaNota();

        EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { c.chamada(teste.Componente); }),
                  "Componente DANFE não associado.");

        TDANFEGravador impressora;
        impressora.SetPathPDF(teste.Pasta + "/pdf/");
        teste.Componente.SetDANFE(&impressora);
        c.chamada(teste.Componente);
        ASSERT_EQ(impressora.Chamadas.size(), 1u);
        EXPECT_EQ(impressora.Chamadas[0].Operacao, c.operacao);
        EXPECT_EQ(impressora.Chamadas[0].NFe, nullptr);
    }
}

TEST(ROZuNFeImpressao, TheEventStreamIsTheRequestInUtf8) {
    ComponenteNFeTeste teste;
    CartaNaFila(teste.Componente);
    std::stringstream fluxo("conteúdo anterior que não deve ficar");

    EXPECT_TRUE(teste.Componente.GravarStream(fluxo));

    const std::string xml = fluxo.str();
    EXPECT_EQ(xml, teste.Componente.EventoNFe().Gerador.ArquivoFormatoXML);
    EXPECT_NE(xml.find(std::string("<xCorrecao>") + Correcao + "</xCorrecao>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("A\xC3\xA7\xC3\xA3o"), std::string::npos);
    EXPECT_EQ(xml.find("anterior"), std::string::npos);
}

TEST(ROZuNFeImpressao, TheMailedEventIsWhatHappened) {
    const struct {
        const char* caso;
        bool registrado;
        bool salvo;
        std::string sufixo;
    } casos[] = {
        {"registered and saved: the file's bytes", true, true, "-procEventoNFe.xml"},
        {"registered, not saved: the processed text", true, false, "-procEventoNFe.xml"},
        {"not registered: the request", false, false, "-ped-eve.xml"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteNFeTeste teste;
        TCorreioLocal correio(teste.Componente);
        TDANFEGravador impressora;
        impressora.SetPathPDF(teste.Pasta + "/pdf/");
        teste.Componente.SetDANFE(&impressora);
        TInfEventoCollectionItem& item = CartaNaFila(teste.Componente);
        teste.Componente.EventoNFe().GerarXML();
        ASSERT_EQ(SomenteDigitos(item.InfEvento.id), DigitosEvento);
        if (c.registrado) Registrar(item, teste.Pasta, c.salvo);

        teste.Componente.EnviarEmailEvento("cliente@destino.test", "Carta de correção");

        const auto anexos = AnexosRecebidos(correio.peer);
        ASSERT_EQ(anexos.size(), 2u);
        const std::string esperado = !c.registrado ? teste.Componente.EventoNFe().Gerador.ArquivoFormatoXML
                                     : c.salvo     ? LerArquivoBytes(item.RetInfEvento.NomeArquivo)
                                                   : item.RetInfEvento.XML;
        ASSERT_EQ(anexos.count(DigitosEvento + c.sufixo), 1u);
        EXPECT_EQ(anexos.at(DigitosEvento + c.sufixo), esperado);
        EXPECT_NE(esperado.find("Ação corrigida"), std::string::npos);
        ASSERT_EQ(anexos.count(DigitosEvento + "-procEventoNFe.pdf"), 1u);
        EXPECT_EQ(anexos.at(DigitosEvento + "-procEventoNFe.pdf").rfind("%PDF-", 0), 0u);
        EXPECT_EQ(impressora.Chamadas.back().Operacao, "ImprimirEVENTOPDF");
        EXPECT_EQ(teste.Componente.Status(), stIdle);
    }
}

TEST(ROZuNFeImpressao, WithoutAQueuedEventNothingIsMailed) {
    ComponenteNFeTeste teste;
    TCorreioLocal correio(teste.Componente);
    TDANFEGravador impressora;
    teste.Componente.SetDANFE(&impressora);

    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>(
                  [&] { teste.Componente.EnviarEmailEvento("cliente@destino.test", "Carta de correção"); }),
              "ERRO: Nenhum Evento adicionado ao Lote");
    EXPECT_TRUE(impressora.Chamadas.empty());
    EXPECT_EQ(teste.Componente.Status(), stIdle);
}
