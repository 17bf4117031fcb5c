/*
 * Checks how the CT-e web service classes build a request, choose its address and read the reply,
 * without a network. A test sets up a component through ComponenteServicosTeste, hooks a
 * Transmissor to its OnTransmit, runs a service, and then compares the captured request, the
 * parsed fields, the log, the status changes and the saved files. The real status service covers
 * the common run. TServicoDocumentoTeste, a small subclass, reaches the protected steps that
 * depend on the component's documents. The reply text must be set and the hook attached before
 * Executar, because the reply is handed back during that call.
 */
#include "fiscal/cte/ROZuCTeWebServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"

namespace rozu_cte_web_services_test {
using namespace cte;
using namespace cte_teste;

namespace {

// Serves as the prefix of the addresses in the test's services file and of the expected ones, so
// the two sides agree; Transmissor answers the requests in place of a server.
const std::string UrlBase = "https://localhost:8443";
constexpr const char* AcaoStatus = "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico/cteStatusServicoCT";
// Both refusals in the empty and foreign reply test start with this text; the detail follows after
// a line break.
constexpr const char* FalhaStatus = "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";

// What the component handed to OnTransmit, and the reply it gets back.
struct Transmissor {
    std::string Resposta;
    std::vector<std::string> Urls, Acoes, Dados;

    // The lambda captures this, so the Transmissor must stay at the same address and alive for as
    // long as the component may transmit. Resposta is read at each call, which means it can also
    // be changed after hooking.
    void Ligar(TROZuCTe& Componente) {
        Componente.OnTransmit = [this](const std::string& D, const std::string& U, const std::string& A,
                                       const std::string&, std::string& R, int& Http, int&) {
            Dados.push_back(D);
            Urls.push_back(U);
            Acoes.push_back(A);
            R = Resposta;
            // A fixed 200 keeps the HTTP layer out of these tests: a refusal comes from the body
            // of the reply, not from the transport.
            Http = 200;
        };
    }
};

// A service that carries the component's documents, built from the shared steps: the lookup by document with
// the environment check, and the reply element read into RetWS.
class TServicoDocumentoTeste : public TCTeWebService {
public:
    // The qualified call makes plain that this class's own Clear runs here. A virtual call made
    // from the base constructor could not reach it, so without this line Status and Layout would
    // not get the values set below.
    explicit TServicoDocumentoTeste(TROZuCTe& AOwner) : TCTeWebService(AOwner) { TServicoDocumentoTeste::Clear(); }
    std::string ClassName() const override { return "TServicoDocumentoTeste"; }
    void Clear() override {
        // The base runs first so that the two assignments after it stand, whatever the base
        // resets.
        TCTeWebService::Clear();
        Status = stCTeRecepcao;
        Layout = LayCTeRecepcao;
    }

    std::string xMotivo;  // of the reply read

    using TCTeWebService::LocalDoDocumento;
    using TCTeWebService::SalvarCTeProcessado;

protected:
    void DefinirURL() override {
        // The check comes before the address lookup and raises when a document's environment
        // differs from the configured one, so a refused document never reaches OnTransmit.
        ChecarAmbienteDosDocumentos(FPROZuCTe.Conhecimentos());
        DefinirURLDoLocal(LocalDoDocumento(&FPROZuCTe.Conhecimentos()));
    }
    void DefinirServicoEAction() override {
        Servico = ObterNameSpaceWSDL() + "CteRecepcao";
        SoapAction = Servico + "/cteRecepcaoLote";
    }
    void DefinirDadosMsg() override { DadosMsg = "<enviCTe/>"; }
    bool TratarResposta() override {
        // LerRetorno has to run first: it fills RetWS with the content of the named element, and
        // xMotivo is then taken from RetWS rather than from the whole envelope.
        LerRetorno("cteRecepcaoLoteResult");
        xMotivo = LerConteudoTag(RetWS, "xMotivo");
        return true;
    }
};

// Corpo goes in as it is, without escaping, so a case that needs an escaped payload writes the
// entities itself.
std::string Envelope(const std::string& Corpo) {
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>" + Corpo +
           "</soap:Body></soap:Envelope>";
}

}  // namespace

// Covers replies that were read properly but carry different codes: 107 and 113 make Executar
// return true, 108 and 109 make it return false without raising. The wait follows tMed only when
// AjustaAguardaConsultaRet is on, turning seconds into milliseconds: tMed 3 gives 3000, while with
// the setting off the initial 777 stays.
TEST(ROZuCTeWebServices, StatusReplyTable) {
    struct {
        const char* caso;
        int cStat;
        const char* xMotivo;
        int tMed;
        const char* xObs;
        bool ajustar;  // AjustaAguardaConsultaRet
        bool resultado;
        int aguardar;  // AguardarConsultaRet afterwards, from 777
    } casos[] = {
        {"107 adjusting the wait", 107, "Serviço em Operação", 3, "Observação da SEFAZ", true, true, 3000},
        {"107 keeping the wait", 107, "Serviço em Operação", 3, "Observação da SEFAZ", false, true, 777},
        {"113 contingency announced", 113, "Serviço em Operação com contingência programada", 1, "", false, true, 777},
        {"108 paused", 108, "Serviço Paralisado Momentaneamente", 5, "Manutenção", false, false, 777},
        {"109 stopped", 109, "Serviço Paralisado sem Previsão", 0, "", false, false, 777},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(UrlBase);
        TROZuCTe& componente = teste.Componente;
        teste.Config().WebServices().AjustaAguardaConsultaRet = c.ajustar;
        teste.Config().WebServices().AguardarConsultaRet = 777;
        Transmissor transmissor;
        transmissor.Resposta = RespostaStatus(c.cStat, c.xMotivo, c.tMed, c.xObs);
        transmissor.Ligar(componente);

        TCTeStatusServico& status = componente.WebServices().StatusServico();
        // Starts as the opposite of the expected result, so a call that raised before assigning it
        // fails the next check too instead of passing by chance.
        bool resultado = !c.resultado;
        EXPECT_EQ(MensagemDe([&] { resultado = status.Executar(); }), "(sem exceção)");
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(status.cStat(), c.cStat);
        EXPECT_EQ(status.xMotivo(), c.xMotivo);
        EXPECT_EQ(status.TMed(), c.tMed);
        EXPECT_EQ(status.cUF(), 35);
        EXPECT_EQ(status.versao(), "3.00");
        // The line break is there even when xObs is empty: for code 113 Msg ends in a bare break.
        EXPECT_EQ(status.Msg, std::string(c.xMotivo) + "\r\n" + c.xObs);
        EXPECT_EQ(teste.Config().WebServices().AguardarConsultaRet, c.aguardar);

        // An ASSERT, not an EXPECT, because the lines below index the first element and would read
        // past the end of an empty vector.
        ASSERT_EQ(transmissor.Urls.size(), 1u);
        EXPECT_EQ(transmissor.Urls[0], UrlServicoCTeTeste(UrlBase, "CTe_SP_H", "CTeStatusServico"));
        EXPECT_EQ(transmissor.Acoes[0], AcaoStatus);

        ASSERT_EQ(teste.Log.size(), 2u);
        EXPECT_EQ(teste.Log[0], "Inicio TCTeStatusServico");
        const std::string& texto = teste.Log[1];
        // Searching with rfind from position 0 and expecting 0 is a starts-with test. The log text
        // is matched in pieces.
        EXPECT_EQ(texto.rfind("Versão Layout: 3.00 \r\nAmbiente: 2\r\nVersão Aplicativo: SP-CTe-2023 \r\n", 0), 0u)
            << texto;
        // The match stops after the date, so the time of day in Recebimento is not compared.
        EXPECT_NE(texto.find("\r\nStatus Código: " + std::to_string(c.cStat) + "\r\nStatus Descrição: " + c.xMotivo +
                             "\r\nUF: SP\r\nRecebimento: 09/03/2023 "),
                  std::string::npos)
            << texto;
        EXPECT_NE(texto.find("\r\nTempo Médio: " + std::to_string(c.tMed) + "\r\nRetorno: \r\nObservação: " + c.xObs +
                             "\r\n"),
                  std::string::npos)
            << texto;
        // The component returns to idle after a refused status such as 108 as well, not just after
        // a success.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeStatusServico, stCTeIdle}));
    }
}

TEST(ROZuCTeWebServices, EmptyOrForeignRepliesAreRefusedWithTheRawReply) {
    // Well-formed SOAP whose result element belongs to another service, so the reply is not empty
    // but holds nothing the status service can read.
    const std::string estranha = Envelope("<outroServicoResult><retOutro/></outroServicoResult>");
    struct {
        const char* caso;
        std::string resposta, mensagem;
    } casos[] = {
        {"empty", "", std::string(FalhaStatus) + "\r\nErro ao obter resposta do webservice."},
        {"foreign element", estranha,
         std::string(FalhaStatus) + "\r\nErro ao obter resposta do webservice.\r\n" + estranha},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(UrlBase);
        Transmissor transmissor;
        transmissor.Resposta = c.resposta;
        transmissor.Ligar(teste.Componente);
        TCTeStatusServico& status = teste.Componente.WebServices().StatusServico();
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { status.Executar(); }), c.mensagem);
        EXPECT_EQ(status.cStat(), 0);
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
        // Both changes are expected although Executar raised: going back to idle must not depend
        // on the call ending normally, or the component would stay marked as busy.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeStatusServico, stCTeIdle}));
    }
}

TEST(ROZuCTeWebServices, SavedFilesAreNamedByTheClockAndTheSuffixes) {
    ComponenteServicosTeste teste(UrlBase);
    teste.Config().Geral().Salvar = true;
    teste.Config().WebServices().Salvar = true;
    Transmissor transmissor;
    transmissor.Resposta = RespostaStatus(107, "Serviço em Operação", 1, "");
    transmissor.Ligar(teste.Componente);
    // Freezing the clock makes the file names predictable: 9 March 2023 at 10:15:00 becomes the
    // prefix 20230309101500.
    DefinirRelogio([] { return EncodeDateTime(2023, 3, 9, 10, 15, 0); });
    const bool resultado = teste.Componente.WebServices().StatusServico().Executar();
    // The override is dropped before the checks, so that the frozen time does not carry over into
    // later tests.
    DefinirRelogio({});
    EXPECT_TRUE(resultado);

    const std::string pasta = teste.Pasta + "/docs/";
    // The comparison is exact in content and order. The soap names come first within each pair
    // because a hyphen sorts before a dot, as in ped-sta-soap.xml against ped-sta.xml.
    EXPECT_EQ(ArquivosAbaixo(pasta),
              (std::vector<std::string>{pasta + "20230309101500-ped-sta-soap.xml", pasta + "20230309101500-ped-sta.xml",
                                        pasta + "20230309101500-sta-soap.xml", pasta + "20230309101500-sta.xml"}));
    // The saved envelope is the reply byte for byte with an XML declaration put in front, which
    // the transmitted reply does not have.
    EXPECT_EQ(LerArquivoBytes(pasta + "20230309101500-sta-soap.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + transmissor.Resposta);
}

TEST(ROZuCTeWebServices, LookupFollowsTheEmissionFormAndAMissingKeySendsNothing) {
    struct {
        const char* caso;
        TpcnTipoEmissao forma;
        // Entries have the form section/key and are left out of the services file written for the
        // case.
        std::set<std::string> omitidas;
        std::string url;       // where the request went; empty: nothing sent
        std::string mensagem;  // what the call raised
    } casos[] = {
        {"normal: the state's section",
         teNormal,
         {},
         UrlServicoCTeTeste(UrlBase, "CTe_SP_H", "CTeStatusServico"),
         "(sem exceção)"},
        {"SVC-SP: its own section",
         teSVCSP,
         {},
         UrlServicoCTeTeste(UrlBase, "CTe_SVC-SP_H", "CTeStatusServico"),
         "(sem exceção)"},
        {"key missing",
         teNormal,
         {"CTe_SP_H/CTeStatusServico"},
         "",
         "URL para o serviço \"CTeStatusServico\" não encontrada na sessão \"CTe_SP_H\" no arquivo "
         "\"ROZuCTeServicos\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(UrlBase, {c.omitidas, {}});
        teste.Config().Geral().FormaEmissao = c.forma;
        Transmissor transmissor;
        transmissor.Resposta = RespostaStatus(107, "Serviço em Operação", 1, "");
        transmissor.Ligar(teste.Componente);
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.WebServices().StatusServico().Executar(); }),
                  c.mensagem);
        // An empty url expects no transmission at all, which proves that the missing key is found
        // before anything is sent.
        EXPECT_EQ(transmissor.Urls, c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url});
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

TEST(ROZuCTeWebServices, LookupByDocumentTakesTheFirstDocumentThenTheKeyThenTheSettings) {
    ComponenteServicosTeste teste(UrlBase);
    TServicoDocumentoTeste servico(teste.Componente);
    struct {
        const char* caso;
        int documentoUF;  // 0: no document
        // The state is read from the first two digits, 43, and the model from digits 21 and 22,
        // here 67, which gives moCTeOS.
        std::string chave;
        TModeloCTe modelo;
        int cUF;
    } casos[] = {
        {"document of MG", 31, "", moCTe, 31},
        {"key of a CT-e OS of RS", 0, "43240312345678000195670010000001231123456786", moCTeOS, 43},
        {"nothing: the settings", 0, "", moCTe, 35},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // One component serves all the rows, so the document of the first row has to go, or its
        // state 31 would also answer for the key and for the settings.
        teste.Componente.Conhecimentos().Clear();
        if (c.documentoUF) teste.NovoDocumento().CTe.ide.cUF = c.documentoUF;
        const TLocalServicoCTe local = servico.LocalDoDocumento(&teste.Componente.Conhecimentos(), c.chave);
        EXPECT_EQ(local.Modelo, c.modelo);
        EXPECT_EQ(local.cUF, c.cUF);
        EXPECT_EQ(local.Ambiente, taHomologacao);
        EXPECT_EQ(local.Versao, 3.0);
    }
}

TEST(ROZuCTeWebServices, DocumentOfAnotherStateGoesToItsSectionAndAnotherEnvironmentIsRefused) {
    struct {
        const char* caso;
        TpcnTipoAmbiente documento;
        std::string url, mensagem;
    } casos[] = {
        {"same environment", taHomologacao, UrlServicoCTeTeste(UrlBase, "CTe_MG_H", "CTeRecepcao"), "(sem exceção)"},
        {"document in production", taProducao, "",
         "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(UrlBase);
        Conhecimento& documento = teste.NovoDocumento();
        // State 31 differs from the configured 35, so the expected MG section shows that the
        // document decides the address, not the settings.
        documento.CTe.ide.cUF = 31;
        documento.CTe.ide.tpAmb = c.documento;
        Transmissor transmissor;
        transmissor.Resposta = Envelope("<cteRecepcaoLoteResult><xMotivo>ok</xMotivo></cteRecepcaoLoteResult>");
        transmissor.Ligar(teste.Componente);
        TServicoDocumentoTeste servico(teste.Componente);
        EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { servico.Executar(); }), c.mensagem);
        EXPECT_EQ(transmissor.Urls, c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url});
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

TEST(ROZuCTeWebServices, ReplyElementIsReadPrefixedEscapedOrInAnotherCase) {
    // "ç" and "ã" as references with leading zeros, as XML allows.
    const std::string referencias = "A&#x00000000E7;&#" + std::string(50, '0') + "227;o";
    struct {
        const char* caso;
        std::string corpo;
    } casos[] = {
        {"plain", "<cteRecepcaoLoteResult><retEnviCte><xMotivo>Ação</xMotivo></retEnviCte></cteRecepcaoLoteResult>"},
        {"prefixed",
         "<ns2:cteRecepcaoLoteResult xmlns:ns2=\"http://www.portalfiscal.inf.br/cte/wsdl/CteRecepcao\"><retEnviCte>"
         "<xMotivo>Ação</xMotivo></retEnviCte></ns2:cteRecepcaoLoteResult>"},
        {"escaped",
         "<cteRecepcaoLoteResult>&lt;retEnviCte&gt;&lt;xMotivo&gt;Ação&lt;/xMotivo&gt;&lt;/retEnviCte&gt;"
         "</cteRecepcaoLoteResult>"},
        {"other letter case",
         "<CTERecepcaoLoteResult><retEnviCte><xMotivo>Ação</xMotivo></retEnviCte></CTERecepcaoLoteResult>"},
        {"escaped, with long references", "<cteRecepcaoLoteResult>&lt;retEnviCte&gt;&lt;xMotivo&gt;" + referencias +
                                              "&lt;/xMotivo&gt;&lt;/retEnviCte&gt;</cteRecepcaoLoteResult>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(UrlBase);
        // Must match the configured environment, otherwise DefinirURL raises and no reply is read.
        teste.NovoDocumento().CTe.ide.tpAmb = taHomologacao;
        Transmissor transmissor;
        transmissor.Resposta = Envelope(c.corpo);
        transmissor.Ligar(teste.Componente);
        TServicoDocumentoTeste servico(teste.Componente);
        EXPECT_TRUE(servico.Executar());
        EXPECT_EQ(servico.xMotivo, "Ação");
        // All the forms must end in the same text: the result element, its prefix and its escaping
        // are gone, and only the inner document is left.
        EXPECT_EQ(servico.RetWS, "<retEnviCte><xMotivo>Ação</xMotivo></retEnviCte>");
    }
}

// A save writes the processed XML twice, over the file the document was loaded from and under its
// default name. It is skipped only when SalvarApenasCTeProcessados is on and the document is not
// processed: cStat 0 is saved with the setting off and left alone with it on, while 100 is saved
// either way.
TEST(ROZuCTeWebServices, ProcessedDocumentIsWrittenOverItsFileAndUnderItsKey) {
    struct {
        const char* caso;
        bool apenasProcessados;
        int cStat;
        bool gravado;
    } casos[] = {
        {"processed", false, 100, true},
        {"not processed, every document saved", false, 0, true},
        {"not processed, only processed ones saved", true, 0, false},
        {"processed, only processed ones saved", true, 100, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(UrlBase);
        teste.Config().Arquivos().SalvarApenasCTeProcessados = c.apenasProcessados;
        const std::string original = teste.NovoDocumento().GerarXML();
        const std::string arquivo = teste.Pasta + "/x.xml";
        GravarArquivoAtomico(arquivo, original);
        TConhecimentos& documentos = teste.Componente.Conhecimentos();
        // Removes the document that was built only for its XML, so that index 0 below is the one
        // loaded from disk, whose NomeArq is the loaded path.
        documentos.Clear();
        ASSERT_TRUE(documentos.LoadFromFile(arquivo));
        Conhecimento& documento = documentos[0];
        // Set after loading and independently of the XML, since this field is what separates a
        // processed document from an unprocessed one in this table.
        documento.CTe.procCTe.cStat = c.cStat;
        const std::string processado =
            "<cteProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">" +
            ElementoComNamespace(original, "CTe") +
            "<protCTe versao=\"3.00\"><infProt><xMotivo>Autorizado o uso do CT-e - Ação</xMotivo></infProt>"
            "</protCTe></cteProc>";
        documento.SetXMLOriginal(processado);
        // Taken just before the save, so that the unsaved case can prove that no file was added
        // anywhere under the test folder.
        const std::vector<std::string> antes = ArquivosAbaixo(teste.Pasta);
        const std::string padrao = documento.CalcularNomeArquivoCompleto();
        EXPECT_EQ(std::filesystem::path(padrao).filename().string(), documento.NumID() + "-cte.xml");

        TServicoDocumentoTeste servico(teste.Componente);
        servico.SalvarCTeProcessado(documento);

        if (c.gravado) {
            EXPECT_EQ(LerArquivoBytes(arquivo), documento.XMLOriginal());
            EXPECT_EQ(LerArquivoBytes(padrao), documento.XMLOriginal());
            // After a save the document points to the default path and no longer to the file it
            // was loaded from.
            EXPECT_EQ(documento.NomeArq, padrao);
        } else {
            EXPECT_EQ(ArquivosAbaixo(teste.Pasta), antes);
            EXPECT_EQ(LerArquivoBytes(arquivo), original);
            EXPECT_EQ(documento.NomeArq, arquivo);
        }
    }
}

}  // namespace rozu_cte_web_services_test
