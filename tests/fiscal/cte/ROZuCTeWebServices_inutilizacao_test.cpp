// Voiding a range of CT-e numbers at the fake authority over real HTTPS: the justification rules, the signed
// request, the processed file and the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "InutCTeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_cte_web_services_inutilizacao_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

constexpr const char* PacoteCTe = "PL_CTe_300a_NT2022.001/";
// Deliberately punctuated: the component is expected to reduce it to the 14 digits 12345678000195,
// which are what the file names carry.
constexpr const char* CNPJFormatado = "12.345.678/0001-95";
// Built from the request's values at fixed widths: state 35, CNPJ 12345678000195, model 57, series
// 001, first number 000000010 and last number 000000020, 39 digits in all. The year is not part of
// it, so the same range in another year would give the same prefix.
constexpr const char* Prefixo = "351234567800019557001000000010000000020";
// Namespace, colon and element name, the form in which xmlsec1 is told which element carries the
// ID that the signature refers to. Without it the reference could not be resolved in a document
// that has no DTD.
constexpr const char* InfInutXmlsec1 = "http://www.portalfiscal.inf.br/cte:infInut";
constexpr const char* Rejeicao241 = "Rejeição: Um número da faixa já foi utilizado";
constexpr const char* Motivo682 = "Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização";
constexpr const char* JustificativaVazia =
    "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico";
constexpr const char* JustificativaCurta =
    "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres";

std::string Esquema(const std::string& Arquivo) { return PacoteCTe + Arquivo; }

// Keeps bare names in a set, so the order in which the folder is listed does not matter. Files of
// the same name in different subfolders count once.
std::set<std::string> NomesEm(const std::string& Pasta) {
    std::set<std::string> nomes;
    for (const std::string& arquivo : ArquivosAbaixo(Pasta)) nomes.insert(std::filesystem::path(arquivo).filename());
    return nomes;
}

// Every processed inutilization file below the test's folder.
std::vector<std::string> ArquivosProcessados(const std::string& Pasta) {
    // Full paths are kept, unlike in NomesEm, so a caller can also check where a file was stored.
    std::vector<std::string> achados;
    for (const std::string& arquivo : ArquivosAbaixo(Pasta))
        if (arquivo.find("-procInutCTe.xml") != std::string::npos) achados.push_back(arquivo);
    return achados;
}

// Voids numbers 10 to 20 of series 1 of 2023 for the test certificate's company.
bool Inutilizar(ComponenteServicosTeste& Teste, const std::string& CNPJ = CNPJFormatado,
                const std::string& Justificativa = inut_teste::Justificativa) {
    // After the year come the series, the first number and the last number. The model is not
    // passed here; WebServices().Inutiliza takes it between the year and the series.
    return Teste.Componente.Inutilizar(CNPJ, Justificativa, 2023, 1, 10, 20);
}

}  // namespace

// The minimum of 15 is counted in characters after trimming, not in UTF-8 bytes. "Ação de testes"
// has 14 characters but 16 bytes, because ç and ã take two each, so a byte count would wrongly let
// it through. Blanks alone count as empty and get the message for a missing text, not the one for
// a short text.
TEST(ROZuCTeInutilizacaoHttps, TheJustificationIsCheckedBeforeAnythingIsSent) {
    const struct {
        const char* caso;
        std::string justificativa;
        const char* falha;  // nullptr when accepted
    } casos[] = {
        {"empty", "", JustificativaVazia},
        {"fifteen blanks", std::string(15, ' '), JustificativaVazia},
        {"fourteen characters, sixteen bytes", "Ação de testes", JustificativaCurta},
        {"fifteen characters after trimming, seventeen bytes", "  Numeração falha \r\n", nullptr},
    };
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    TCTeInutilizacao& inutilizacao = teste.Componente.WebServices().Inutilizacao();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The authority is shared by the cases and keeps its list of requests, so each case is
        // measured against the count before its own call.
        const size_t antes = autoridade.Requisicoes().size();
        if (c.falha) {
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { Inutilizar(teste, CNPJFormatado, c.justificativa); }),
                      c.falha);
            EXPECT_EQ(autoridade.Requisicoes().size(), antes);
            // A refusal found locally is logged as well as raised, with the same text behind the
            // prefix.
            EXPECT_EQ(teste.Log.back(), std::string("ERRO: ") + c.falha);
        } else {
            EXPECT_TRUE(Inutilizar(teste, CNPJFormatado, c.justificativa));
            // The stored text has lost the blanks and the CRLF at its ends but keeps its accents;
            // these disappear only in the XML that is sent.
            EXPECT_EQ(inutilizacao.Justificativa(), "Numeração falha");
            const auto pedidos = autoridade.Requisicoes();
            // Guards the call to back() below, which needs a non-empty list.
            ASSERT_EQ(pedidos.size(), antes + 1);
            // The request's writer takes the accents out of the justification.
            EXPECT_NE(pedidos.back().CorpoBytes.find("<xJust>Numeracao falha</xJust>"), std::string::npos);
        }
    }
}

// Follows one successful request from the wire to the disk: the bytes the authority received are
// checked first, then reused to work out what the processed file must contain.
TEST(ROZuCTeInutilizacaoHttps, TheSignedRequestGoesToTheStateAndTheProcessedFileIsStored) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    teste.Config().Geral().Salvar = true;

    ASSERT_TRUE(Inutilizar(teste));

    const auto pedidos = autoridade.Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    ASSERT_EQ(PedidosDaAcao(autoridade, "CteInutilizacao/cteInutilizacaoCT").size(), 1u);
    EXPECT_EQ(pedidos[0].Caminho, "/CTe_SP_H/CTeInutilizacao");
    EXPECT_NE(
        pedidos[0].CorpoBytes.find("<cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteInutilizacao\">"
                                   "<cUF>35</cUF><versaoDados>3.00</versaoDados></cteCabecMsg>"),
        std::string::npos);
    // Taken from the received bytes and not rebuilt from the component, so the signature check and
    // the comparison with the processed file work on what was really sent.
    const std::string pedido = LerConteudoTag(pedidos[0].CorpoBytes, "cteDadosMsg");
    EXPECT_EQ(ErrosDeEsquema(pedido, Esquema("inutCTe_v3.00.xsd")), "");
    // The expected request comes without its closing tag, so this also fixes the place of the
    // signature: directly after the signed content, still inside the root.
    EXPECT_EQ(pedido.rfind(inut_teste::PedidoSemFechar() + "<Signature", 0), 0u) << pedido;
    // The signature is verified by xmlsec1, so an error shared by the component's own signing and
    // reading code could not hide here.
    EXPECT_TRUE(Xmlsec1Aceita(pedido, teste.Pasta, InfInutXmlsec1));

    TCTeInutilizacao& inutilizacao = teste.Componente.WebServices().Inutilizacao();
    EXPECT_EQ(inutilizacao.ID(), inut_teste::ID);
    EXPECT_EQ(inutilizacao.CNPJ, "12345678000195");
    EXPECT_EQ(inutilizacao.cStat(), 102);
    EXPECT_EQ(inutilizacao.Msg, "Inutilização de número homologado");
    // Only the length is checked, as the number is the authority's choice; the stored file is
    // later compared with this same value.
    EXPECT_EQ(inutilizacao.Protocolo().size(), 15u);
    EXPECT_EQ(inutilizacao.TpAmb(), taHomologacao);
    EXPECT_EQ(ErrosDeEsquema(inutilizacao.RetWS, Esquema("retInutCTe_v3.00.xsd")), "");

    // The processed file: the request as signed and sent, then the authority's reply, under the official root.
    const std::string processado = inutilizacao.XML_procInutCTe();
    // The signed request has to be embedded byte for byte. Reformatting it or changing its
    // namespaces on the way could alter the canonical form and so the digest.
    EXPECT_EQ(processado, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                      "<procInutCTe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">") +
                              pedido + inutilizacao.RetWS + "</procInutCTe>");
    EXPECT_EQ(ErrosDeEsquema(processado, Esquema("procInutCTe_v3.00.xsd")), "");
    // Verified a second time because the request now sits under another root, whose namespace
    // declarations are in scope for the signed element.
    EXPECT_TRUE(Xmlsec1Aceita(processado, teste.Pasta, InfInutXmlsec1));
    EXPECT_EQ(inutilizacao.NomeArquivo(), teste.Pasta + "/docs/" + Prefixo + "-procInutCTe.xml");
    // Comparing raw bytes also catches a changed encoding, an added byte order mark or converted
    // line ends.
    EXPECT_EQ(LerArquivoBytes(inutilizacao.NomeArquivo()), processado);
    // The set must match exactly, so a missing file fails the test and so does an extra one. All
    // three names share the prefix and differ only in their ending.
    EXPECT_EQ(NomesEm(teste.Pasta + "/docs"),
              (std::set<std::string>{std::string(Prefixo) + "-ped-inu.xml", std::string(Prefixo) + "-inu.xml",
                                     std::string(Prefixo) + "-procInutCTe.xml"}));

    // What the readers of stored inutilizations find in it.
    TinutCTe lido;
    ASSERT_TRUE(lido.LerXMLFromString(processado));
    EXPECT_EQ(lido.ID, inut_teste::ID);
    EXPECT_EQ(lido.RetInutCTe.nProt, inutilizacao.Protocolo());

    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeInutilizacao, stCTeIdle}));
    const std::string log =
        "Versão Layout: 3.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-1.0 \r\nStatus Código: 102 \r\n"
        "Status Descrição: Inutilização de número homologado \r\nUF: SP \r\nRecebimento: 09/03/2023 14:05:00 \r\n";
    // The whole text must be a single log entry, including the blank before each CRLF. Other
    // entries may stand before or after it.
    EXPECT_NE(std::find(teste.Log.begin(), teste.Log.end(), log), teste.Log.end());
}

// The two SVC forms send emission to a contingency authority, but voiding must still go to the
// service of the state itself, so the path is the same for all three.
TEST(ROZuCTeInutilizacaoHttps, TheStateVoidsItsNumbersWhateverTheEmissionForm) {
    for (TpcnTipoEmissao forma : {teNormal, teSVCSP, teSVCRS}) {
        SCOPED_TRACE(static_cast<int>(forma));
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.Config().Geral().FormaEmissao = forma;

        ASSERT_TRUE(Inutilizar(teste));
        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, "/CTe_SP_H/CTeInutilizacao");
    }
}

// Three results vary separately: whether the call succeeds, whether the processed document exists
// in memory, and whether it is written. Reply 682 fails the call and still yields a stored
// document, since the range is already voided; 241 yields neither. With saving off, the document
// and its file name are filled in but nothing reaches the disk.
TEST(ROZuCTeInutilizacaoHttps, TheReplyDecidesTheProcessedFileAndTheResult) {
    const struct {
        const char* caso;
        int cStat;
        const char* xMotivo;
        bool salvar;        // Arquivos.Salvar
        const char* falha;  // nullptr when Inutilizar returns true
        bool processado;    // XML_procInutCTe and NomeArquivo filled
        bool gravado;       // the processed file written
    } casos[] = {
        {"voided", 102, "Inutilização de número homologado", true, nullptr, true, true},
        {"voided with saving off", 102, "Inutilização de número homologado", false, nullptr, true, false},
        {"voided before", 682, Motivo682, true, Motivo682, true, true},
        {"rejected", 241, Rejeicao241, true, Rejeicao241, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.Config().Arquivos().Salvar = c.salvar;
        autoridade.DefinirRegras(
            json::array({RegraDaAcao("cteInutilizacaoCT", {{"cStat", c.cStat}, {"xMotivo", c.xMotivo}})}));

        // The branches can do without braces because the GoogleTest macros are written to be safe
        // inside an if with an else.
        if (c.falha)
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { Inutilizar(teste); }), c.falha);
        else
            EXPECT_TRUE(Inutilizar(teste));

        // Read after the call even when it raised: the status, the message and the raw reply have
        // to survive the exception so that a caller can still examine them.
        const TCTeInutilizacao& inutilizacao = teste.Componente.WebServices().Inutilizacao();
        EXPECT_EQ(inutilizacao.cStat(), c.cStat);
        EXPECT_EQ(inutilizacao.Msg, c.xMotivo);
        EXPECT_EQ(ErrosDeEsquema(inutilizacao.RetWS, Esquema("retInutCTe_v3.00.xsd")), "");
        // Without a processed document the expected name is empty, which also covers a name left
        // over from an attempt that was then rejected.
        const std::string nome = c.processado ? teste.Pasta + "/docs/" + Prefixo + "-procInutCTe.xml" : "";
        EXPECT_EQ(inutilizacao.NomeArquivo(), nome);
        EXPECT_EQ(inutilizacao.XML_procInutCTe().empty(), !c.processado);
        if (c.processado) {
            EXPECT_EQ(ErrosDeEsquema(inutilizacao.XML_procInutCTe(), Esquema("procInutCTe_v3.00.xsd")), "");
        }
        // Searches the whole test folder and not just docs, so a file written to the wrong place
        // fails the case too.
        EXPECT_EQ(ArquivosProcessados(teste.Pasta),
                  c.gravado ? std::vector<std::string>{nome} : std::vector<std::string>{});
        if (c.gravado) {
            EXPECT_EQ(LerArquivoBytes(nome), inutilizacao.XML_procInutCTe());
        }
    }
}

// These checks come before the component changes state, so beyond the absence of requests the list
// of state changes must be empty. A refused justification raises a different exception type from
// the one expected here.
TEST(ROZuCTeInutilizacaoHttps, AnInvalidCNPJOrModelIsRefusedBeforeSending) {
    // Each case holds its own call because the two enter at different points: the model can be
    // given only through WebServices().Inutiliza. The first CNPJ has the company's twelve leading
    // digits but ends in 00, where the valid check digits are 95.
    const struct {
        const char* caso;
        std::function<void(TROZuCTe&)> chamada;
        const char* falha;
    } casos[] = {
        {"check digits of the CNPJ",
         [](TROZuCTe& c) { c.Inutilizar("12345678000100", inut_teste::Justificativa, 2023, 1, 10, 20); },
         "CNPJ: 12345678000100, inválido."},
        {"a model that is no CT-e",
         [](TROZuCTe& c) { c.WebServices().Inutiliza(CNPJFormatado, inut_teste::Justificativa, 2023, 58, 1, 10, 20); },
         "Modelo Inválido: 58"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);

        EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { c.chamada(teste.Componente); }), c.falha);
        EXPECT_TRUE(autoridade.Requisicoes().empty());
        EXPECT_TRUE(teste.Mudancas.empty());
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// With the log hook handling errors, a refusal must come back as false instead of an exception,
// both when the authority answers and when the request never leaves.
TEST(ROZuCTeInutilizacaoHttps, AHandledRefusalReturnsFalse) {
    const struct {
        const char* caso;
        std::string justificativa;
        const char* erro;    // logged
        size_t requisicoes;  // reaching the authority
    } casos[] = {
        {"a range the authority rejects", inut_teste::Justificativa, Rejeicao241, 1},
        // Nothing may go out with the justification of an earlier request.
        {"a short justification", "curta demais", JustificativaCurta, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.TratarErros = true;
        // Set in both cases, though only the first reaches it: the short text is stopped earlier,
        // as its expected count of 0 requests shows.
        autoridade.DefinirRegras(
            json::array({RegraDaAcao("cteInutilizacaoCT", {{"cStat", 241}, {"xMotivo", Rejeicao241}})}));
        // Plants a text long enough to be accepted. If the 12 characters of "curta demais" were
        // refused but the call went on, the request would go out with this one and the count would
        // be 1.
        teste.Componente.WebServices().Inutilizacao().SetJustificativa("Justificativa de um pedido anterior");

        EXPECT_FALSE(Inutilizar(teste, CNPJFormatado, c.justificativa));
        EXPECT_EQ(autoridade.Requisicoes().size(), c.requisicoes);
        EXPECT_EQ(teste.Log.back(), std::string("ERRO: ") + c.erro);
        // Neither refusal may leave a processed document behind that a caller could take for a
        // successful voiding.
        EXPECT_EQ(teste.Componente.WebServices().Inutilizacao().XML_procInutCTe(), "");
    }
}

// A signature that cannot be made stops the call: raised, or, when the log hook handles it, the call answers false;
// either way nothing reaches the authority.
TEST(ROZuCTeInutilizacaoHttps, ARequestThatCannotBeSignedIsNeverSent) {
    // The component puts its own sentence first and the text of the hook's exception after a CRLF,
    // so the cause stays visible to the user.
    const std::string falha = "Falha ao assinar Inutilização de numeração.\r\nToken do certificado removido";
    for (bool tratar : {false, true}) {
        SCOPED_TRACE(tratar ? "handled" : "raised");
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.TratarErros = tratar;
        // The hook runs just before signing, so throwing from it imitates a certificate that fails
        // at that moment, without touching the real one. Its arguments are not needed.
        teste.Componente.SetOnAntesDeAssinar(
            [](std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
               const std::string&) { throw EROZuException("Token do certificado removido"); });

        // Only the way the failure reaches the caller differs between the two runs. The checks
        // after this branch are shared, so log, message and idle state must come out the same.
        if (tratar)
            EXPECT_FALSE(Inutilizar(teste));
        else
            EXPECT_EQ(MensagemDe<EROZuException>([&] { Inutilizar(teste); }), falha);
        EXPECT_TRUE(autoridade.Requisicoes().empty());
        EXPECT_EQ(teste.Log.back(), "ERRO: " + falha);
        // The service object keeps the full text too, which is where a caller that only got false
        // can find the reason.
        EXPECT_EQ(teste.Componente.WebServices().Inutilizacao().Msg, falha);
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

}  // namespace rozu_cte_web_services_inutilizacao_test
