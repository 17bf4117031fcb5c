// The payment-integrator client: the file exchange with a stand-in integrator in another process, the waits and
// re-issues on the test's clock with an integrator in the test's thread, the backup copies and the log.

#include "fiscal/nfe/integrador/ROZuIntegrador.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "IntegradorFixture.h"
#include "PeerIntegrador.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

using namespace nfe;
using namespace integrador_teste;
using nlohmann::json;

namespace fs = std::filesystem;

namespace {

// Describes one reply for the peer's script. The name key goes in only when a name is given, as in
// the case whose two files must sort, "a-outra" before "b-nossa".
json Resposta(const std::string& Texto, bool Outra = false, bool Cp1252 = false, const std::string& Nome = "") {
    json r = {{"text", Texto}, {"other", Outra}, {"cp1252", Cp1252}};
    if (!Nome.empty()) r["name"] = Nome;
    return r;
}

json Passo(std::vector<json> Respostas, double Atraso = 0) { return {{"delay", Atraso}, {"replies", Respostas}}; }

// A fresh folder for an integrator run in the test's own thread.
std::string PastaIntegradorLocal(const std::string& Nome) {
    // The slash at the end belongs to the path, since "Input/" and "Output/" are appended straight
    // to it. Leftovers are removed first, because a stale request or reply would change what the
    // integrator sees and what the folder checks find.
    const std::string pasta = PastaPeersTeste() + "/integrador-local/" + Nome + "/";
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    return pasta;
}

// Keeps only the permission bits, so a result compares directly with 0600 or 0700. The struct
// starts zeroed: when stat fails the result is 0, which matches neither. Links are followed, so
// the mode is that of the target.
unsigned Modo(const std::string& Caminho) {
    struct stat s {};
    stat(Caminho.c_str(), &s);
    return s.st_mode & 0777;
}

void PrepararChamada(TROZuIntegrador& Integrador) {
    Integrador.Clear();
    Integrador.NomeComponente = "NFCE";
    Integrador.NomeMetodo = "Teste";
    Integrador.Parametros.SetValue("a", "1");
}

}  // namespace

// Each case runs with its own peer and client. Except for code EE, the result is the retorno text
// and Respostas holds the same text cut at each bar, so "a|b|c" gives three entries and a text
// without bars gives one.
TEST(ROZuIntegrador, ExchangeWithTheIntegrator) {
    const struct {
        const char* caso;
        json passo;
        std::string resultado;  // "{todo}": the whole reply, with the session number
        std::vector<std::string> respostas;
        size_t deixados;  // reply files left in the output folder
    } casos[] = {
        {"content cut at each bar, the leading backslash and quote dropped",
         Passo({Resposta(RespostaIntegrador("<Resposta><retorno>\\\"a|b|c</retorno></Resposta>"))}),
         "a|b|c",
         {"a", "b", "c"},
         0},
        {"code EE: the whole reply",
         Passo({Resposta(RespostaIntegrador("<Resposta><retorno>x</retorno></Resposta>", "EE"))}),
         "{todo}",
         {},
         0},
        {"a retorno element: only its text",
         Passo({Resposta(RespostaIntegrador("<Resposta><retorno>só isto</retorno></Resposta>"))}),
         "só isto",
         {"só isto"},
         0},
        {"a reply for another session first stays where it is",
         Passo({Resposta(RespostaIntegrador("<retorno>alheia</retorno>"), true, false, "a-outra"),
                Resposta(RespostaIntegrador("<retorno>nossa</retorno>"), false, false, "b-nossa")}),
         "nossa",
         {"nossa"},
         1},
        {"a reply in Windows-1252",
         Passo({Resposta(RespostaIntegrador("<retorno>Ação</retorno>"), false, true)}),
         "Ação",
         {"Ação"},
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TPeerIntegrador peer;
        peer.DefinirRoteiro(json::array({c.passo}));
        ClienteTeste cliente(peer.Pasta());
        PrepararChamada(cliente.Integrador);

        const std::string resultado = cliente.Integrador.Enviar(true);

        const std::string sessao = std::to_string(cliente.Integrador.NumeroSessao());
        if (std::string(c.resultado) == "{todo}") {
            // With code EE the frame comes back whole, so the expected text is the scripted one
            // with the session number in place of "{id}"; Respostas is not checked in this case.
            EXPECT_EQ(resultado, StringReplace(c.passo["replies"][0]["text"].get<std::string>(), "{id}", sessao));
        } else {
            EXPECT_EQ(resultado, c.resultado);
            EXPECT_EQ(cliente.Integrador.Respostas.Linhas(), c.respostas);
        }
        // The reply meant for this session is gone from the folder in each case; the single file
        // left over is a-outra, which answers another session.
        EXPECT_EQ(NomesNaPasta(peer.PastaSaida()).size(), c.deixados);
        EXPECT_TRUE(NomesNaPasta(peer.Pasta() + "Input/").empty());
        EXPECT_FALSE(cliente.Integrador.ErroTimeout());
    }
}

// Compares the whole request, which fixes the order as well as the content: numeroSessao comes
// first though the test never sets it, then the parameters in the order given. The less-than sign
// in "texto" is escaped, while the CDATA section in "bruto" goes through unchanged.
TEST(ROZuIntegrador, GenericRequestCarriesTheSessionTheNamesAndTheParameters) {
    TPeerIntegrador peer;
    peer.DefinirRoteiro(json::array({Passo({Resposta(RespostaIntegrador("<retorno>ok</retorno>"))})}));
    ClienteTeste cliente(peer.Pasta());
    TROZuIntegrador& integrador = cliente.Integrador;
    integrador.Clear();
    integrador.NomeComponente = "NFCE";
    integrador.SetNomeMetodo("NfeStatusServico2Soap12", true);
    integrador.Parametros.SetValue("texto", "a<b");
    integrador.Parametros.SetValue("bruto", "<![CDATA[<x>]]>");

    EXPECT_EQ(integrador.Enviar(true), "ok");

    const std::vector<std::string> pedidos = peer.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string sessao = std::to_string(integrador.NumeroSessao());
    EXPECT_EQ(pedidos[0], "<Integrador><Identificador><Valor>" + sessao +
                              "</Valor></Identificador><Componente Nome=\"NFCE\"><Metodo "
                              "Nome=\"HNfeStatusServico2Soap12\"><Parametros><Parametro><Nome>numeroSessao</Nome>"
                              "<Valor>" +
                              sessao +
                              "</Valor></Parametro><Parametro><Nome>texto</Nome><Valor>a&lt;b</Valor></Parametro>"
                              "<Parametro><Nome>bruto</Nome><Valor><![CDATA[<x>]]></Valor></Parametro>"
                              "</Parametros></Metodo></Componente></Integrador>");
}

TEST(ROZuIntegrador, MethodName) {
    TROZuIntegrador integrador;
    integrador.SetNomeMetodo("X", true);
    EXPECT_EQ(integrador.NomeMetodo, "HX");
    integrador.SetNomeMetodo("X", false);
    EXPECT_EQ(integrador.NomeMetodo, "X");

    // With only the component named after Clear, Enviar throws over the empty method name; no
    // folder or peer is set up here, so the check has to come before any exchange.
    integrador.Clear();
    integrador.NomeComponente = "NFCE";
    EXPECT_EQ(MensagemDe<EIntegradorException>([&] { integrador.Enviar(true); }), "NomeMetodo não definido");
}

// The timeout has a floor of 25 seconds: 10 gives a wait of 25, while 60 stays 60. All of it is
// simulated time, since the client is built with a real sleep of 0.
TEST(ROZuIntegrador, WaitsAtLeastTwentyFiveSecondsThenGivesUp) {
    const struct {
        int timeout;
        double segundos;
    } casos[] = {{10, 25}, {60, 60}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.timeout);
        const std::string pasta = PastaIntegradorLocal("espera-" + std::to_string(c.timeout));
        // A threshold of 1e9 seconds is out of reach, so this integrator sees the request but
        // neither takes nor answers it.
        IntegradorEmProcesso nunca(pasta, 1e9);
        ClienteTeste cliente(pasta, 0);
        cliente.AoAguardar = [&](TDateTime Agora) { nunca.Ver(Agora); };
        cliente.Integrador.ComandoIntegrador().Timeout = c.timeout;
        PrepararChamada(cliente.Integrador);

        EXPECT_EQ(MensagemDe<EComandoIntegradorException>([&] { cliente.Integrador.Enviar(true); }),
                  "Sem Resposta do Integrador");

        EXPECT_TRUE(cliente.Integrador.ErroTimeout());
        EXPECT_GE(cliente.SegundosPassados(), c.segundos);
        EXPECT_LT(cliente.SegundosPassados(), c.segundos + 0.5);
        // The integrator took nothing, so it is the client that removes the pending request when
        // it gives up.
        EXPECT_TRUE(NomesNaPasta(pasta + "Input/").empty());
        EXPECT_TRUE(cliente.NoLog("EComandoIntegradorException: Sem Resposta do Integrador"));
    }
}

// The integrator takes nothing before second 12. The request written at second 0 is replaced at
// seconds 5 and 10, each time under a new name, so the third file is the one taken: its suffix
// 100010 is the clock at 10:00:10.
TEST(ROZuIntegrador, RequestNotTakenIsReissuedEveryFiveSeconds) {
    const std::string pasta = PastaIntegradorLocal("reenvio");
    IntegradorEmProcesso integrador(pasta, 12, RespostaIntegrador("<retorno>enfim</retorno>"));
    ClienteTeste cliente(pasta, 0);
    cliente.AoAguardar = [&](TDateTime Agora) { integrador.Ver(Agora); };
    PrepararChamada(cliente.Integrador);
    cliente.Integrador.OnGetNumeroSessao = [](int& Numero) { Numero = 4242; };

    EXPECT_EQ(cliente.Integrador.Enviar(true), "enfim");

    const std::string base = "teste-20261214100000-4242";
    EXPECT_EQ(integrador.Vistos, (std::set<std::string>{base + ".xml", base + "-100005.xml", base + "-100010.xml"}));
    EXPECT_EQ(integrador.Tomado, base + "-100010.xml");
    int apagados = 0;
    for (const std::string& linha : cliente.Log)
        if (linha.rfind("Apagando arquivo não processado: ", 0) == 0) ++apagados;
    // Only the two replaced files are deleted by the client; the third left the folder when the
    // integrator took it.
    EXPECT_EQ(apagados, 2);
    EXPECT_TRUE(cliente.NoLog("Apagando arquivo não processado: " + pasta + "Input/" + base + ".xml"));
    EXPECT_TRUE(cliente.NoLog("Apagando arquivo não processado: " + pasta + "Input/" + base + "-100005.xml"));
}

TEST(ROZuIntegrador, BackupKeepsTheRequestAndTheReplyForTheOwnerOnly) {
    TPeerIntegrador peer;
    peer.DefinirRoteiro(json::array({Passo({Resposta(RespostaIntegrador("<retorno>ok</retorno>"))})}));
    ClienteTeste cliente(peer.Pasta());
    const std::string backup = peer.Pasta() + "backup";
    cliente.Integrador.ComandoIntegrador().PastaBackup = backup;
    cliente.Integrador.OnGetNumeroSessao = [](int& Numero) { Numero = 31; };
    PrepararChamada(cliente.Integrador);

    cliente.Integrador.Enviar(true);

    // The day folder comes from the test clock, and the backup path is given without a slash at
    // its end, so the client has to put one in.
    const std::string pasta = backup + "/20261214/";
    // The two names differ in form: the request has the method in lower case, the reply has it as
    // written and "-resposta-" before the session number.
    EXPECT_EQ(NomesNaPasta(pasta),
              (std::set<std::string>{"teste-20261214100000-31.xml", "Teste-20261214100000-resposta-31.xml"}));
    EXPECT_EQ(Modo(pasta), 0700u);
    for (const std::string& arquivo : ArquivosAbaixo(pasta)) EXPECT_EQ(Modo(arquivo), 0600u) << arquivo;
}

// Two typed calls send the values through both directions: the validator key and the card fields
// go out in the requests, and the second reply brings Bin and DonoCartao back. The search then
// runs over each log line kept by the client.
TEST(ROZuIntegrador, LogNeverShowsCardDataNorTheValidatorKey) {
    TPeerIntegrador peer;
    peer.DefinirRoteiro(json::array(
        {Passo({Resposta(RespostaIntegrador("<Resposta><IdPagamento>5</IdPagamento><retorno>ok</retorno>"
                                            "</Resposta>"))}),
         Passo({Resposta(RespostaIntegrador("<Resposta><Bin>654987</Bin><DonoCartao>MARIA TESTE</DonoCartao>"
                                            "<retorno>ok</retorno></Resposta>"))})}));
    ClienteTeste cliente(peer.Pasta());
    // A fixed session number cannot contain "0931" or "8642" by chance; one that did would trip
    // the search below without any card data in the log.
    cliente.Integrador.OnGetNumeroSessao = [](int& Numero) { Numero = 77; };

    TEnviarPagamento pagamento;
    pagamento.ChaveAcessoValidador = "CHAVE-SECRETA-VALIDADOR";
    pagamento.ValorTotalVenda = 10;
    EXPECT_EQ(cliente.Integrador.EnviarPagamento(pagamento)->IDPagamento, 5);
    TStatusPagamento status;
    status.ChaveAcessoValidador = "CHAVE-SECRETA-VALIDADOR";
    status.Bin = "654987";
    status.DonoCartao = "MARIA TESTE";
    status.DataExpiracao = "0931";
    status.UltimosQuatroDigitos = 8642;
    EXPECT_EQ(cliente.Integrador.EnviarStatusPagamento(status)->Retorno, "ok");

    for (const std::string& linha : cliente.Log)
        for (const char* segredo : {"CHAVE-SECRETA-VALIDADOR", "654987", "MARIA TESTE", "0931", "8642"})
            EXPECT_EQ(linha.find(segredo), std::string::npos) << linha;
    // An empty log would pass the search above, so these checks make sure that the two requests
    // and a reply were in fact logged.
    EXPECT_TRUE(cliente.NoLog("EnviarPagamento( "));
    EXPECT_TRUE(cliente.NoLog("EnviarStatusPagamento( "));
    EXPECT_TRUE(cliente.NoLog("RespostaIntegrador: "));
}

// What else lies in the Output folder is never read whole or waited on: a pipe, a link (to a device or to a file)
// and a file past the size limit are passed over, the last one named in the log, and the reply comes through.
// The request waits in Input/ for its owner's eyes only.
TEST(ROZuIntegrador, OutputHoldsOnlyRegularFilesOfBoundedSize) {
    const std::string pasta = PastaIntegradorLocal("hostil");
    IntegradorEmProcesso integrador(pasta, 1, RespostaIntegrador("<retorno>certo</retorno>"));
    const std::string saida = pasta + "Output/";
    // Opening a pipe that has no writer blocks a plain reader, so a client that opened a.xml this
    // way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((saida + "a.xml").c_str(), 0600), 0);
    // This device never runs out of bytes, so reading it to the end would not return.
    fs::create_symlink("/dev/zero", saida + "b.xml");
    // One byte over the limit is the smallest size that must be passed over.
    GravarArquivoAtomico(saida + "grande.xml", std::string(TamanhoMaximoRespostaIntegrador + 1, 'x'));
    fs::create_symlink(saida + "grande.xml", saida + "c.xml");
    ClienteTeste cliente(pasta, 0);
    std::set<unsigned> modos;
    cliente.AoAguardar = [&](TDateTime Agora) {
        // The modes are taken before Ver runs, because Ver removes the request it takes.
        for (const auto& pedido : fs::directory_iterator(pasta + "Input/")) modos.insert(Modo(pedido.path().string()));
        integrador.Ver(Agora);
    };
    PrepararChamada(cliente.Integrador);

    EXPECT_EQ(cliente.Integrador.Enviar(true), "certo");

    // Equality with a set of one element also proves that at least one request was seen; an empty
    // set would fail.
    EXPECT_EQ(modos, (std::set<unsigned>{0600u}));
    EXPECT_TRUE(cliente.NoLog("Resposta do Integrador ignorada: o arquivo " + saida + "grande.xml tem mais de " +
                              std::to_string(TamanhoMaximoRespostaIntegrador) + " bytes"));
    EXPECT_FALSE(cliente.NoLog(saida + "a.xml"));
    EXPECT_FALSE(cliente.NoLog(saida + "b.xml"));
    EXPECT_TRUE(fs::exists(saida + "grande.xml"));
}

// The log file is its owner's alone, an older one made for everyone too; the secrets stay masked in every form
// they come in: CDATA, attributes, escaped inside another text.
TEST(ROZuIntegrador, LogFileIsTheOwnersAndMasksEveryFormOfASecret) {
    const std::string pasta = PastaIntegradorLocal("log");
    const std::string log = pasta + "integrador.log";
    GravarArquivoTexto(log, "antigo", false, true);
    // Set explicitly so that the file starts at 0644 whatever the umask; the 0600 found below must
    // then come from DoLog.
    ASSERT_EQ(chmod(log.c_str(), 0644), 0);
    TROZuIntegrador integrador;
    integrador.ArqLOG = log;
    const std::string linhas[] = {
        "<bin><![CDATA[65<4987]]></bin>",
        "<Parametro><Nome>DonoCartao</Nome><Valor><![CDATA[MARIA <TESTE>]]></Valor></Parametro>",
        "<DataExpiracao tipo=\"x\">0931</DataExpiracao>",
        "<valor><![CDATA[&lt;UltimosQuatroDigitos&gt;8642&lt;/UltimosQuatroDigitos&gt;]]></valor>",
        "&lt;ChaveAcessoValidador&gt;&lt;![CDATA[CHAVE-SECRETA]]&gt;&lt;/ChaveAcessoValidador&gt;",
    };
    for (const std::string& linha : linhas) integrador.DoLog(linha);
    EXPECT_EQ(Modo(log), 0600u);
    const std::string texto = LerArquivoBytes(log);
    // "4987" is searched by itself because masking that stopped at the less-than sign inside the
    // CDATA text would leave that tail behind.
    for (const char* segredo : {"65<4987", "4987", "MARIA", "TESTE", "0931", "8642", "CHAVE-SECRETA"})
        EXPECT_EQ(texto.find(segredo), std::string::npos) << segredo << "\n" << texto;
    // Only the value turns into four asterisks: the CDATA wrapper goes with it, while the element
    // name and the attribute stay readable.
    EXPECT_NE(texto.find("<bin>****</bin>"), std::string::npos) << texto;
    EXPECT_NE(texto.find("<DataExpiracao tipo=\"x\">****</DataExpiracao>"), std::string::npos) << texto;
}

// Three requests use up the three scripted steps in turn, and each reply is read differently: a
// validator status with its fields, a fiscal reply whose retorno becomes IdRespostaFiscal, and a
// plain text.
TEST(ROZuIntegrador, TypedRequestsAndTheSessionQuery) {
    TPeerIntegrador peer;
    peer.DefinirRoteiro(json::array(
        {Passo({Resposta(RespostaIntegrador("<Resposta><CodigoAutorizacao>A1</CodigoAutorizacao><idFila>9</idFila>"
                                            "<retorno>ok</retorno></Resposta>"))}),
         Passo({Resposta(RespostaIntegrador("<Resposta><retorno>R-77</retorno></Resposta>"))}),
         Passo({Resposta(RespostaIntegrador("<Resposta><retorno>sessao ok</retorno></Resposta>"))})}));
    ClienteTeste cliente(peer.Pasta());
    TROZuIntegrador& integrador = cliente.Integrador;

    TVerificarStatusValidador validador;
    validador.IDFila = 9;
    const auto status = integrador.VerificarStatusValidador(validador);
    EXPECT_EQ(status->CodigoAutorizacao, "A1");
    EXPECT_EQ(status->IDFila, 9);
    // The session number must agree on both sides: parsed from the reply's frame, and written by
    // the call into the request object that was passed in.
    EXPECT_EQ(status->IntegradorResposta.Identificador, integrador.NumeroSessao());
    EXPECT_EQ(validador.Identificador, integrador.NumeroSessao());
    TRespostaFiscal fiscal;
    fiscal.ChaveAcesso = "3526";
    EXPECT_EQ(integrador.RespostaFiscal(fiscal)->IdRespostaFiscal, "R-77");
    EXPECT_EQ(integrador.ConsultarNumeroSessaoIntegrador(123), "sessao ok");

    const std::vector<std::string> pedidos = peer.Pedidos();
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_NE(pedidos[0].find("<Componente Nome=\"VFP-e\"><Metodo Nome=\"VerificarStatusValidador\">"),
              std::string::npos);
    EXPECT_NE(pedidos[1].find("<Metodo Nome=\"RespostaFiscal\">"), std::string::npos);
    // 123 is the session asked about, not the call's own. It is the sole parameter, so the
    // numeroSessao that a generic call puts first is not added here.
    EXPECT_NE(pedidos[2].find("<Componente Nome=\"ConsultaNumeroSessao\"><Metodo Nome=\"numeroSessao\"><Parametros>"
                              "<Parametro><Nome>numeroSessao</Nome><Valor>123</Valor></Parametro></Parametros>"),
              std::string::npos)
        << pedidos[2];
}
