/*
 * Runs web service calls from start to end through TDFeWebService.Executar: the derived service
 * supplies address, action and request, the base builds the SOAP envelope, saves and sends it, and
 * the derived service then reads the reply. The tests take the place of the network in three ways:
 * the OnTransmit hook answers directly, a local fake authority receives real requests, or an
 * integrator object carries the envelope. A component, its settings and a temporary folder are
 * made anew for each test. The clock and the message display are global, so the fixture puts them
 * back afterwards.
 */
#include "fiscal/dfe/ROZuDFeWebService.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/dfe/ExibicaoMensagem.h"
#include "fiscal/dfe/IntegradorDFe.h"
#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/pcnConsStatServ.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/DateTime.h"

namespace rozu_dfe_web_service_test {

namespace fs = std::filesystem;

namespace {

constexpr const char* NS = "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico";
constexpr const char* Acao = "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico/cteStatusServicoCT";
constexpr const char* Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Used in two roles: as ready-made input for the test service, and in the last test as the exact
// text the shared status message must generate.
constexpr const char* Pedido =
    "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb>"
    "<xServ>STATUS</xServ></consStatServCte>";
// The reply uses the prefix soap where the request uses soap12. That makes no difference, since
// the payload is found by its own tag name.
constexpr const char* Resposta =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><retConsStatServCte>"
    "<cStat>107</cStat></retConsStatServCte></soap:Body></soap:Envelope>";

// A document component of the CT-e kind as far as the call needs one.
class TComponenteCTe : public TROZuDFe {
public:
    std::string GetNomeModeloDFe() override { return "CTe"; }
    std::string GetNameSpaceURI() override { return "http://www.portalfiscal.inf.br/cte"; }

protected:
    // The base component asks for its settings through this factory and takes ownership of the
    // result.
    std::unique_ptr<TConfiguracoes> InstanciarConfiguracoes() override {
        auto c = std::make_unique<TConfiguracoes>(this, "CTe");
        c->WebServices().ResourceName = "ROZuCTeServicos";
        return c;
    }
};

// A service whose every step is set by the test; it reads any reply that holds retConsStatServCte.
class TServicoTeste : public TDFeWebService {
public:
    // The two element names become the wrappers inside the SOAP header and body. ArqEnv and
    // ArqResp become the endings of the saved files, as in 20230309140500-ped-sta.xml.
    explicit TServicoTeste(TROZuDFe& AOwner) : TDFeWebService(AOwner) {
        HeaderElement = "cteCabecMsg";
        BodyElement = "cteDadosMsg";
        ArqEnv = "ped-sta";
        ArqResp = "sta";
    }
    // This name appears in the log line "Inicio TServicoTeste" and in the messages about a missing
    // address, service or action.
    std::string ClassName() const override { return "TServicoTeste"; }

    // This address is for calls answered by a hook or the integrator. Tests that really send
    // replace it with the address of the fake authority.
    std::string UrlTeste = "https://localhost:1/ws";
    std::string ServicoTeste = NS;
    std::string AcaoTeste = Acao;
    std::string DadosTeste = Pedido;
    std::string PrefixoTeste;  // empty: the time
    std::string TextoErro;
    std::string TextoLog;
    // Set by EncerrarServico, so a test can tell whether the closing step was reached.
    bool Encerrado = false;

    using TDFeWebService::AssinarDadosMsg;

protected:
    // The version has to be set here along with the address, because the SOAP header is written
    // from it later.
    void DefinirURL() override {
        URL = UrlTeste;
        VersaoServico = "3.00";
    }
    void DefinirServicoEAction() override {
        Servico = ServicoTeste;
        SoapAction = AcaoTeste;
    }
    void DefinirDadosMsg() override { DadosMsg = DadosTeste; }
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoServico + "</versaoDados>"; }
    // Cuts the payload out of the envelope, keeping its own tag. When the tag is not found RetWS
    // stays empty, and ChecarRetornoWS then throws, so the return value is reached only with a
    // payload.
    bool TratarResposta() override {
        RetWS = LerConteudoTag(RetornoWS, "retConsStatServCte", true);
        ChecarRetornoWS();
        return true;
    }
    std::string MontarTextoLog() override { return TextoLog; }
    // The text returned here is put on a line of its own before the failure: "Status:" gives
    // "Status:\r\nErro ao Transmitir". An empty text adds neither the line nor its break.
    std::string MontarTextoErro(const std::exception&) override { return TextoErro; }
    std::string MontarPrefixoArquivo() override {
        return PrefixoTeste.empty() ? TDFeWebService::MontarPrefixoArquivo() : PrefixoTeste;
    }
    void EncerrarServico() override { Encerrado = true; }
};

// The status service of the CT-e, as small as a test needs it: address from the services table, request from
// the shared status message, reply read by the shared status reply.
class TCTeStatusServico : public TDFeWebService {
public:
    explicit TCTeStatusServico(TROZuDFe& AOwner) : TDFeWebService(AOwner) {
        HeaderElement = "cteCabecMsg";
        BodyElement = "cteDadosMsg";
        ArqEnv = "ped-sta";
        ArqResp = "sta";
    }
    std::string ClassName() const override { return "TCTeStatusServico"; }

    TRetConsStatServ Retorno{"Cte"};

protected:
    // The lookup fills URL for the state and environment of the settings. The version is formatted
    // only after it, as the header writes it: "3.00".
    void DefinirURL() override {
        const TWebServicesConf& ws = FPConfiguracoes.WebServices();
        double versao = 3.00;
        FPDFeOwner.LerServicoDeParams("CTe", ws.UF(), ws.Ambiente, "CTeStatusServico", versao, URL);
        VersaoServico = FPDFeOwner.FormatarVersao(versao);
    }
    void DefinirServicoEAction() override {
        Servico = ObterNameSpaceWSDL() + "CteStatusServico";
        SoapAction = Servico + "/cteStatusServicoCT";
    }
    void DefinirDadosMsg() override {
        TConsStatServ cons(VersaoServico, "xmlns=\"" + FPDFeOwner.GetNameSpaceURI() + "\"", "Cte", false);
        // The writer options have to be copied before GerarXML, which writes the text according to
        // them.
        ConfigurarOpcoesGerador(cons.Gerador.Opcoes);
        cons.tpAmb = FPConfiguracoes.WebServices().Ambiente;
        cons.GerarXML();
        DadosMsg = cons.Gerador.ArquivoFormatoXML;
    }
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoServico + "</versaoDados>"; }
    bool TratarResposta() override {
        RetWS = LerConteudoTag(RetornoWS, "cteStatusServicoCTResult");
        ChecarRetornoWS();
        Retorno.Leitor.Arquivo = RetWS;
        const bool lido = Retorno.LerXml();
        // The message is built before the status is judged, so a refusal is also logged with its
        // code and reason. Only 107, service in operation, makes the call succeed.
        Msg = "Status: " + std::to_string(Retorno.cStat) + " - " + Retorno.xMotivo;
        return lido && Retorno.cStat == 107;
    }
    std::string MontarTextoLog() override { return Msg; }
    std::string MontarTextoErro(const std::exception&) override { return "Status do serviço:"; }
};

// The integrator as the call sees it: records what it was given and answers with the lines set.
class TIntegradorTeste : public TIntegradorDFe {
public:
    std::vector<std::string> Linhas;
    std::string ParametrosEnviados;
    int Limpezas = 0;

    // Counts the calls so that a test can check how often the service clears the integrator.
    // Answers are not touched here; Enviar replaces them itself.
    void Clear() override {
        ++Limpezas;
        Parametros.Clear();
    }
    // The parameters are copied at the moment of sending, because a later Clear would empty them.
    // The session number goes in at the front, hence it is the first line of the expected text.
    // The answer is read from Respostas, so the returned string is empty.
    std::string Enviar(bool AdicionarNumeroSessao) override {
        if (AdicionarNumeroSessao) Parametros.Insert(0, "numeroSessao=1");
        ParametrosEnviados = Parametros.Text();
        Respostas.Clear();
        for (const std::string& l : Linhas) Respostas.Add(l);
        return "";
    }
};

// The envelope of the test service around Dados, as the call builds it.
std::string EnvelopeEsperado(const std::string& Dados, bool ComCabecalho = true) {
    // Written as one line without breaks, since the tests compare byte for byte. The state code 35
    // is that of the settings the fixture leaves untouched.
    std::string e =
        "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">";
    if (ComCabecalho)
        e += std::string("<soap12:Header><cteCabecMsg xmlns=\"") + NS +
             "\"><cUF>35</cUF><versaoDados>3.00</versaoDados></cteCabecMsg></soap12:Header>";
    e += std::string("<soap12:Body><cteDadosMsg xmlns=\"") + NS + "\">" + Dados + "</cteDadosMsg></soap12:Body>";
    return e + "</soap12:Envelope>";
}

class WebServiceTest : public ::testing::Test {
protected:
    // The environment variable is redirected before the component is created, so its construction
    // already sees the temporary folder. Saving is off from the start, and a test that wants files
    // switches it on.
    void SetUp() override {
        pasta_ = PastaTemporariaTeste();
        if (const char* v = std::getenv("TALVI_DIR")) talviDir_ = v;
        setenv("TALVI_DIR", pasta_.c_str(), 1);
        dfe_ = std::make_unique<TComponenteCTe>();
        TConfiguracoes& c = dfe_->Configuracoes();
        c.Arquivos().SetPathSalvar(PastaSalvar());
        c.Geral().Salvar = false;
        c.WebServices().Salvar = false;
    }
    void TearDown() override {
        // Both functions are process-wide and may hold references to locals of the finished test,
        // so they have to be taken out before anything else can call them.
        DefinirRelogio({});
        DefinirExibidorMensagem({});
        dfe_.reset();
        // An empty old value is treated like a missing one: the variable is removed, not set to an
        // empty text.
        if (talviDir_.empty())
            unsetenv("TALVI_DIR");
        else
            setenv("TALVI_DIR", talviDir_.c_str(), 1);
    }

    std::string PastaSalvar() const { return pasta_ + "/salvar/"; }
    // The names of the files in the save folder, sorted.
    std::vector<std::string> Arquivos() const {
        std::vector<std::string> nomes;
        // The folder need not exist: the tests delete it between rows, and a call that saves
        // nothing does not bring it back.
        if (!fs::exists(PastaSalvar())) return nomes;
        for (const auto& e : fs::directory_iterator(PastaSalvar())) nomes.push_back(e.path().filename().string());
        // A directory lists its entries in no fixed order, so they are sorted to be compared by
        // position. The sign "-" sorts before ".", which puts "-soap.xml" ahead of ".xml" for the
        // same stem.
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }
    // Reads raw bytes, so the XML declaration is part of the comparison.
    std::string Conteudo(const std::string& Nome) const { return LerArquivoBytes(PastaSalvar() + Nome); }

    // The facade sends to the fake authority with the A1 test certificate.
    void PrepararEnvio() {
        TConfiguracoes& c = dfe_->Configuracoes();
        c.Geral().SetSSLCryptLib(cryOpenSSL);
        c.Geral().SetSSLHttpLib(httpWinHttp);
        c.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
        c.Certificados().SetSenha(SenhaCertificadoTeste);
        c.WebServices().SetTimeOut(30000);
        dfe_->SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
    }

    std::string pasta_, talviDir_;
    std::unique_ptr<TComponenteCTe> dfe_;
};

TEST_F(WebServiceTest, EnvelopeIsBuiltByteForByteAndDeclaredOnlyWhenUnsigned) {
    // The Signature element alone makes the difference here: an envelope holding one is sent
    // without an XML declaration in front.
    const std::string assinado =
        "<consStatServCte><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
        "<SignatureValue>AAAA</SignatureValue></Signature></consStatServCte>";
    struct {
        const char* caso;
        std::string cabecalho, dados, mimeType;
        // The first flag tells whether the header block is expected, the second whether the XML
        // declaration stands before the envelope.
        bool comCabecalho, declarado;
    } casos[] = {
        {"header, unsigned", "cteCabecMsg", Pedido, "", true, true},
        {"no header element: no header block", "", Pedido, "", false, true},
        {"signed: sent as signed", "cteCabecMsg", assinado, "", true, false},
        {"XML MIME type: declared", "cteCabecMsg", Pedido, "application/soap+xml; charset=utf-8", true, true},
        {"other MIME type: left alone", "cteCabecMsg", Pedido, "application/octet-stream", true, false},
    };
    for (const auto& c : casos) {
        TServicoTeste ws(*dfe_);
        ws.HeaderElement = c.cabecalho;
        ws.DadosTeste = c.dados;
        ws.MimeType = c.mimeType;
        std::string enviado, url, acao, mime;
        // With this hook assigned nothing goes over the network: whatever it writes to Resp is the
        // reply, and error codes left at zero mean the send succeeded.
        dfe_->OnTransmit = [&](const std::string& Dados, const std::string& URL, const std::string& SoapAction,
                               const std::string& MimeType, std::string& Resp, int&, int&) {
            enviado = Dados;
            url = URL;
            acao = SoapAction;
            mime = MimeType;
            Resp = Resposta;
        };
        EXPECT_TRUE(ws.Executar()) << c.caso;
        const std::string envelope = EnvelopeEsperado(c.dados, c.comCabecalho);
        EXPECT_EQ(enviado, (c.declarado ? std::string(Declaracao) : "") + envelope) << c.caso;
        // The service keeps exactly what was sent, with the declaration when there is one.
        EXPECT_EQ(ws.EnvelopeSoap, enviado) << c.caso;
        EXPECT_EQ(url, "https://localhost:1/ws") << c.caso;
        EXPECT_EQ(acao, Acao) << c.caso;
        // An empty MIME type reaches the hook still empty. The default is filled in further down,
        // by the real send, as the Content-Type in StarActionSendsNoActionAndPassesTheCheck shows.
        EXPECT_EQ(mime, c.mimeType) << c.caso;
        EXPECT_EQ(ws.RetornoWS, Resposta) << c.caso;
        EXPECT_EQ(ws.RetWS, "<retConsStatServCte><cStat>107</cStat></retConsStatServCte>") << c.caso;
        EXPECT_TRUE(ws.Encerrado) << c.caso;
    }
}

TEST_F(WebServiceTest, MissingAddressServiceOrActionStopsBeforeAnythingIsBuilt) {
    struct {
        const char* url;
        const char* servico;
        const char* acao;
        const char* mensagem;
    } casos[] = {
        {"", NS, Acao, "URL não definida para: TServicoTeste"},
        {"https://localhost:1/ws", "", Acao, "Servico não definido para: TServicoTeste"},
        {"https://localhost:1/ws", NS, "", "SoapAction não definido para: TServicoTeste"},
    };
    // Shared by all the rows and checked once after them: no row may get as far as sending.
    bool transmitido = false;
    dfe_->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                           int&, int&) { transmitido = true; };
    std::vector<std::string> log;
    dfe_->OnGerarLog = [&](const std::string& Linha, bool&) { log.push_back(Linha); };
    for (const auto& c : casos) {
        log.clear();
        TServicoTeste ws(*dfe_);
        ws.UrlTeste = c.url;
        ws.ServicoTeste = c.servico;
        ws.AcaoTeste = c.acao;
        EXPECT_EQ(MensagemDe([&] { ws.Executar(); }), c.mensagem) << c.mensagem;
        // The failure is logged after the start line with "ERRO: " in front, and nothing comes
        // between the two.
        EXPECT_EQ(log, (std::vector<std::string>{"Inicio TServicoTeste", std::string("ERRO: ") + c.mensagem}));
        EXPECT_EQ(ws.EnvelopeSoap, "") << c.mensagem;
        // These checks run before the part of the call that guarantees the closing step, so unlike
        // a failed send they leave it out.
        EXPECT_FALSE(ws.Encerrado) << c.mensagem;
    }
    EXPECT_FALSE(transmitido);

    // The steps only a real service knows fail in the base, naming the class.
    TDFeWebService base(*dfe_);
    // The address is the first step asked for, so the base class stops there and never gets to the
    // other steps it lacks.
    EXPECT_EQ(MensagemDe([&] { base.Executar(); }), "DefinirURL não implementado para: TDFeWebService");
}

TEST_F(WebServiceTest, StarActionSendsNoActionAndPassesTheCheck) {
    TFakeAuthority autoridade;
    PrepararEnvio();
    TServicoTeste ws(*dfe_);
    ws.UrlTeste = autoridade.Url("/ws/CTeStatusServicoV3");
    // The star stands for a service that has no action. It has to pass the check for a missing
    // action first and is emptied only then, because an empty text from the start would stop the
    // call.
    ws.AcaoTeste = "*";
    EXPECT_TRUE(ws.Executar());
    EXPECT_EQ(ws.SoapAction, "");
    const auto reqs = autoridade.Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Cabecalho("SOAPAction"), "");
    EXPECT_EQ(reqs[0].Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(reqs[0].CorpoBytes, Declaracao + EnvelopeEsperado(Pedido));
}

TEST_F(WebServiceTest, SaveSwitchesChooseTheFilesAndNamesStayInTheFolder) {
    // The prefix is the clock time at which the file is saved, down to the second: 14:05:00 on 9
    // March 2023 gives 20230309140500.
    const std::string req = "20230309140500-ped-sta", resp = "20230309140501-sta";
    struct {
        bool geral, webServices;
        const char* prefixo;
        std::vector<std::string> esperados;
    } casos[] = {
        {true, true, "", {req + "-soap.xml", req + ".xml", resp + "-soap.xml", resp + ".xml"}},
        {true, false, "", {req + ".xml", resp + ".xml"}},
        {false, true, "", {req + "-soap.xml", resp + "-soap.xml"}},
        {false, false, "", {}},
        // A prefix made from outside data cannot leave the save folder.
        {true, false, "../../fora/35230312", {"_._.._fora_35230312-ped-sta.xml", "_._.._fora_35230312-sta.xml"}},
    };
    for (const auto& c : casos) {
        // Files of the row before would otherwise be counted with those of this one.
        fs::remove_all(PastaSalvar());
        // The reply arrives one second after the request was saved.
        TDateTime agora = EncodeDateTime(2023, 3, 9, 14, 5, 0);
        DefinirRelogio([&] { return agora; });
        dfe_->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                               std::string& Resp, int&, int&) {
            Resp = Resposta;
            agora = EncodeDateTime(2023, 3, 9, 14, 5, 1);
        };
        dfe_->Configuracoes().Geral().Salvar = c.geral;
        dfe_->Configuracoes().WebServices().Salvar = c.webServices;
        TServicoTeste ws(*dfe_);
        // Worked through for the last row: each slash becomes "_" and so does the leading dot, so
        // "../../fora/35230312" turns into "_._.._fora_35230312". That is a plain file name with
        // no folder in it.
        ws.PrefixoTeste = c.prefixo;
        EXPECT_TRUE(ws.Executar());
        EXPECT_EQ(Arquivos(), c.esperados) << c.geral << c.webServices << c.prefixo;
    }

    // The contents, from the first case: each file declared as UTF-8, the request files before the send.
    fs::remove_all(PastaSalvar());
    dfe_->Configuracoes().Geral().Salvar = true;
    dfe_->Configuracoes().WebServices().Salvar = true;
    // The clock stands still from here on, so request and reply share a prefix and only the
    // endings -ped-sta and -sta keep their files apart.
    DefinirRelogio([] { return EncodeDateTime(2023, 3, 9, 14, 5, 0); });
    TServicoTeste ws(*dfe_);
    // This reply brings its own declaration, and the saved file must hold it once, not twice.
    dfe_->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                           std::string& Resp, int&, int&) { Resp = std::string(Declaracao) + Resposta; };
    ASSERT_TRUE(ws.Executar());
    EXPECT_EQ(Conteudo(req + ".xml"), Declaracao + std::string(Pedido));
    EXPECT_EQ(Conteudo(req + "-soap.xml"), Declaracao + EnvelopeEsperado(Pedido));
    EXPECT_EQ(Conteudo("20230309140500-sta.xml"),
              Declaracao + std::string("<retConsStatServCte><cStat>107</cStat></retConsStatServCte>"));
    EXPECT_EQ(Conteudo("20230309140500-sta-soap.xml"), Declaracao + std::string(Resposta));
}

// Shows the order after the send: the reply is saved and logged first and judged afterwards, so an
// unreadable reply can still be looked up on disk. Even an empty reply gets its two files. A send
// that fails leaves only the two request files.
TEST_F(WebServiceTest, ReplyIsLoggedAndSavedEvenWhenReadingFailsButNothingAfterAFailedSend) {
    dfe_->Configuracoes().Geral().Salvar = true;
    dfe_->Configuracoes().WebServices().Salvar = true;
    DefinirRelogio([] { return EncodeDateTime(2023, 3, 9, 14, 5, 0); });
    struct {
        const char* caso;
        std::string resposta;
        // A code other than zero makes the send count as failed, although the hook itself returned
        // normally.
        int erroInterno;
        std::string textoErro;
        // The text is put together from the service's own line, the failure, and the raw reply
        // when there is one. In the second row the first and last parts are empty, so only the
        // middle remains, without line breaks.
        std::string mensagem;
        std::vector<std::string> arquivos;
    } casos[] = {
        {"reply without the payload",
         "<soap:Envelope><soap:Body/></soap:Envelope>",
         0,
         "Status:",
         "Status:\r\nErro ao obter resposta do webservice.\r\n<soap:Envelope><soap:Body/></soap:Envelope>",
         {"20230309140500-ped-sta-soap.xml", "20230309140500-ped-sta.xml", "20230309140500-sta-soap.xml",
          "20230309140500-sta.xml"}},
        {"empty reply, no text of the service's own",
         "",
         0,
         "",
         "Erro ao obter resposta do webservice.",
         {"20230309140500-ped-sta-soap.xml", "20230309140500-ped-sta.xml", "20230309140500-sta-soap.xml",
          "20230309140500-sta.xml"}},
        {"failed send",
         "",
         12029,
         "Status:",
         "Status:\r\nErro ao Transmitir",
         {"20230309140500-ped-sta-soap.xml", "20230309140500-ped-sta.xml"}},
    };
    for (const auto& c : casos) {
        fs::remove_all(PastaSalvar());
        dfe_->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                               std::string& Resp, int&, int& InternalErrorCode) {
            Resp = c.resposta;
            InternalErrorCode = c.erroInterno;
        };
        std::vector<std::string> log;
        dfe_->OnGerarLog = [&](const std::string& Linha, bool&) { log.push_back(Linha); };
        TServicoTeste ws(*dfe_);
        ws.TextoErro = c.textoErro;
        ws.TextoLog = "resposta recebida";
        EXPECT_EQ(MensagemDe([&] { ws.Executar(); }), c.mensagem) << c.caso;
        EXPECT_EQ(Arquivos(), c.arquivos) << c.caso;
        // Once sending has begun the closing step runs in every row, whether the send or the
        // reading failed.
        EXPECT_TRUE(ws.Encerrado) << c.caso;
        const bool logouResposta = std::find(log.begin(), log.end(), "resposta recebida") != log.end();
        EXPECT_EQ(logouResposta, c.erroInterno == 0) << c.caso;
        // The log receives the whole message, with the service's line and the raw reply, as its
        // last entry.
        EXPECT_EQ(log.back(), "ERRO: " + c.mensagem) << c.caso;
    }
    // The last row was the failed send, so this request file was written before the sending was
    // tried.
    EXPECT_EQ(Conteudo("20230309140500-ped-sta.xml"), Declaracao + std::string(Pedido));
}

TEST_F(WebServiceTest, LogHookThatHandlesTheFailureMakesTheCallReturnFalse) {
    dfe_->OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                          int&, int& InternalErrorCode) { InternalErrorCode = 1; };
    // Only lines that begin with "ERRO: " are marked as handled. With the mark set, the failure is
    // not thrown and shows only in the false result.
    dfe_->OnGerarLog = [](const std::string& Linha, bool& Tratado) { Tratado = Linha.rfind("ERRO: ", 0) == 0; };
    TServicoTeste ws(*dfe_);
    EXPECT_FALSE(ws.Executar());
    EXPECT_TRUE(ws.Encerrado);
}

TEST_F(WebServiceTest, ReplyTextIsShownOnlyWhenAskedAndNotHandled) {
    // Showing the text needs both: the setting switched on and the log hook not claiming the line.
    // Only the reply text is shown, not the "Inicio" line that is logged as well.
    struct {
        bool visualizar, tratado;
        std::vector<std::string> exibidas;
    } casos[] = {
        {true, false, {"Status: 107"}},
        {false, false, {}},
        {true, true, {}},
    };
    for (const auto& c : casos) {
        std::vector<std::string> exibidas;
        // Collects the texts in place of the real display, so the test can run without anyone to
        // confirm a message.
        DefinirExibidorMensagem([&](const std::string& Texto) { exibidas.push_back(Texto); });
        dfe_->Configuracoes().WebServices().Visualizar = c.visualizar;
        dfe_->OnGerarLog = [&](const std::string&, bool& Tratado) { Tratado = c.tratado; };
        dfe_->OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&,
                              std::string& Resp, int&, int&) { Resp = Resposta; };
        TServicoTeste ws(*dfe_);
        ws.TextoLog = "Status: 107";
        EXPECT_TRUE(ws.Executar());
        EXPECT_EQ(exibidas, c.exibidas) << c.visualizar << c.tratado;
    }
}

TEST_F(WebServiceTest, TransmitErrorHookDecidesRetriesAgainstTheAuthority) {
    const std::string falha = "<soap:Envelope><soap:Body><soap:Fault/></soap:Body></soap:Envelope>";
    // A row combines how often the authority fails with what the hook decides. In the second row
    // the first failure is call 1, not above 1 retry, so it is sent again; the second failure is
    // call 2, neither retried nor handled, and is thrown after 2 requests.
    struct {
        const char* caso;
        int falhas;        // leading requests the authority answers with 500
        int retentativas;  // failures after which the hook asks for a retry
        bool tratar;       // the hook counts a failure it does not retry as handled
        size_t requisicoes;
        bool resultado;
        std::string mensagem;  // the whole message, or for a failed send how it begins
    } casos[] = {
        {"retry once, then success", 1, 1, false, 2, true, "(sem exceção)"},
        {"retry once, fails again", 5, 1, false, 2, false, "Erro Interno: 0\r\nErro HTTP: 500\r\n"},
        {"handled without retry: empty reply", 5, 0, true, 1, false, "Erro ao obter resposta do webservice."},
        {"neither: the failure goes on", 5, 0, false, 1, false, "Erro Interno: 0\r\nErro HTTP: 500\r\n"},
    };
    for (const auto& c : casos) {
        TFakeAuthority autoridade;
        // The rule answers 500 only as many times as the row says. With one failure the second
        // request falls through to the authority's normal answer, and the call succeeds.
        autoridade.DefinirRegras(nlohmann::json::array(
            {{{"match", {{"path", "/ws"}}}, {"status", 500}, {"body", falha}, {"times", c.falhas}}}));
        PrepararEnvio();
        TServicoTeste ws(*dfe_);
        ws.UrlTeste = autoridade.Url("/ws/CTeStatusServicoV3");
        int chamadas = 0;
        dfe_->OnTransmitError = [&](int HttpError, int InternalError, const std::string& URL,
                                    const std::string& DadosEnviados, const std::string& SoapAction, bool& Retentar,
                                    bool& Tratado) {
            ++chamadas;
            EXPECT_EQ(HttpError, 500) << c.caso;
            EXPECT_EQ(InternalError, 0) << c.caso;
            EXPECT_EQ(URL, ws.UrlTeste) << c.caso;
            EXPECT_EQ(DadosEnviados, Declaracao + EnvelopeEsperado(Pedido)) << c.caso;
            EXPECT_EQ(SoapAction, Acao) << c.caso;
            // Both flags must come in as false on every call, so that a decision made for one
            // failure is not taken over by the next.
            EXPECT_FALSE(Retentar);
            EXPECT_FALSE(Tratado);
            // Assigned on each call, whatever the outcome. A failure marked as handled but not
            // retried goes on as an empty reply, which the reading step then refuses with its own
            // message.
            Retentar = chamadas <= c.retentativas;
            Tratado = c.tratar;
        };
        // Starts as false because a call that throws never assigns it.
        bool resultado = false;
        const std::string mensagem = MensagemDe([&] { resultado = ws.Executar(); });
        // The full text of a failed send also holds the address and the reply, so only its
        // beginning is compared.
        if (c.mensagem.rfind("Erro Interno", 0) == 0)
            EXPECT_EQ(mensagem.rfind(c.mensagem, 0), 0u) << c.caso << ": " << mensagem;
        else
            EXPECT_EQ(mensagem, c.mensagem) << c.caso;
        EXPECT_EQ(resultado, c.resultado) << c.caso;
        EXPECT_EQ(autoridade.Requisicoes().size(), c.requisicoes) << c.caso;
        EXPECT_TRUE(ws.Encerrado) << c.caso;
    }
}

TEST_F(WebServiceTest, ExpiredCertificateStopsTheCallBeforeSending) {
    // a1-expired.pfx ends at 2021-01-01 00:00:00 UTC; the text gives that moment's local date.
    const std::time_t fim = 1609459200;
    // The local date can be the day before: at three hours behind UTC the certificate ends on
    // 31/12/2020. Working it out here keeps the test independent of the machine's time zone.
    std::tm local{};
    localtime_r(&fim, &local);
    char data[16];
    std::strftime(data, sizeof data, "%d/%m/%Y", &local);

    struct {
        const char* caso;
        const char* pfx;
        bool url, verificar;
        TDateTime agora;  // 0: the computer's clock
        std::string mensagem;
    } casos[] = {
        {"expired", "a1-expired.pfx", false, true, 0,
         std::string("Data de Validade do Certificado já expirou: ") + data},
        {"check switched off", "a1-expired.pfx", false, false, 0, "(sem exceção)"},
        {"before it expired", "a1-expired.pfx", false, true, EncodeDateTime(2020, 6, 1, 12, 0, 0), "(sem exceção)"},
        {"given by its address only: not examined", "", true, true, 0, "(sem exceção)"},
    };
    for (const auto& c : casos) {
        // Each row gets a component of its own, so no certificate or setting is left from the row
        // before.
        auto dfe = std::make_unique<TComponenteCTe>();
        TConfiguracoes& conf = dfe->Configuracoes();
        conf.Geral().SetSSLCryptLib(cryOpenSSL);
        if (*c.pfx) conf.Certificados().SetArquivoPFX(CertificadoTeste(c.pfx));
        // With only an address given there is no certificate at hand whose date could be looked
        // at. The call goes on to the hook, and nothing is fetched from this address.
        if (c.url) conf.Certificados().SetURLPFX("https://localhost:1/a1.pfx");
        conf.Certificados().SetSenha(SenhaCertificadoTeste);
        conf.Certificados().VerificarValidade = c.verificar;
        if (c.agora != 0) {
            const TDateTime agora = c.agora;
            // The time is captured by value, because the clock function is still called after this
            // block has ended.
            DefinirRelogio([agora] { return agora; });
        } else {
            // Puts the computer's clock back. Without it the fixed time of the row before would
            // still be in force.
            DefinirRelogio({});
        }
        bool transmitido = false;
        dfe->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                              std::string& Resp, int&, int&) {
            transmitido = true;
            Resp = Resposta;
        };
        TServicoTeste ws(*dfe);
        EXPECT_EQ(MensagemDe([&] { ws.Executar(); }), c.mensagem) << c.caso;
        // The hook must have been called exactly in the rows without an exception: an expired
        // certificate is noticed before the envelope leaves.
        EXPECT_EQ(transmitido, c.mensagem == "(sem exceção)") << c.caso;
        // Unlike a missing address, an expired certificate is found within the part of the call
        // that always ends with the closing step.
        EXPECT_TRUE(ws.Encerrado) << c.caso;
    }
}

TEST_F(WebServiceTest, IntegratorCarriesTheEnvelopeInsteadOfHttps) {
    const std::string resposta = "<retConsStatServCte><cStat>107</cStat></retConsStatServCte>";
    // The reply of the authority is the seventh line of the integrator's answer; the other lines
    // do not matter in these rows.
    auto linhas = [](std::string setima) { return std::vector<std::string>{"1", "0", "", "", "", "", setima}; };
    // With the seventh line present the reply is taken from it, decoded when it is Base64 and kept
    // as it is otherwise. In the shorter answers the third line is the error text, and with only
    // two lines a fixed message is used.
    struct {
        const char* caso;
        std::vector<std::string> linhas;
        std::string retornoWS;
        std::string mensagem;
    } casos[] = {
        {"Base64 reply decoded", linhas(CodificarBase64(resposta)), resposta, "(sem exceção)"},
        {"plain reply kept", linhas(resposta), resposta, "(sem exceção)"},
        {"too short to hold an error text", {"1", "999"}, "", "Resposta do Integrador inválida"},
        {"error text in the third line", {"1", "999", "Integrador ocupado", "x"}, "", "Integrador ocupado"},
        {"six lines: no reply line", {"1", "999", "Sem retorno da SEFAZ", "", "", ""}, "", "Sem retorno da SEFAZ"},
    };
    for (const auto& c : casos) {
        TIntegradorTeste integrador;
        integrador.Linhas = c.linhas;
        dfe_->SetIntegrador(&integrador);
        TServicoTeste ws(*dfe_);
        EXPECT_EQ(MensagemDe([&] { ws.Executar(); }), c.mensagem) << c.caso;
        // The rows that end in an error leave the reply empty; the integrator's text goes into the
        // exception only.
        EXPECT_EQ(ws.RetornoWS, c.retornoWS) << c.caso;
        // The parameters are name=value lines in this order. The envelope goes in as Base64 with
        // its declaration, the same bytes an HTTPS send would carry, while version and state code
        // are given a second time in plain form.
        EXPECT_EQ(integrador.ParametrosEnviados, "numeroSessao=1\r\nversaoDados=3.00\r\ncUF=35\r\ndados=" +
                                                     CodificarBase64(Declaracao + EnvelopeEsperado(Pedido)) + "\r\n")
            << c.caso;
        // Cleared by the service's own Clear and again before its parameters are set.
        EXPECT_EQ(integrador.Limpezas, 3) << c.caso;
        // The component keeps a plain pointer and outlives this local object, so the pointer has
        // to be taken out before the row ends.
        dfe_->SetIntegrador(nullptr);
    }
}

TEST_F(WebServiceTest, WriterOptionsComeFromTheSettings) {
    // The settings come from two groups, the general ones and those of the web services, and
    // ConfigurarOpcoesGerador brings both together in one set of writer options. Every service
    // uses it before generating its request.
    TConfiguracoes& conf = dfe_->Configuracoes();
    conf.Geral().RetirarAcentos = false;
    conf.Geral().RetirarEspacos = false;
    conf.Geral().IdentarXML = true;
    conf.Geral().SetFormatoAlerta("%TAG%: %MSG%");
    conf.WebServices().QuebradeLinha = ";";
    conf.WebServices().TimeZoneConf.SetModoDeteccao(tzManual);
    conf.WebServices().TimeZoneConf.SetTimeZoneStr("-04:00");
    TServicoTeste ws(*dfe_);
    TGeradorOpcoes opcoes;
    ws.ConfigurarOpcoesGerador(opcoes);
    EXPECT_FALSE(opcoes.RetirarAcentos);
    EXPECT_FALSE(opcoes.RetirarEspacos);
    EXPECT_TRUE(opcoes.IdentarXML);
    EXPECT_EQ(opcoes.FormatoAlerta, "%TAG%: %MSG%");
    EXPECT_EQ(opcoes.QuebraLinha, ";");
    EXPECT_EQ(opcoes.FusoHorario.GetModoDeteccao(), tzManual);
    EXPECT_EQ(opcoes.FusoHorario.GetTimeZoneStr(), "-04:00");
    // The address is built from the component's own namespace with "/wsdl/" added, so a service
    // has only to append its name.
    EXPECT_EQ(ws.ObterNameSpaceWSDL(), "http://www.portalfiscal.inf.br/cte/wsdl/");
}

TEST_F(WebServiceTest, SigningTheRequestKeepsTheSignedTextOrNamesTheFailure) {
    const std::string inut =
        "<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
        "<infInut Id=\"ID35230312345678000195570010000000010000000010\"><tpAmb>2</tpAmb>"
        "</infInut></inutCTe>";
    TServicoTeste semCertificado(*dfe_);
    const std::string falha =
        MensagemDe([&] { semCertificado.AssinarDadosMsg(inut, "inutCTe", "infInut", "Falha ao assinar"); });
    // The caller's text comes first on a line of its own and the cause follows. The wording of the
    // cause is left open, and the next check only asks that there is one.
    EXPECT_EQ(falha.rfind("Falha ao assinar\r\n", 0), 0u) << falha;
    EXPECT_GT(falha.size(), std::string("Falha ao assinar\r\n").size());

    // The settings change only now, after the failing call, so the same component serves both
    // halves of the test.
    TConfiguracoes& conf = dfe_->Configuracoes();
    conf.Geral().SetSSLCryptLib(cryOpenSSL);
    conf.Geral().SetSSLXmlSignLib(xsLibXml2);
    conf.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    conf.Certificados().SetSenha(SenhaCertificadoTeste);
    TServicoTeste ws(*dfe_);
    ws.AssinarDadosMsg(inut, "inutCTe", "infInut", "Falha ao assinar");
    // The call returns nothing: the signed text replaces DadosMsg, ready to be put in the
    // envelope.
    EXPECT_NE(ws.DadosMsg.find("<Signature"), std::string::npos);
    std::string erro;
    // Verifies with the same facade and names the signed element. Any change made to the text
    // after signing would be noticed here.
    EXPECT_TRUE(dfe_->SSL().VerificarAssinatura(ws.DadosMsg, erro, "infInut")) << erro;
}

TEST_F(WebServiceTest, StatusOfTheFakeAuthorityIsReadByTheSharedStatusReply) {
    TFakeAuthority autoridade;
    const std::string ini = pasta_ + "/servicos-teste.ini";
    // The section for the state MG in the test environment only points on through Usar to another
    // one, and the address is found there. The key is made of the service name and the version,
    // CTeStatusServico_3.00, so the lookup must follow the pointer and format the version
    // correctly.
    GravarArquivoTexto(ini,
                       "; every CT-e status request of this test goes to the local fake authority\r\n"
                       "[CTe_MG_H]\r\nUsar=CTe_SVRS_H\r\n"
                       "[CTe_SVRS_H]\r\nCTeStatusServico_3.00=" +
                           autoridade.Url("/ws/CTeStatusServicoV3/CTeStatusServicoV3.asmx") + "\r\n");
    TConfiguracoes& conf = dfe_->Configuracoes();
    conf.Arquivos().SetIniServicos(ini);
    // The state decides both the section looked up in the services file and the code 31 written in
    // the SOAP header.
    conf.WebServices().SetUF("MG");
    conf.WebServices().Ambiente = taHomologacao;
    conf.Geral().Salvar = true;
    conf.WebServices().Salvar = true;
    PrepararEnvio();
    std::vector<std::string> log;
    dfe_->OnGerarLog = [&](const std::string& Linha, bool&) { log.push_back(Linha); };

    TCTeStatusServico status(*dfe_);
    // True already implies that the status was 107. ASSERT is used because the checks that follow
    // mean nothing without a reply, and Msg tells what came back instead.
    ASSERT_TRUE(status.Executar()) << status.Msg;

    EXPECT_EQ(status.Retorno.cStat, 107);
    EXPECT_EQ(status.Retorno.xMotivo, "Servico em Operacao");
    EXPECT_EQ(status.Retorno.cUF, 31);  // the state of the SOAP header, echoed by the authority
    EXPECT_EQ(status.Retorno.tpAmb, taHomologacao);
    EXPECT_EQ(status.Retorno.verAplic, "FAKE-1.0");
    EXPECT_EQ(status.Msg, "Status: 107 - Servico em Operacao");
    // A successful call logs two lines only, the start and the text of the reply.
    EXPECT_EQ(log, (std::vector<std::string>{"Inicio TCTeStatusServico", "Status: 107 - Servico em Operacao"}));

    const auto reqs = autoridade.Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Metodo, "POST");
    EXPECT_EQ(reqs[0].Caminho, "/ws/CTeStatusServicoV3/CTeStatusServicoV3.asmx");
    EXPECT_EQ(reqs[0].SujeitoCliente, SujeitoA1);
    // The action is searched for inside the header value, which leaves room for quotes around it.
    EXPECT_NE(reqs[0].Cabecalho("SOAPAction").find(Acao), std::string::npos) << reqs[0].Cabecalho("SOAPAction");
    // The envelope is written out in full because EnvelopeEsperado carries the state code 35,
    // while this request must say 31.
    EXPECT_EQ(reqs[0].CorpoBytes,
              std::string(Declaracao) +
                  "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                  "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header>"
                  "<cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico\"><cUF>31</cUF>"
                  "<versaoDados>3.00</versaoDados></cteCabecMsg></soap12:Header><soap12:Body>"
                  "<cteDadosMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico\">" +
                  Pedido + "</cteDadosMsg></soap12:Body></soap12:Envelope>");

    // The four files: request and its envelope, reply payload and the raw reply.
    const std::vector<std::string> arquivos = Arquivos();
    // The checks below use positions 0 to 3, so the test stops here if a file is missing.
    ASSERT_EQ(arquivos.size(), 4u);
    // Given in sorted order: "-ped" comes before "-sta", and a reply saved a second later also
    // sorts after its request.
    const char* sufixos[] = {"-ped-sta-soap.xml", "-ped-sta.xml", "-sta-soap.xml", "-sta.xml"};
    for (size_t i = 0; i < 4; ++i) {
        // The real clock is running here, so the prefix itself is unknown. It must be 14 digits
        // long, as 20230309140500 is, and the rest of the name is the ending.
        EXPECT_EQ(arquivos[i].size(), 14 + std::string(sufixos[i]).size()) << arquivos[i];
        EXPECT_NE(arquivos[i].find(sufixos[i]), std::string::npos) << arquivos[i];
    }
    EXPECT_EQ(Conteudo(arquivos[1]), Declaracao + std::string(Pedido));
    // The raw reply is saved as received with nothing put in front, while the payload cut out of
    // it gets a declaration of its own.
    EXPECT_EQ(Conteudo(arquivos[2]), status.RetornoWS);
    EXPECT_EQ(Conteudo(arquivos[3]), Declaracao + status.RetWS);
}

}  // namespace

}  // namespace rozu_dfe_web_service_test
