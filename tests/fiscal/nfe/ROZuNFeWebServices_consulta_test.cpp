// The protocol query of an NF-e against the fake authority over real HTTPS: the protocol applied to the loaded
// NF-e, a cancelled NF-e with its events, the events written to files, and the refusals before anything is sent.

#include "fiscal/nfe/ROZuNFeWebServices_consulta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "EventosNFeFixture.h"
#include "NFeFixture.h"
#include "TestMensagem.h"
#include "Xmlsec1.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_nfe_web_services_consulta_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasNFe) + Arquivo; }
constexpr const char* EsquemaEventoProcessado = "Evento_Generico_PL_v1.01/procEventoNFe_v1.00.xsd";

// Upper case becomes lower and the reverse, while digits and signs stay: "aB3=" gives "Ab3=". The
// cast is needed because islower is undefined for negative char values, which bytes above 127 can
// have.
std::string TrocarCaixa(std::string Texto) {
    for (char& c : Texto) c = std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c);
    return Texto;
}

// The files below the component's folder whose names end with Sufixo.
std::vector<std::string> ArquivosTerminadosEm(const ComponenteServicosTeste& Teste, const std::string& Sufixo) {
    // The length is compared first because the subtraction below is unsigned and would wrap round
    // for a name shorter than the suffix.
    std::vector<std::string> achados;
    for (const std::string& arquivo : ArquivosAbaixo(Teste.Pasta))
        if (arquivo.size() >= Sufixo.size() &&
            arquivo.compare(arquivo.size() - Sufixo.size(), Sufixo.size(), Sufixo) == 0)
            achados.push_back(arquivo);
    return achados;
}

// An authorized NF-e of São Paulo, then cancelled through the component; the list holds it with its protocol.
struct NotaCancelada : ServicosHttps {
    std::string Chave;
    std::string ProtocoloAutorizacao;

    NotaCancelada() {
        Teste.Config().Arquivos().AdicionarLiteral = true;
        NotaFiscal& nota = NotaAutorizadaSemProtocolo(31);
        Chave = nota.NumID();
        // This is EXPECT_TRUE because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(Teste.Componente.Cancelamento("Erro de digitação na nota", 3));
        // The protocol is read after the cancellation because the note comes from
        // NotaAutorizadaSemProtocolo without one; by this point the component has given it the
        // authorization's number.
        ProtocoloAutorizacao = nota.NFe.procNFe.nProt;
    }

    // The tests read this both before and after a query, so Consultar must leave the component's
    // event list with the cancellation still at index 0.
    const TInfEventoCollectionItem& Cancelamento() { return Teste.Componente.EventoNFe().Evento[0]; }
};

}  // namespace

// A note of state 31 is queried by a component configured for state 35. The request must go to the
// address of the key's state, and the reply's protocol must end up in the note, in its XML, in the
// files and in the log.
TEST(ROZuNFeConsultaHttps, TheLoadedNFeTakesItsProtocolFromTheServiceOfItsKeysState) {
    ServicosHttps https;
    ComponenteServicosTeste& teste = https.Teste;
    NotaFiscal& nota = https.NotaAutorizadaSemProtocolo(21, 31);
    const std::string chave = nota.NumID();
    // These two conditions give the test its meaning: with equal states, the path checked below
    // could not tell the key's state from the configured one.
    ASSERT_EQ(chave.substr(0, 2), "31");
    ASSERT_EQ(teste.Config().WebServices().UFCodigo(), 35);
    // Authorizing the note already sent requests, so the position is kept and only the later
    // actions are compared.
    const size_t antes = https.Autoridade.Requisicoes().size();
    // The authorization changed the status as well; clearing the list leaves just the query's
    // changes for the check near the end.
    teste.Mudancas.clear();

    ASSERT_TRUE(teste.Componente.Consultar());

    ASSERT_EQ(https.AcoesDesde(antes), std::vector<std::string>{"nfeConsultaNF"});
    const TFakeAuthority::Requisicao pedido = https.Autoridade.Requisicoes().back();
    EXPECT_EQ(pedido.Caminho, "/NFe_MG_H/NfeConsultaProtocolo");
    EXPECT_EQ(https.UltimaAcao(), std::string("http://www.portalfiscal.inf.br/nfe/wsdl") + AcaoConsulta);
    EXPECT_EQ(pedido.CorpoBytes.find("Header"), std::string::npos) << pedido.CorpoBytes;
    const std::string dados = DadosDoPedido(pedido);
    EXPECT_EQ(ErrosDeEsquema(dados, Esquema("consSitNFe_v4.00.xsd")), "");
    EXPECT_EQ(LerConteudoTag(dados, "chNFe"), chave);
    EXPECT_EQ(LerConteudoTag(dados, "tpAmb"), "2");

    const TNFeConsulta& consulta = teste.Componente.WebServices().Consulta();
    EXPECT_EQ(ErrosDeEsquema(consulta.RetWS, Esquema("retConsSitNFe_v4.00.xsd")), "");
    EXPECT_EQ(consulta.cStat(), 100);
    // The state code comes from the reply, 31, and not from the configuration.
    EXPECT_EQ(consulta.cUF(), 31);
    EXPECT_EQ(consulta.Protocolo(), nota.NFe.procNFe.nProt);
    EXPECT_EQ(consulta.Protocolo().size(), 15u);
    // An authorized note without events produces no combined NFeDFe document; the cancelled note
    // in the next test does.
    EXPECT_TRUE(consulta.RetNFeDFe().empty());
    EXPECT_TRUE(nota.Confirmada());
    // Applying the protocol wraps the note's XML in nfeProc, so XMLOriginal is now the document to
    // be distributed and no longer the bare NFe.
    EXPECT_NE(nota.XMLOriginal().find("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"),
              std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(nota.XMLOriginal(), Esquema("procNFe_v4.00.xsd")), "");
    // The signature must still verify after the wrapping, so the signed part of the XML has to go
    // into nfeProc unchanged.
    EXPECT_TRUE(Xmlsec1AceitaNFe(nota.XMLOriginal(), teste.Pasta));
    const std::set<std::string> docs = NomesNaPasta(teste.Pasta + "/docs");
    for (const std::string& nome : {chave + "-ped-sit.xml", chave + "-sit.xml"})
        EXPECT_EQ(docs.count(nome), 1u) << nome;
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stNFeConsulta, stIdle}));
    // The log entry is compared as one exact text, including the space before each line end. UF
    // reads MG here because it follows the reply's state.
    const std::string registro = "Versão Layout: 4.00 \r\nIdentificador: " + chave +
                                 " \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-NFe-1.0 \r\nStatus Código: 100 \r\n"
                                 "Status Descrição: Autorizado o uso da NF-e \r\nUF: MG \r\nChave Acesso: " +
                                 chave +
                                 " \r\nRecebimento: 09/03/2024 14:05:00 \r\nProtocolo: " + consulta.Protocolo() +
                                 " \r\nDigest Value: " + nota.NFe.signature.DigestValue + " \r\n";
    EXPECT_NE(std::find(teste.Log.begin(), teste.Log.end(), registro), teste.Log.end()) << registro;
}

// The query always reports the cancellation: status 101 with the event's protocol and time.
// AtualizarXMLCancelado decides what the note itself keeps, which is the authorization's number
// and status 100 when off, or the cancellation's number and 101 when on.
TEST(ROZuNFeConsultaHttps, ACancelledNFeKeepsOrTakesTheCancellationAsItsProtocol) {
    for (const bool atualizar : {false, true}) {
        SCOPED_TRACE(atualizar ? "AtualizarXMLCancelado on" : "off");
        NotaCancelada cancelada;
        ComponenteServicosTeste& teste = cancelada.Teste;
        teste.Config().Geral().AtualizarXMLCancelado = atualizar;
        // The number is copied before the query, so the comparisons below do not depend on what
        // the query does to the event.
        const std::string protocoloCancelamento = cancelada.Cancelamento().RetInfEvento.nProt;
        ASSERT_EQ(protocoloCancelamento.size(), 15u);
        NotaFiscal& nota = teste.Componente.NotasFiscais().Items(0);

        ASSERT_TRUE(teste.Componente.Consultar());

        const TNFeConsulta& consulta = teste.Componente.WebServices().Consulta();
        EXPECT_EQ(ErrosDeEsquema(consulta.RetWS, Esquema("retConsSitNFe_v4.00.xsd")), "");
        EXPECT_EQ(consulta.cStat(), 101);
        EXPECT_EQ(consulta.Protocolo(), protocoloCancelamento);
        EXPECT_EQ(consulta.DhRecbto(), cancelada.Cancelamento().RetInfEvento.dhRegEvento);
        ASSERT_EQ(consulta.procEventoNFe().Count(), 1);
        // Kept off, the authorization protocol brings its own status back.
        EXPECT_EQ(nota.cStat(), atualizar ? 101 : 100);
        if (atualizar) {
            EXPECT_EQ(nota.NFe.procNFe.nProt, protocoloCancelamento);
            EXPECT_NE(nota.XMLOriginal().find("<nProt>" + protocoloCancelamento + "</nProt>"), std::string::npos);
        } else {
            EXPECT_EQ(nota.NFe.procNFe.nProt, cancelada.ProtocoloAutorizacao);
            // protNFe is read first and nProt inside it, so that a protocol number elsewhere in
            // the XML cannot satisfy the check.
            EXPECT_EQ(LerConteudoTag(LerConteudoTag(nota.XMLOriginal(), "protNFe"), "nProt"),
                      cancelada.ProtocoloAutorizacao);
            EXPECT_EQ(ErrosDeEsquema(nota.XMLOriginal(), Esquema("procNFe_v4.00.xsd")), "");
            const std::vector<std::string> dfe = ArquivosTerminadosEm(teste, cancelada.Chave + "-NFeDFe.xml");
            ASSERT_EQ(dfe.size(), 1u);
            // The file must hold the same bytes as RetNFeDFe, which joins the note and its events
            // in one document.
            EXPECT_EQ(LerArquivoBytes(dfe[0]), consulta.RetNFeDFe());
            EXPECT_NE(consulta.RetNFeDFe().find("<NFeDFe><procNFe versao=\"4.00\"><NFe xmlns"), std::string::npos);
            // The outer procEventoNFe of version 4.00 is a container; the event itself is the
            // inner element of the same name, with version 1.00.
            EXPECT_NE(consulta.RetNFeDFe().find("<procEventoNFe versao=\"4.00\"><procEventoNFe versao=\"1.00\">"),
                      std::string::npos);
        }
    }
}

// The event file is named after the event's identifier when that has the expected form. With
// "ID../../x" the name is made of 14 digits instead, and the file still lands in the same folder.
TEST(ROZuNFeConsultaHttps, AQueryByKeyWritesEachEventAsAFileOfItsOwn) {
    const struct {
        const char* Caso;
        json Regra;  // of the second query
        bool NomePelaData;
    } casos[] = {
        {"the event's identifier", json::array(), false},
        {"a foreign identifier", json::array({RegraDaAcao("nfeConsultaNF", {{"idEvento", "ID../../x"}})}), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NotaCancelada cancelada;
        ComponenteServicosTeste& teste = cancelada.Teste;
        const std::string pasta = teste.Pasta + "/docs/Evento/Cancelamento";
        // Cancelling may already have written its own file here; removing the folder leaves only
        // what the query writes.
        std::filesystem::remove_all(pasta);
        // The rule is set after the constructor has authorized and cancelled the note, so it
        // changes the reply to the second query alone.
        cancelada.Autoridade.DefinirRegras(c.Regra);

        ASSERT_TRUE(teste.Componente.Consultar(cancelada.Chave, true));

        // This query by key empties the list, although the fixture had a note loaded. A key that
        // is refused leaves the list as it was, as a later test checks.
        EXPECT_TRUE(teste.Componente.NotasFiscais().Empty());
        const std::vector<std::string> arquivos = ArquivosAbaixo(pasta);
        ASSERT_EQ(arquivos.size(), 1u);
        const std::string nome = std::filesystem::path(arquivos[0]).filename();
        if (c.NomePelaData) {
            // regex_match must match the whole name, so nothing can stand before the digits or
            // after the suffix.
            EXPECT_TRUE(std::regex_match(nome, std::regex(R"(\d{14}-procEventoNFe\.xml)"))) << nome;
        } else {
            // The name is the event's identifier without its ID prefix: type 110111 for a
            // cancellation, then the key, then the sequence number 01.
            EXPECT_EQ(nome, "110111" + cancelada.Chave + "01-procEventoNFe.xml");
            const std::string texto = LerArquivoBytes(arquivos[0]);
            EXPECT_NE(texto.find("<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"),
                      std::string::npos);
            // The search resumes one character after the first opening tag. A second one would
            // mean that the container element had been written along with the event.
            EXPECT_EQ(texto.find("<procEventoNFe", 1 + texto.find("<procEventoNFe")), std::string::npos);
            EXPECT_EQ(ErrosDeEsquema(texto, EsquemaEventoProcessado), "");
            // The signature is verified on the file's text, so the event must be taken out of the
            // reply without altering what was signed.
            EXPECT_TRUE(Xmlsec1Aceita(texto, teste.Pasta, InfEventoNFeXmlsec1));
        }
    }
}

// The protocol's digVal must equal the note's own digest apart from letter case; any other value
// raises an error and the protocol is not applied.
TEST(ROZuNFeConsultaHttps, TheDigestIsComparedWithoutLetterCase) {
    const struct {
        const char* Caso;
        bool Trocar;  // the letter case only; otherwise another digest
        bool Aceito;
    } casos[] = {{"letter case", true, true}, {"another digest", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ServicosHttps https;
        NotaFiscal& nota = https.NotaAutorizadaSemProtocolo();
        const std::string digest = nota.NFe.signature.DigestValue;
        // The rule replaces only digVal in the protocol, so the digest is the one difference from
        // a normal reply.
        https.Autoridade.DefinirRegras(json::array({RegraDaAcao(
            "nfeConsultaNF",
            {{"protocolo", {{"digVal", c.Trocar ? TrocarCaixa(digest) : "AAAAAAAAAAAAAAAAAAAAAAAAAAA="}}}})}));

        if (c.Aceito) {
            EXPECT_TRUE(https.Teste.Componente.Consultar());
            EXPECT_TRUE(nota.Confirmada());
        } else {
            EXPECT_NE(MensagemDe<VIVOvOVaRuruvizir>([&] {
                          https.Teste.Componente.Consultar();
                      }).find("DigestValue do documento " + nota.NumID() + " não confere."),
                      std::string::npos);
            // The comparison comes before the protocol is stored: after the error the note has no
            // number, not a half-applied one.
            EXPECT_EQ(nota.NFe.procNFe.nProt, "");
        }
    }
}

// Two refusals share one authority: a query with neither a note nor a key, and one with an invalid
// key. The empty request list at the end covers both.
TEST(ROZuNFeConsultaHttps, WhatIsRefusedBeforeAnythingIsSent) {
    ServicosHttps https;
    ComponenteServicosTeste& teste = https.Teste;

    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Consultar(); }),
              "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");

    // A note is loaded so that the count below can show that a refused key does not clear the
    // list.
    teste.NovaNota(5);
    std::string chave = ChaveNFeTeste;
    // The last digit of a key is its check digit. Changing just that one, 0 to 1 or anything else
    // to 0, keeps the length and the digits but makes the key invalid.
    chave.back() = chave.back() == '0' ? '1' : '0';
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { teste.Componente.Consultar(chave); }),
              "Chave \"" + chave + "\" inválida.");
    EXPECT_EQ(teste.Componente.NotasFiscais().Count(), 1);
    EXPECT_TRUE(https.Autoridade.Requisicoes().empty());
}

TEST(ROZuNFeConsulta, TheKeyIsStoredAsItsDigitsAndCheckedOnlyWhenItChanges) {
    TROZuNFe componente;
    TNFeConsulta& consulta = componente.WebServices().Consulta();
    const std::string chave = ChaveNFeTeste;
    // Dots and spaces are put in after the 4th and the 24th digit; the setter has to drop them to
    // give the plain key back.
    const std::string comPontos = chave.substr(0, 4) + ". " + chave.substr(4, 20) + " ." + chave.substr(24);

    consulta.SetNFeChave(comPontos);
    EXPECT_EQ(consulta.NFeChave(), chave);
    consulta.SetNFeChave(comPontos);  // the same text: not checked again
    EXPECT_EQ(consulta.NFeChave(), chave);
    // The check comes before the assignment: after the error the earlier key is still there.
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { consulta.SetNFeChave("123"); }), "Chave \"123\" inválida.");
    EXPECT_EQ(consulta.NFeChave(), chave);
    // Clear empties the reply but not the key, so the same object can repeat its query without the
    // key being set again.
    consulta.Clear();
    EXPECT_EQ(consulta.NFeChave(), chave);
}

TEST(ROZuNFeConsultaHttps, AnUnknownKeyIsAnsweredAndTouchesNothing) {
    ServicosHttps https;
    ComponenteServicosTeste& teste = https.Teste;

    // True means that the service answered, not that the note exists: the status here is 217. The
    // taxpayer query differs, returning false when nothing is found, so callers of this one must
    // read cStat.
    EXPECT_TRUE(teste.Componente.Consultar(ChaveNFeTeste));

    const TNFeConsulta& consulta = teste.Componente.WebServices().Consulta();
    EXPECT_EQ(consulta.cStat(), 217);
    EXPECT_EQ(consulta.Msg, "Rejeição: NF-e não consta na base de dados da SEFAZ");
    EXPECT_EQ(ErrosDeEsquema(consulta.RetWS, Esquema("retConsSitNFe_v4.00.xsd")), "");
}

}  // namespace rozu_nfe_web_services_consulta_test
