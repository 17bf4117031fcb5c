// The protocol query of a CT-e against the fake authority over real HTTPS: the protocol applied to the loaded
// document, a cancelled CT-e with its events, and the replies that change less.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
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
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_cte_web_services_consulta_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

// Plain joining of text, so the package constant has to bring its own closing separator.
std::string Esquema(const std::string& Arquivo) { return PacoteEsquemasCTe + Arquivo; }

// Looks for the exact opening tag, with versao before xmlns; the same attributes in the other
// order would count as not processed.
bool EhProcessado(const std::string& XML) {
    return XML.find("<cteProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">") != std::string::npos;
}

// Swaps upper and lower case and leaves digits and signs alone: aB+9= becomes Ab+9=. Applied to a
// digest, it gives a text that differs in letter case and nothing else.
std::string TrocarCaixa(std::string Texto) {
    for (char& c : Texto) c = std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c);
    return Texto;
}

// A component whose event files go into "Evento/<kind>" below its save folder.
void SepararEventos(ComponenteServicosTeste& Teste) { Teste.Config().Arquivos().AdicionarLiteral = true; }

// The place where cancellations land once SepararEventos has been called; without that setting the
// tests could not expect this folder.
std::string PastaCancelamentos(const ComponenteServicosTeste& Teste) {
    return Teste.Pasta + "/docs/Evento/Cancelamento";
}

}  // namespace

// The key belongs to state 31 while the component is configured for 35, so each place that shows
// the state tells which of the two was used: the address, the header and the reply must all follow
// the key. After that the protocol is traced into the model, the document's XML, its file and the
// log.
TEST(ROZuCTeConsultaHttps, TheLoadedDocumentTakesItsProtocolFromTheServiceOfItsKeysState) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    Conhecimento& documento = DocumentoAutorizadoSemProtocolo(teste, 21, 31);
    const std::string chave = documento.NumID();
    // Guards the premise of the test: if both states were the same, the checks below would pass
    // without proving anything.
    ASSERT_EQ(chave.substr(0, 2), "31");
    ASSERT_EQ(teste.Config().WebServices().UFCodigo(), 35);
    teste.Config().Geral().Salvar = true;
    // Preparing the document has its own traffic and status changes, so the list is cleared and
    // the requests counted here; what follows belongs to the query.
    teste.Mudancas.clear();
    const size_t antes = autoridade.Requisicoes().size();

    ASSERT_TRUE(teste.Componente.Consultar());

    // The comparison also proves that there was exactly one request, so the last one taken below
    // is the query's.
    ASSERT_EQ(AcoesDesde(autoridade, antes), std::vector<std::string>{"cteConsultaCT"});
    const TFakeAuthority::Requisicao pedido = autoridade.Requisicoes().back();
    EXPECT_EQ(pedido.Caminho, "/CTe_MG_H/CTeConsultaProtocolo");
    EXPECT_NE(pedido.CorpoBytes.find("<cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteConsulta\">"
                                     "<cUF>31</cUF><versaoDados>3.00</versaoDados></cteCabecMsg>"),
              std::string::npos)
        << pedido.CorpoBytes;
    const std::string dados = DadosDoPedido(pedido);
    EXPECT_EQ(ErrosDeEsquema(dados, Esquema("consSitCTe_v3.00.xsd")), "");
    // The request's data must carry the key of the loaded document, since Consultar was called
    // without one.
    EXPECT_EQ(LerConteudoTag(dados, "chCTe"), chave);
    EXPECT_EQ(LerConteudoTag(dados, "tpAmb"), "2");

    TCTeConsulta& consulta = teste.Componente.WebServices().Consulta();
    EXPECT_EQ(ErrosDeEsquema(consulta.RetWS, Esquema("retConsSitCTe_v3.00.xsd")), "");
    EXPECT_EQ(consulta.cStat(), 100);
    EXPECT_EQ(consulta.cUF(), 31);
    EXPECT_EQ(consulta.Msg, "Autorizado o uso do CT-e");
    ASSERT_EQ(consulta.Protocolo().size(), 15u);
    EXPECT_EQ(consulta.protCTe().nProt, consulta.Protocolo());
    // With no event in the reply, neither the combined text nor the event list is filled.
    EXPECT_EQ(consulta.RetCTeDFe(), "");
    EXPECT_TRUE(consulta.procEventoCTe().Empty());

    EXPECT_TRUE(documento.Confirmado());
    EXPECT_EQ(documento.CTe.procCTe.nProt, consulta.Protocolo());
    // The protocol's digest has to match the signature's, which ties the protocol to this very
    // document.
    EXPECT_EQ(documento.CTe.procCTe.digVal, documento.CTe.signature.DigestValue);
    EXPECT_TRUE(EhProcessado(documento.XMLOriginal()));
    EXPECT_EQ(ErrosDeEsquema(documento.XMLOriginal(), Esquema("procCTe_v3.00.xsd")), "");
    EXPECT_TRUE(Xmlsec1Aceita(documento.XMLOriginal(), teste.Pasta));
    // The file may start with an XML declaration that the text in memory lacks, so both sides are
    // stripped before they are compared.
    EXPECT_EQ(RetirarDeclaracaoXML(LerArquivoBytes(documento.CalcularNomeArquivoCompleto())),
              RetirarDeclaracaoXML(documento.XMLOriginal()));
    // Comparing the complete set also fails on an extra file. Request and reply are named after
    // the key, and the document goes to a folder of its own.
    EXPECT_EQ(NomesNaPasta(teste.Pasta + "/docs"), (std::set<std::string>{chave + "-ped-sit.xml", chave + "-sit.xml"}));
    EXPECT_EQ(NomesNaPasta(teste.Pasta + "/cte"), std::set<std::string>{chave + "-cte.xml"});

    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeConsulta, stCTeIdle}));
    // The log shows the state as MG, the key's state, and not the configured SP.
    const std::string log = "Versão Layout: 3.00 \r\nIdentificador: " + chave +
                            " \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-1.0 \r\nStatus Código: 100 \r\n"
                            "Status Descrição: Autorizado o uso do CT-e \r\nUF: MG \r\nChave Acesso: " +
                            chave + " \r\nRecebimento: 09/03/2023 14:05:00 \r\nProtocolo: " + consulta.Protocolo() +
                            " \r\nDigest Value: " + documento.CTe.signature.DigestValue + " \r\n";
    EXPECT_NE(std::find(teste.Log.begin(), teste.Log.end(), log), teste.Log.end()) << log;
}

// A query by key empties the list first; an answer of any status is an answer, a handled failure is not.
TEST(ROZuCTeConsultaHttps, AQueryByKeyEmptiesTheListAndGivesTrueOnceAnswered) {
    const struct {
        const char* caso;
        bool autorizada;
        json regras;
        bool tratar;
        bool resultado;
        // 0 in the last row means that no answer was read, while 217 is a rejection that did
        // arrive.
        int cStat;
        std::string msg;
    } casos[] = {
        {"a key the authority authorized", true, json::array(), false, true, 100, "Autorizado o uso do CT-e"},
        {"a key it does not know", false, json::array(), false, true, 217,
         "Rejeição: CT-e não consta na base de dados da SEFAZ"},
        {"a failure the log hook handled", true, json::array({{{"status", 500}, {"body", "falha"}}}), true, false, 0,
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        // An authorized key comes from a document sent just before; the other is a valid key that
        // the authority has not seen, so it passes the check digit and gets 217.
        const std::string chave = c.autorizada ? DocumentoAutorizado(teste, 22).NumID() : ChaveCTe(35);
        // Loads another document, so that the empty list below is the work of the query and not
        // its starting state.
        teste.NovoDocumentoDoAmbiente(23);
        autoridade.DefinirRegras(c.regras);
        // With the hook handling errors, the failed request makes Consultar return false instead
        // of raising an exception.
        teste.TratarErros = c.tratar;

        EXPECT_EQ(teste.Componente.Consultar(chave), c.resultado);
        EXPECT_TRUE(teste.Componente.Conhecimentos().Empty());
        const TCTeConsulta& consulta = teste.Componente.WebServices().Consulta();
        // The key stays in the service after a failure too, so a caller can still tell what was
        // asked.
        EXPECT_EQ(consulta.CTeChave(), chave);
        EXPECT_EQ(consulta.cStat(), c.cStat);
        EXPECT_EQ(consulta.Msg, c.msg);
        // Respondida follows the result: true for a rejection, false when no usable answer came.
        EXPECT_EQ(consulta.Respondida(), c.resultado);
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// The check comes first, so a refused key changes nothing: the service keeps its earlier key, the
// list keeps its document and the authority sees no request.
TEST(ROZuCTeConsultaHttps, AKeyWithAWrongCheckDigitIsRefusedBeforeAnythingIsSent) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    TCTeConsulta& consulta = teste.Componente.WebServices().Consulta();
    // A valid key of another state is stored beforehand, so an overwritten value would show.
    consulta.SetCTeChave(ChaveCTe(35));
    teste.NovoDocumentoDoAmbiente(24);
    std::string errada = ChaveCTe(31);
    // Changes the last digit, the check digit, to the next one, with 9 turning to 0. The key keeps
    // its 44 digits but no longer adds up.
    errada.back() = errada.back() == '9' ? '0' : static_cast<char>(errada.back() + 1);

    // Three refusals: the wrong digit alone, the same behind the CTe prefix, and a key cut to 43
    // digits. The message repeats the value as it was given, prefix included.
    for (const std::string& valor : {errada, "CTe" + errada, errada.substr(0, 43)}) {
        SCOPED_TRACE(valor);
        EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { teste.Componente.Consultar(valor); }),
                  "Chave \"" + valor + "\" inválida.");
        EXPECT_EQ(consulta.CTeChave(), ChaveCTe(35));
        EXPECT_EQ(teste.Componente.Conhecimentos().Count(), 1);
    }
    EXPECT_TRUE(autoridade.Requisicoes().empty());
}

// A CT-e cancelled by event: the reply 101 carries the authorization protocol and the registered cancellation.
TEST(ROZuCTeConsultaHttps, ACancelledCTeCarriesTheCancellationAndItsEventFile) {
    // Runs the same cancellation twice: once with the document still loaded, which must take over
    // the result, and once by key, where the list is emptied and there is no document to update.
    for (bool comDocumento : {true, false}) {
        SCOPED_TRACE(comDocumento ? "the loaded document" : "its key alone");
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        SepararEventos(teste);
        Conhecimento& documento = DocumentoAutorizado(teste, 31);
        const std::string chave = documento.NumID();
        // Kept before cancelling, because the document's protocol number is later that of the
        // cancellation and the original could not be compared any more.
        const std::string autorizacao = documento.CTe.procCTe.nProt;
        ASSERT_TRUE(teste.Componente.Cancelamento("Erro de digitação Ação", 9));
        // A copy of the registration as the authority gave it, to compare with what the query
        // reads back.
        const TRetInfEvento registro = teste.Componente.EventoCTe().Evento[0].RetInfEvento;
        // The file is named by the digits of the event's Id. With ID110111, the 44-digit key and
        // 01 that makes 52 digits, and the letters ID fall away.
        const std::string arquivoEvento = PastaCancelamentos(teste) + "/" +
                                          SomenteDigitos(teste.Componente.EventoCTe().Evento[0].InfEvento.Id) +
                                          "-procEventoCTe.xml";
        // Only the query writes it from here on.
        std::filesystem::remove_all(teste.Pasta + "/docs/Evento");

        // An empty key means the loaded document, while a given key empties the list first.
        ASSERT_TRUE(comDocumento ? teste.Componente.Consultar("", true) : teste.Componente.Consultar(chave, true));

        const TCTeConsulta& consulta = teste.Componente.WebServices().Consulta();
        EXPECT_EQ(consulta.cStat(), 101);
        // Two levels meet here: the protocol inside the reply still says 100 with the
        // authorization's number, while the service's own number, date and message come from the
        // cancellation.
        EXPECT_EQ(consulta.protCTe().cStat, 100);
        EXPECT_EQ(consulta.protCTe().nProt, autorizacao);
        EXPECT_EQ(consulta.Protocolo(), registro.nProt);
        EXPECT_DOUBLE_EQ(consulta.DhRecbto(), registro.dhRegEvento);
        EXPECT_EQ(consulta.Msg, "Evento registrado e vinculado a CT-e");

        // Stops unless there is exactly one event, as its entry is read below.
        ASSERT_EQ(consulta.procEventoCTe().Count(), 1);
        ASSERT_TRUE(std::filesystem::is_regular_file(arquivoEvento)) << arquivoEvento;
        const std::string evento = RetirarDeclaracaoXML(LerArquivoBytes(arquivoEvento));
        // The file and the model must hold the same text, apart from the declaration at the top of
        // the file.
        EXPECT_EQ(evento, consulta.procEventoCTe()[0].RetEventoCTe.XML);
        EXPECT_EQ(evento.rfind("<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">", 0), 0u)
            << evento;
        EXPECT_EQ(ErrosDeEsquema(evento, Esquema("procEventoCTe_v3.00.xsd")), "");
        // The signature is checked on the event's own element, so the query must have kept the
        // signed part unchanged.
        EXPECT_TRUE(Xmlsec1Aceita(evento, teste.Pasta, InfEventoXmlsec1));
        EXPECT_EQ(LerConteudoTag(evento, "xJust"), "Erro de digitação Ação");
        // The file reads back as an event; so does the nested form that older files have.
        for (const std::string& texto :
             {evento, "<procEventoCTe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">" + evento +
                          "</procEventoCTe>"}) {
            TEventoCTe lido;
            ASSERT_TRUE(lido.LerXMLFromString(texto));
            // The Id is the kind of event, the key and a two-digit sequence: 110111, the key, 01.
            EXPECT_EQ(lido.Evento[0].InfEvento.Id, "ID110111" + chave + "01");
            EXPECT_EQ(lido.Evento[0].RetInfEvento.nProt, registro.nProt);
        }

        if (comDocumento) {
            // The combined file lies beside the document's own file, in whatever folder that is,
            // and carries the key in its name.
            const std::string dfe =
                std::filesystem::path(documento.CalcularNomeArquivoCompleto()).parent_path().string() + "/" + chave +
                "-CTeDFe.xml";
            // The document ends up mixed on purpose of the test's expectation: status 100 from the
            // authorization, but number and date from the cancellation.
            EXPECT_EQ(documento.CTe.procCTe.cStat, 100);
            EXPECT_EQ(documento.CTe.procCTe.nProt, registro.nProt);
            EXPECT_DOUBLE_EQ(documento.CTe.procCTe.dhRecbto, registro.dhRegEvento);
            EXPECT_TRUE(EhProcessado(documento.XMLOriginal()));
            EXPECT_EQ(ErrosDeEsquema(documento.XMLOriginal(), Esquema("procCTe_v3.00.xsd")), "");
            ASSERT_TRUE(std::filesystem::is_regular_file(dfe));
            EXPECT_EQ(RetirarDeclaracaoXML(LerArquivoBytes(dfe)), consulta.RetCTeDFe());
            // The combined text opens with the processed document and then holds the event inside
            // an outer procEventoCTe, so that element name appears twice in a row.
            EXPECT_EQ(consulta.RetCTeDFe().rfind("<CTeDFe><procCTe versao=\"3.00\"><CTe xmlns=", 0), 0u);
            EXPECT_NE(consulta.RetCTeDFe().find("</procCTe><procEventoCTe versao=\"3.00\"><procEventoCTe versao="),
                      std::string::npos);
        } else {
            // Without a loaded document there is nothing to join the event to, so no combined file
            // may appear anywhere below the test's folder.
            EXPECT_TRUE(teste.Componente.Conhecimentos().Empty());
            for (const std::string& arquivo : ArquivosAbaixo(teste.Pasta))
                EXPECT_EQ(arquivo.find("-CTeDFe.xml"), std::string::npos) << arquivo;
        }
    }
}

// The replies that apply less, or refuse: a protocol that is itself cancelled, and the digest check.
TEST(ROZuCTeConsultaHttps, WhatTheReplysProtocolLetsTheDocumentTake) {
    // Each row alters the reply and states how much of it the document takes: the status alone,
    // the full protocol, or nothing when the digest differs.
    const struct {
        const char* caso;
        std::function<json(const Conhecimento&)> campos;
        int cStatDocumento;
        bool processado;
        std::string falha;  // "" when the query succeeds; "<key>" stands for the document's key
    } casos[] = {
        {"a protocol of its own cancelled",
         [](const Conhecimento&) {
             // The outer status and the protocol's own are both 101. It is the inner one that sets
             // this apart from a cancellation by event, where the protocol stays at 100.
             return json{{"cStat", 101}, {"protocolo", {{"cStat", 101}}}};
         },
         101, false, ""},
        {"the same from the authority of state 51",
         [](const Conhecimento&) {
             // The same reply with state 51 does give the document its protocol and the processed
             // form.
             return json{{"cStat", 101}, {"cUF", 51}, {"protocolo", {{"cStat", 101}}}};
         },
         101, true, ""},
        {"a digest in other letter case",
         [](const Conhecimento& d) {
             // The digest is taken from the signed document at run time, as it is different for
             // each one.
             return json{{"protocolo", {{"digVal", TrocarCaixa(d.CTe.signature.DigestValue)}}}};
         },
         100, true, ""},
        {"another digest",
         [](const Conhecimento&) {
             // A mismatch raises an error before the document is touched: its status stays 0 and
             // it has no protocol number.
             return json{{"protocolo", {{"digVal", "AAAAAAAAAAAAAAAAAAAAAAAAAAA="}}}};
         },
         0, false, "DigestValue do documento <key> não confere."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        Conhecimento& documento = DocumentoAutorizadoSemProtocolo(teste, 32);
        const std::string chave = documento.NumID();
        // The rule is set after the document exists, since a row may need its digest, and it
        // applies to the query's action alone.
        autoridade.DefinirRegras(json::array({RegraDaAcao("cteConsultaCT", c.campos(documento))}));

        if (c.falha.empty()) {
            EXPECT_TRUE(teste.Componente.Consultar());
        } else {
            std::string falha = c.falha;
            // The marker is five characters long; the real key takes its place because it is not
            // known when the table is written.
            falha.replace(falha.find("<key>"), 5, chave);
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Consultar(); }), falha);
        }
        EXPECT_EQ(documento.CTe.procCTe.cStat, c.cStatDocumento);
        EXPECT_EQ(EhProcessado(documento.XMLOriginal()), c.processado);
        const TCTeConsulta& consulta = teste.Componente.WebServices().Consulta();
        if (c.processado) {
            EXPECT_EQ(documento.CTe.procCTe.digVal, consulta.protCTe().digVal);
        }
        // A document that was not processed has no protocol number, even in the first row, where
        // its status did change to 101.
        EXPECT_EQ(documento.CTe.procCTe.nProt, c.processado ? consulta.Protocolo() : "");
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// An event whose identifier is no run of digits is named after the present time, inside the event folder.
TEST(ROZuCTeConsultaHttps, AForeignEventIdentifierNamesNoFile) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    SepararEventos(teste);
    const std::string chave = DocumentoAutorizado(teste, 33).NumID();
    ASSERT_TRUE(teste.Componente.Cancelamento("Erro de digitação Ação", 10));
    // Removes the file written by the cancellation itself, so that the one found later comes from
    // the query.
    std::filesystem::remove_all(teste.Pasta + "/docs/Evento");
    // The Id holds path signs and no digits, so used as it stands it would point outside the event
    // folder.
    autoridade.DefinirRegras(json::array({RegraDaAcao("cteConsultaCT", {{"idEvento", "ID../../x"}})}));

    ASSERT_TRUE(teste.Componente.Consultar(chave, true));

    const std::vector<std::string> eventos = ArquivosAbaixo(teste.Pasta + "/docs/Evento");
    ASSERT_EQ(eventos.size(), 1u);
    // The file must lie directly in the cancellation folder, which rules out a path built from the
    // Id.
    EXPECT_EQ(std::filesystem::path(eventos[0]).parent_path(), std::filesystem::path(PastaCancelamentos(teste)));
    // Fourteen digits are a date and time, the name used in place of the missing number.
    EXPECT_TRUE(std::regex_match(std::filesystem::path(eventos[0]).filename().string(),
                                 std::regex("[0-9]{14}-procEventoCTe\\.xml")))
        << eventos[0];
    // Just the file's name avoids the Id; the event's content keeps it as received.
    EXPECT_NE(LerArquivoBytes(eventos[0]).find("Id=\"ID../../x\""), std::string::npos);
    // Searches the whole test folder, so a file that had landed above the event folder would be
    // found too.
    for (const std::string& arquivo : ArquivosAbaixo(teste.Pasta))
        EXPECT_EQ(std::filesystem::path(arquivo).filename().string().find("x-procEventoCTe"), std::string::npos);
}

}  // namespace rozu_cte_web_services_consulta_test
