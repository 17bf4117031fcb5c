// Sending NF-e batches: over real HTTPS to the fake authority (asynchronous with receipt polling, synchronous,
// zipped), and through OnTransmit (the polling outcomes, the refusals before anything is sent, the older layout).

#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "DANFEGravador.h"
#include "EsquemaFixture.h"
#include "NFeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_web_services_recepcao_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

// Expected only in front of a zipped batch; the plain one is compared without it.
constexpr const char* Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* Wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasNFe) + Arquivo; }

std::set<std::string> NomesEm(const std::string& Pasta) {
    std::set<std::string> nomes;
    for (const std::string& arquivo : ArquivosAbaixo(Pasta)) nomes.insert(std::filesystem::path(arquivo).filename());
    return nomes;
}

// Matches the exact opening tag, so the order of the attributes and the version 4.00 both count.
bool EhProcessada(const std::string& XML) {
    return XML.find("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") != std::string::npos;
}

// The component set up to send to the fake authority, saving its files.
struct EnvioHttps {
    ComponenteServicosTeste Teste;
    TFakeAuthority Autoridade;

    // Two separate switches: the first concerns the requests and replies that the tests look for
    // in "docs", the second the NF-e files they look for in "nfe".
    EnvioHttps() {
        Teste.Conectar(Autoridade);
        Teste.Config().Geral().Salvar = true;
        Teste.Config().Arquivos().Salvar = true;
    }
};

// An authority behind OnTransmit: the batch is answered with cStatLote (103 with Recibo), each receipt query with
// the next status of Sequencia (the last repeated); a 104 carries one protocol per NF-e of the list, with the
// status of Protocolos (100 when absent) and the NF-e's digest unless DigestTrocado names its key.
struct AutoridadeRoteirizada {
    // Any value other than 103 turns the reply into a rejection without a receipt, after which
    // there is nothing to poll.
    int cStatLote = 103;
    std::string Recibo = "351000000000777";
    std::vector<int> Sequencia = {105, 105, 104};
    std::vector<int> Protocolos;
    std::string DigestTrocado;
    // Filled together, one entry in each per call, so the same index in both belongs to the same
    // request.
    std::vector<std::string> Acoes, Dados;
    // The position in Sequencia, which goes on counting from one send to the next. A test that
    // changes the script halfway sets it back to zero to start from the first entry.
    size_t Consultas = 0;

    // The hook keeps this object and the component by reference, so both must stay in place and
    // alive for as long as calls are made.
    void Ligar(ComponenteServicosTeste& Teste) {
        Teste.Componente.OnTransmit = [this, &Teste](const std::string& Envelope, const std::string&,
                                                     const std::string& Acao, const std::string&, std::string& Resposta,
                                                     int& Http, int&) {
            Acoes.push_back(Acao);
            // Only the content of the message element is kept, so tests compare the request
            // without the SOAP envelope around it.
            Dados.push_back(LerConteudoTag(Envelope, "nfeDadosMsg"));
            // The batch action "NFeAutorizacao4" does not contain "RetAutorizacao", so this one
            // search is enough to tell a receipt query from a batch.
            Resposta = Acao.find("RetAutorizacao") != std::string::npos ? Recibos(Teste) : Lote();
            Http = 200;
        };
    }

    // The rejection text is the same for every status but 103, so a test that uses 225 can expect
    // these exact words.
    std::string Lote() const {
        return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
               "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
               "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
               std::to_string(cStatLote) + "</cStat><xMotivo>" +
               (cStatLote == 103 ? "Lote recebido com sucesso" : "Rejeição: Falha no Schema XML do lote de NFe") +
               "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-10T10:00:00-03:00</dhRecbto>" +
               (cStatLote == 103 ? "<infRec><nRec>" + Recibo + "</nRec><tMed>1</tMed></infRec>" : "") +
               "</retEnviNFe></nfeResultMsg></soap:Body></soap:Envelope>";
    }

    std::string Recibos(ComponenteServicosTeste& Teste) {
        // With three entries the queries take positions 0, 1 and 2, and later ones stay at 2.
        // Sequencia must never be empty, since its size minus one would wrap around.
        const int cStat = Sequencia[std::min(Consultas++, Sequencia.size() - 1)];
        std::string protocolos;
        if (cStat == 104) {
            size_t i = 0;
            for (NotaFiscal& nota : Teste.Componente.NotasFiscais()) {
                // Statuses are matched by position in the list: with {100, 539} the first NF-e is
                // authorized and the second refused, and a third would get 100.
                const int status = i < Protocolos.size() ? Protocolos[i] : 100;
                // Counted up before the protocol number is put together, so the first NF-e gets
                // 135240000000101, which has the 15 digits the number needs.
                ++i;
                // The digest is read while the query is being answered, so the NF-e must have been
                // signed by then.
                const std::string digest =
                    nota.NumID() == DigestTrocado ? "AAAAAAAAAAAAAAAAAAAAAAAAAAA=" : nota.NFe.signature.DigestValue;
                protocolos +=
                    "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                    "<chNFe>" +
                    nota.NumID() + "</chNFe><dhRecbto>2024-03-10T10:00:05-03:00</dhRecbto>" +
                    (status == 100 ? "<nProt>135240000000" + std::to_string(100 + i) + "</nProt>" : "") + "<digVal>" +
                    digest + "</digVal><cStat>" + std::to_string(status) + "</cStat><xMotivo>" +
                    (status == 100 ? "Autorizado o uso da NF-e" : "Rejeição: Duplicidade de NF-e") +
                    "</xMotivo></infProt></protNFe>";
            }
        }
        return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
               "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
               "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>" +
               Recibo + "</nRec><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
               (cStat == 104 ? "Lote processado" : "Lote em processamento") +
               "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-10T10:00:05-03:00</dhRecbto>" + protocolos +
               "</retConsReciNFe></nfeResultMsg></soap:Body></soap:Envelope>";
    }

    // Each comparison adds 0 or 1. It counts from the recorded actions, so setting Consultas back
    // to zero does not affect it.
    size_t QuantasConsultas() const {
        size_t n = 0;
        for (const std::string& acao : Acoes) n += acao.find("RetAutorizacao") != std::string::npos;
        return n;
    }
};

}  // namespace

// The whole asynchronous path: one batch gives a receipt, the receipt is polled until it is
// processed, and the protocol is then joined to the signed NF-e and stored.
TEST(ROZuNFeRecepcaoHttps, ABatchIsReceivedPolledAndStoredProcessed) {
    EnvioHttps envio;
    ComponenteServicosTeste& teste = envio.Teste;
    teste.Config().WebServices().AguardarConsultaRet = 2500;
    // The waits recorded further down are still 1000 ms between queries, so this 200 is not used
    // as it stands.
    teste.Config().WebServices().SetIntervaloTentativas(200);
    NotaFiscal& nota = teste.NovaNota(123);

    ASSERT_TRUE(teste.Componente.Enviar(int64_t{123})) << teste.Componente.WebServices().Retorno().Msg;

    const auto lotes = PedidosDaAcao(envio.Autoridade, "NFeAutorizacao4/nfeAutorizacaoLote");
    ASSERT_EQ(lotes.size(), 1u);
    const std::string lote = DadosDoPedido(lotes[0]);
    EXPECT_EQ(ErrosDeEsquema(lote, Esquema("enviNFe_v4.00.xsd")), "");
    // The whole text is compared: the number passed to Enviar becomes idLote, indSinc is 0 for an
    // asynchronous batch, and the signed NF-e goes in unchanged.
    EXPECT_EQ(lote,
              "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>123</idLote>"
              "<indSinc>0</indSinc>" +
                  ElementoNFe(nota.XMLAssinado()) + "</enviNFe>");
    EXPECT_EQ(lotes[0].CorpoBytes.find("Header"), std::string::npos);

    const TNFeRecepcao& recepcao = teste.Componente.WebServices().Enviar();
    const std::string recibo = recepcao.Recibo();
    // The receipt's value is up to the authority, but it must have the right length, because every
    // query and several file names below are built from it.
    ASSERT_EQ(recibo.size(), 15u);
    EXPECT_EQ(ErrosDeEsquema(recepcao.RetWS, Esquema("retEnviNFe_v4.00.xsd")), "");
    const auto consultas = PedidosDaAcao(envio.Autoridade, "NFeRetAutorizacao4/nfeRetAutorizacaoLote");
    // The first two queries lead to another wait and the third ends the polling, in line with the
    // two 1000 ms waits checked below.
    ASSERT_EQ(consultas.size(), 3u);
    for (const auto& consulta : consultas) {
        const std::string pedido = DadosDoPedido(consulta);
        EXPECT_EQ(LerConteudoTag(pedido, "nRec"), recibo);
        EXPECT_EQ(ErrosDeEsquema(pedido, Esquema("consReciNFe_v4.00.xsd")), "");
    }
    // One batch and three queries, so nothing else went out.
    EXPECT_EQ(envio.Autoridade.Requisicoes().size(), 4u);
    EXPECT_EQ(ErrosDeEsquema(teste.Componente.WebServices().Retorno().RetWS, Esquema("retConsReciNFe_v4.00.xsd")), "");

    EXPECT_TRUE(nota.Confirmada());
    EXPECT_EQ(nota.NFe.procNFe.nProt.size(), 15u);
    // Equal digests tie the protocol to exactly this signed text.
    EXPECT_EQ(nota.NFe.procNFe.digVal, nota.NFe.signature.DigestValue);
    const std::string arquivo = teste.Pasta + "/nfe/" + nota.NumID() + "-nfe.xml";
    EXPECT_EQ(nota.NomeArq, arquivo);
    const std::string gravado = LerArquivoBytes(arquivo);
    // The text in memory and the file must be the same, so the NF-e can go on being used without
    // being loaded again.
    EXPECT_EQ(gravado, nota.XMLOriginal());
    EXPECT_TRUE(EhProcessada(gravado)) << gravado;
    EXPECT_EQ(ErrosDeEsquema(gravado, Esquema("procNFe_v4.00.xsd")), "");
    // Adding the protocol must leave the signature inside the processed file valid.
    EXPECT_TRUE(Xmlsec1AceitaNFe(gravado, teste.Pasta));

    // Three queries leave a single pair of receipt files, because their names come from the
    // receipt number, which is the same each time.
    EXPECT_EQ(
        NomesEm(teste.Pasta + "/docs"),
        (std::set<std::string>{"123-env-lot.xml", "123-rec.xml", recibo + "-ped-rec.xml", recibo + "-pro-rec.xml"}));
    // The first wait is AguardarConsultaRet, before the first query; the other two lie between the
    // three queries.
    EXPECT_EQ(teste.Esperas, (std::vector<int>{2500, 1000, 1000}));
    // Polling counts as one stage: all three queries pass under a single stNFeRetRecepcao.
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stNFeRecepcao, stIdle, stNFeRetRecepcao, stIdle}));
    const std::vector<std::string> registros = {
        "Versão Layout: 4.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-NFe-1.0 \r\nStatus Código: 103 \r\n"
        "Status Descrição: Lote recebido com sucesso \r\nUF: SP \r\nRecibo: " +
            recibo + " \r\nRecebimento: 09/03/2024 14:05:00 \r\nTempo Médio: 1 \r\n",
        "Versão Layout: 4.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-NFe-1.0 \r\nRecibo: " + recibo +
            " \r\nStatus Código: 104 \r\nStatus Descrição: Lote processado \r\nUF: SP \r\ncMsg: 0 \r\nxMsg:  \r\n"};
    for (const std::string& registro : registros)
        EXPECT_NE(std::find(teste.Log.begin(), teste.Log.end(), registro), teste.Log.end()) << registro;
}

// Both forms must lead to the same stored result in a single request; they differ in the action
// called and in how the batch is packed.
TEST(ROZuNFeRecepcaoHttps, SynchronousPlainAndZipped) {
    for (const bool zipado : {false, true}) {
        SCOPED_TRACE(zipado ? "zipped" : "plain");
        EnvioHttps envio;
        ComponenteServicosTeste& teste = envio.Teste;
        NotaFiscal& nota = teste.NovaNota(7);
        // Set before Enviar signs the NF-e, and accented so that a wrong encoding would change the
        // bytes compared below.
        nota.NFe.InfAdic.infCpl = "Ação de entrega agendada";

        // The third argument asks for a synchronous batch and shows up as indSinc 1 in the
        // request; the fourth asks for it to be zipped.
        ASSERT_TRUE(teste.Componente.Enviar(int64_t{7}, false, true, zipado));

        const auto pedidos = envio.Autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);  // no receipt query
        const std::string acao =
            zipado ? "NFeAutorizacao4/nfeAutorizacaoLoteZIP" : "NFeAutorizacao4/nfeAutorizacaoLote";
        ASSERT_EQ(PedidosDaAcao(envio.Autoridade, acao).size(), 1u);
        // The same batch is expected in both forms, built from the text the component holds as
        // signed.
        const std::string lote =
            "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>7"
            "</idLote><indSinc>1</indSinc>" +
            ElementoNFe(nota.XMLAssinado()) + "</enviNFe>";
        if (zipado) {
            EXPECT_NE(pedidos[0].CorpoBytes.find(std::string("<nfeDadosMsgZip xmlns=\"") + Wsdl + "NFeAutorizacao4\">"),
                      std::string::npos);
            // The authority unpacked the signed batch byte for byte, accents as UTF-8.
            EXPECT_EQ(pedidos[0].Descompactado, Declaracao + lote);
            EXPECT_NE(pedidos[0].Descompactado.find("<infCpl>Ação de entrega agendada</infCpl>"), std::string::npos);
        } else {
            EXPECT_EQ(DadosDoPedido(pedidos[0]), lote);
        }

        const TNFeRecepcao& recepcao = teste.Componente.WebServices().Enviar();
        EXPECT_EQ(ErrosDeEsquema(recepcao.RetWS, Esquema("retEnviNFe_v4.00.xsd")), "");
        // The service reports the status and the protocol of the NF-e itself, 100 for authorized,
        // without a second call.
        EXPECT_EQ(recepcao.cStat(), 100);
        EXPECT_EQ(recepcao.Protocolo(), nota.NFe.procNFe.nProt);
        EXPECT_TRUE(nota.Confirmada());
        const std::string gravado = LerArquivoBytes(teste.Pasta + "/nfe/" + nota.NumID() + "-nfe.xml");
        EXPECT_TRUE(EhProcessada(gravado));
        EXPECT_EQ(ErrosDeEsquema(gravado, Esquema("procNFe_v4.00.xsd")), "");
        // The reply is saved under the batch number, as there is no receipt to name it after.
        EXPECT_EQ(NomesEm(teste.Pasta + "/docs"), (std::set<std::string>{"7-env-lot.xml", "7-pro-lot.xml"}));
    }
}

// Status 103 only promises a later result, which is a success for an asynchronous batch but not
// for one that asked for its answer at once.
TEST(ROZuNFeRecepcaoHttps, ASynchronousBatchAnsweredReceivedIsRefused) {
    for (const bool tratado : {false, true}) {
        SCOPED_TRACE(tratado ? "handled" : "raised");
        EnvioHttps envio;
        ComponenteServicosTeste& teste = envio.Teste;
        // Forces the asynchronous reply onto a synchronous request.
        envio.Autoridade.DefinirRegras(json::array({RegraDaAcao("nfeAutorizacaoLote", {{"cStat", 103}})}));
        teste.TratarErros = tratado;
        teste.NovaNota(7);

        // The same refusal shows up as false when the errors are handled, and as an exception
        // carrying the authority's text when they are not.
        if (tratado) {
            EXPECT_FALSE(teste.Componente.Enviar(int64_t{7}, false, true));
        } else {
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(int64_t{7}, false, true); }),
                      "Lote recebido com sucesso");
        }
        EXPECT_EQ(envio.Autoridade.Requisicoes().size(), 1u);  // never polled
        EXPECT_EQ(teste.Componente.Status(), stIdle);
    }
}

// A file with two NF-e cannot be overwritten with the processed text of one of them, so each goes
// to a file named after its own key.
TEST(ROZuNFeRecepcaoHttps, AnNFeOfAFileOfTwoIsStoredUnderItsOwnName) {
    EnvioHttps envio;
    ComponenteServicosTeste& teste = envio.Teste;
    // Both texts are kept as strings because the list they come from is cleared before the file is
    // loaded.
    const std::string primeira = teste.NovaNota(1).XMLAssinado();
    const std::string segunda = teste.NovaNota(2).XMLAssinado();
    const std::string dupla = teste.Pasta + "/duas.xml";
    const std::string conteudo = "<lote>" + ElementoNFe(primeira) + ElementoNFe(segunda) + "</lote>";
    GravarArquivoTexto(dupla, conteudo);
    teste.Componente.NotasFiscais().Clear();
    // Clears away anything written so far, so files found there afterwards must come from the load
    // and the send below.
    std::filesystem::remove_all(teste.Pasta + "/nfe");
    ASSERT_TRUE(teste.Componente.NotasFiscais().LoadFromFile(dupla));
    ASSERT_EQ(teste.Componente.NotasFiscais().Count(), 2);

    ASSERT_TRUE(teste.Componente.Enviar(int64_t{5}, false));

    // The source file has to come through the send without a single byte changed.
    EXPECT_EQ(LerArquivoBytes(dupla), conteudo);
    for (NotaFiscal& nota : teste.Componente.NotasFiscais()) {
        SCOPED_TRACE(nota.NFe.Ide.nNF);
        const std::string gravado = LerArquivoBytes(teste.Pasta + "/nfe/" + nota.NumID() + "-nfe.xml");
        EXPECT_TRUE(EhProcessada(gravado)) << gravado;
        EXPECT_EQ(ErrosDeEsquema(gravado, Esquema("procNFe_v4.00.xsd")), "");
    }
}

// One refused NF-e does not make the send fail, whereas a digest that does not match, a batch that
// is refused and a receipt that is never processed all raise an exception.
TEST(ROZuNFeRecepcao, PollingOutcomes) {
    const std::string xMotivo539 = "Rejeição: Duplicidade de NF-e";
    struct {
        const char* caso;
        std::vector<int> sequencia;
        std::vector<int> protocolos;
        bool digestTrocadoEmA;
        int cStatLote;
        size_t consultas;
        // Leaves out the wait before the first query, which is added in the comparison below.
        size_t esperas;
        bool resultado;
        std::string mensagem;  // "" for a result without exception
    } casos[] = {
        {"105 throughout", {105}, {}, false, 103, 6, 5, false, "Lote em processamento"},
        {"100 for A, 539 for B", {104}, {100, 539}, false, 103, 1, 0, true, ""},
        {"a different digVal for A", {104}, {}, true, 103, 1, 0, false, ""},
        {"batch refused", {104}, {}, false, 225, 0, 0, false, "Rejeição: Falha no Schema XML do lote de NFe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        // Five attempts mean five repetitions after the first query: a receipt that stays at 105
        // is asked for six times, with five waits in between.
        teste.Config().WebServices().SetTentativas(5);
        NotaFiscal& a = teste.NovaNota(1);
        NotaFiscal& b = teste.NovaNota(2);
        AutoridadeRoteirizada autoridade;
        autoridade.Sequencia = c.sequencia;
        autoridade.Protocolos = c.protocolos;
        autoridade.cStatLote = c.cStatLote;
        autoridade.Ligar(teste);
        teste.Componente.NotasFiscais().Assinar();
        if (c.digestTrocadoEmA) autoridade.DigestTrocado = a.NumID();

        bool resultado = false;
        const std::string mensagem =
            MensagemDe<VIVOvOVaRuruvizir>([&] { resultado = teste.Componente.Enviar(int64_t{9}, false); });
        EXPECT_EQ(autoridade.QuantasConsultas(), c.consultas);
        // The extra one is the wait before the first query: 5 + 1 for the receipt that stays at
        // 105, 0 + 1 when one query is enough, and none when the batch was refused and nothing was
        // polled.
        EXPECT_EQ(teste.Esperas.size(), c.esperas + (c.consultas ? 1 : 0));
        EXPECT_EQ(teste.Componente.Status(), stIdle);
        // The mismatch stops the whole reply: B matched its digest and still gets no status, so no
        // protocol is applied halfway.
        if (c.digestTrocadoEmA) {
            EXPECT_EQ(mensagem, "DigestValue do documento " + a.NumID() + " não confere.");
            EXPECT_EQ(a.cStat(), 0);
            EXPECT_EQ(b.cStat(), 0);
            continue;
        }
        if (!c.mensagem.empty()) {
            EXPECT_EQ(mensagem, c.mensagem);
            continue;
        }
        EXPECT_EQ(mensagem, "(sem exceção)");
        // The result is true although B was refused, so a caller has to look at each NF-e or at
        // the message.
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_TRUE(a.Confirmada());
        EXPECT_TRUE(EhProcessada(a.XMLOriginal()));
        EXPECT_EQ(b.cStat(), 539);
        EXPECT_FALSE(EhProcessada(b.XMLOriginal()));
        const std::string& msg = teste.Componente.WebServices().Retorno().Msg;
        // Each refused NF-e gets a line with its number, status and reason, here number 2 with
        // status 539.
        const std::string fim = "Nota(s) não confirmadas:\r\n2->539-" + xMotivo539 + "\r\n";
        // Compares only the end of the message. The minimum keeps substr within range when the
        // message is shorter than expected, so the check fails with its text shown instead of
        // throwing.
        EXPECT_EQ(msg.substr(msg.size() - std::min(msg.size(), fim.size())), fim) << msg;
    }
}

// Old protocols must not be taken for the result of a new batch, so they are cleared even when the
// new send never gets a result.
TEST(ROZuNFeRecepcao, ASecondSendFirstClearsTheProtocolsOfTheFirst) {
    ComponenteServicosTeste teste;
    NotaFiscal& a = teste.NovaNota(1);
    NotaFiscal& b = teste.NovaNota(2);
    AutoridadeRoteirizada autoridade;
    autoridade.Sequencia = {104};
    autoridade.Protocolos = {100, 539};
    autoridade.Ligar(teste);
    ASSERT_TRUE(teste.Componente.Enviar(int64_t{1}, false));
    ASSERT_TRUE(a.Confirmada());
    ASSERT_EQ(b.cStat(), 539);

    // The second batch never gets its receipt answered: the protocols of the first are gone all the same.
    autoridade.Sequencia = {105};
    autoridade.Consultas = 0;
    // Keeps the number of repeated queries small, since the receipt is never going to be
    // processed.
    teste.Config().WebServices().SetTentativas(1);
    EXPECT_THROW(teste.Componente.Enviar(int64_t{2}, false), VIVOvOVaRuruvizir);
    // Both results are gone, the authorization of the first NF-e as well as the rejection of the
    // second.
    EXPECT_EQ(a.cStat(), 0);
    EXPECT_EQ(a.NFe.procNFe.nProt, "");
    EXPECT_EQ(b.cStat(), 0);
    EXPECT_EQ(b.NFe.procNFe.xMotivo, "");
}

// This query only reports what the authority says about a receipt. It asks once, does not wait,
// and leaves it to the caller to use the protocols.
TEST(ROZuNFeRecepcao, TheSingleReceiptQueryChangesNoNFe) {
    for (const int cStat : {105, 104}) {
        SCOPED_TRACE(cStat);
        ComponenteServicosTeste teste;
        NotaFiscal& nota = teste.NovaNota(1);
        // Called only to sign the NF-e, since the scripted reply copies its digest; the text
        // returned is not needed.
        nota.XMLAssinado();
        AutoridadeRoteirizada autoridade;
        autoridade.Sequencia = {cStat};
        autoridade.Ligar(teste);
        TNFeRecibo& recibo = teste.Componente.WebServices().Recibo();
        recibo.SetRecibo(autoridade.Recibo);

        // A receipt still in processing gives false here, where the polling of a full send raises
        // an exception in the end.
        EXPECT_EQ(recibo.Executar(), cStat == 104);
        EXPECT_EQ(autoridade.Acoes.size(), 1u);
        EXPECT_EQ(LerConteudoTag(autoridade.Dados[0], "nRec"), autoridade.Recibo);
        EXPECT_EQ(recibo.cStat(), cStat);
        EXPECT_EQ(recibo.NFeRetorno().ProtDFe.Count(), cStat == 104 ? 1 : 0);
        // Even with its protocol received under 104, the NF-e in the component stays without a
        // status.
        EXPECT_EQ(nota.cStat(), 0);
        EXPECT_TRUE(teste.Esperas.empty());
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stNFeRecibo, stIdle}));
    }
}

// Each refusal is tried with errors raised and with errors handled, and in neither may a request
// leave.
TEST(ROZuNFeRecepcao, RefusedBeforeAnythingIsSent) {
    struct {
        const char* caso;
        int notas;
        std::string lote;
        bool producao;  // the component in production, the NF-e in homologation
        std::string mensagem;
    } casos[] = {
        {"no NF-e", 0, "1", false, "ERRO: Nenhuma NF-e adicionada ao Lote"},
        {"51 NF-e", 51, "1", false,
         "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"},
        {"a batch number with a letter", 1, "12a", false,
         "Número do lote inválido: \"12a\". O lote deve ter de 1 a 15 dígitos."},
        {"a batch number of 16 digits", 1, "1234567890123456", false,
         "Número do lote inválido: \"1234567890123456\". O lote deve ter de 1 a 15 dígitos."},
        {"NF-e in homologation, component in production", 1, "1", true,
         "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"},
    };
    for (const auto& c : casos) {
        for (const bool tratado : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (tratado ? ", handled" : ""));
            ComponenteServicosTeste teste;
            // The NF-e are numbered from 1, so the case of 51 goes just one past the limit of 50.
            for (int i = 0; i < c.notas; ++i) teste.NovaNota(i + 1);
            AutoridadeRoteirizada autoridade;
            autoridade.Ligar(teste);
            teste.TratarErros = tratado;
            // Set after the NF-e were created, so that they stay in homologation and the two
            // environments differ.
            if (c.producao) teste.Config().WebServices().Ambiente = taProducao;

            // Starts as true, so that the false expected below has to come from Enviar.
            bool resultado = true;
            const std::string mensagem = MensagemDe([&] { resultado = teste.Componente.Enviar(c.lote, false); });
            // The environment check is the service's own and raises whatever the log hook says.
            if (tratado && !c.producao) {
                EXPECT_EQ(mensagem, "(sem exceção)");
                EXPECT_FALSE(resultado);
                // The log adds its own prefix to the text, so a message that already begins with
                // "ERRO: " appears there with the prefix twice.
                EXPECT_NE(std::find(teste.Log.begin(), teste.Log.end(), "ERRO: " + c.mensagem), teste.Log.end());
            } else {
                EXPECT_EQ(mensagem, c.mensagem);
            }
            EXPECT_TRUE(autoridade.Acoes.empty());
            if (!c.producao) {
                for (const NotaFiscal& nota : teste.Componente.NotasFiscais())
                    EXPECT_EQ(nota.NFe.signature.DigestValue, "");  // nothing signed
            }
            EXPECT_EQ(teste.Componente.Status(), stIdle);
        }
    }
}

// The limit is 500 times 1024, or 512000, and is inclusive: a request of that size still goes out,
// and one character more is refused.
TEST(ROZuNFeRecepcao, ARequestOver500KbytesIsNotSent) {
    ComponenteServicosTeste teste;
    NotaFiscal& nota = teste.NovaNota(1);
    const std::string assinada = nota.XMLAssinado();
    AutoridadeRoteirizada autoridade;
    // A refused batch ends after one request, so each attempt that does go out leaves exactly one
    // entry in Dados.
    autoridade.cStatLote = 225;
    autoridade.Ligar(teste);
    // The request's size measured once, then the NFe grown by blanks before its end to the size wanted.
    EXPECT_THROW(teste.Componente.WebServices().Envia("1"), VIVOvOVaRuruvizir);
    ASSERT_EQ(autoridade.Dados.size(), 1u);
    // Measured in characters, not bytes. Each blank added later counts as one, so the difference
    // to the wanted size is simply the number of blanks.
    const size_t base = Utf8Length(autoridade.Dados[0]);

    for (const size_t tamanho : {size_t{512000}, size_t{512001}}) {
        SCOPED_TRACE(tamanho);
        // The last closing tag comes after the signature, so the blanks land outside both the
        // signed part and the signature.
        const size_t fim = assinada.rfind("</NFe>");
        nota.SetXMLOriginal(assinada.substr(0, fim) + std::string(tamanho - base, ' ') + assinada.substr(fim));
        autoridade.Dados.clear();
        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.WebServices().Envia("1"); });
        if (tamanho == 512000) {
            ASSERT_EQ(autoridade.Dados.size(), 1u);
            EXPECT_EQ(Utf8Length(autoridade.Dados[0]), tamanho);
            // Getting the authority's refusal, and not the size message, shows that the request
            // passed the check.
            EXPECT_EQ(mensagem, "Rejeição: Falha no Schema XML do lote de NFe");
        } else {
            EXPECT_TRUE(autoridade.Dados.empty());
            // The size is given in whole Kbytes: 512001 divided by 1024 is just over 500 and is
            // shown as 500.
            EXPECT_EQ(mensagem, "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
        }
    }
}

// State, model and layout together select the older service, with its own address and action and a
// SOAP header that the 4.00 batches above go without.
TEST(ROZuNFeRecepcao, AnNFCeOfAmazonasOfLayout310UsesTheOlderServices) {
    ComponenteServicosTeste teste(moNFCe);
    teste.Config().Geral().VersaoDF = ve310;
    teste.Config().WebServices().SetUF("AM");
    NotaFiscal& nota = teste.NovaNota(1);
    // The NF-e has to agree with the configuration, in its layout as well as in its state code 13.
    nota.NFe.infNFe.Versao = 3.10;
    nota.NFe.Ide.cUF = 13;
    AutoridadeRoteirizada autoridade;
    autoridade.cStatLote = 225;
    std::vector<std::string> urls, envelopes;
    // A hook of its own replaces Ligar because this test needs the address and the whole envelope,
    // which Ligar does not keep. It still borrows the scripted batch reply.
    teste.Componente.OnTransmit = [&](const std::string& Envelope, const std::string& Url, const std::string& Acao,
                                      const std::string&, std::string& Resposta, int& Http, int&) {
        envelopes.push_back(Envelope);
        urls.push_back(Url);
        autoridade.Acoes.push_back(Acao);
        Resposta = autoridade.Lote();
        Http = 200;
    };

    EXPECT_THROW(teste.Componente.WebServices().Envia("1"), VIVOvOVaRuruvizir);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], std::string(UrlBaseServicosNFe) + "/NFCe_AM_H/NfeRecepcao");
    EXPECT_EQ(autoridade.Acoes[0], std::string(Wsdl) + "NfeRecepcao2");
    // The header repeats the state code and the layout version, and its namespace ends in the name
    // of the older service.
    EXPECT_NE(envelopes[0].find(std::string("<nfeCabecMsg xmlns=\"") + Wsdl +
                                "NfeRecepcao2\"><cUF>13</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg>"),
              std::string::npos)
        << envelopes[0];
    EXPECT_NE(envelopes[0].find("<idLote>1</idLote><indSinc>0</indSinc>"), std::string::npos);
    EXPECT_EQ(teste.Componente.WebServices().Enviar().HeaderElement, "nfeCabecMsg");
}

// The send succeeds as a whole with one NF-e refused, so printing has to be decided for each NF-e
// on its own.
TEST(ROZuNFeRecepcao, OnlyConfirmedNFeArePrinted) {
    ComponenteServicosTeste teste;
    TDANFEGravador danfe;
    teste.Componente.SetDANFE(&danfe);
    NotaFiscal& a = teste.NovaNota(1);
    teste.NovaNota(2);
    AutoridadeRoteirizada autoridade;
    autoridade.Sequencia = {104};
    autoridade.Protocolos = {100, 539};
    autoridade.Ligar(teste);

    ASSERT_TRUE(teste.Componente.Enviar(int64_t{3}));

    ASSERT_EQ(danfe.Chamadas.size(), 1u);
    // The address is compared, so the printer must have been given the component's own NF-e and
    // not a copy.
    EXPECT_EQ(danfe.Chamadas[0].NFe, &a.NFe);
    // The recorder was declared after the component and is destroyed before it, so it is detached
    // first to leave no dangling pointer.
    teste.Componente.SetDANFE(nullptr);
}

// When the protocol cannot be joined, the signed text must stay as it was, since it is the only
// copy of what the authority received.
TEST(ROZuNFeRecepcao, AProcessedFileThatCannotBeBuiltKeepsTheSignedText) {
    ComponenteServicosTeste teste;
    NotaFiscal& nota = teste.NovaNota(1);
    std::string assinada = nota.XMLAssinado();
    const std::string referencia = "URI=\"#NFe" + nota.NumID() + "\"";
    const size_t posicao = assinada.find(referencia);
    // Without the reference there would be nothing to replace, and the position would not be valid
    // for the next step.
    ASSERT_NE(posicao, std::string::npos);
    // A signature that references another Id: the processed file refuses to join it.
    assinada.replace(posicao, referencia.size(), "URI=\"#NFe" + std::string(44, '1') + "\"");
    nota.SetXMLOriginal(assinada);
    // Read back from the component, so the later comparison is with the text it really holds and
    // not with the one passed in.
    const std::string antes = nota.XMLOriginal();
    AutoridadeRoteirizada autoridade;
    autoridade.Sequencia = {104};
    autoridade.Ligar(teste);

    const std::string mensagem = MensagemDe<EROZuNFeException>([&] { teste.Componente.WebServices().Envia("1"); });
    // Only the beginning is fixed, with the key of the NF-e and the line break; the reason that
    // follows is left open.
    EXPECT_EQ(mensagem.rfind("Falha ao gerar a NF-e processada " + nota.NumID() + ":\r\n", 0), 0u) << mensagem;
    EXPECT_EQ(nota.XMLOriginal(), antes);
    EXPECT_EQ(teste.Componente.Status(), stIdle);
}

}  // namespace rozu_nfe_web_services_recepcao_test
