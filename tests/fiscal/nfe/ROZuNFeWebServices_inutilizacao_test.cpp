// Voiding a range of NF-e numbers at the fake authority over real HTTPS: the justification rules, the signed
// request and its address, the processed file and the refusals.

#include "fiscal/nfe/ROZuNFeWebServices_inutilizacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "InutNFeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_nfe_web_services_inutilizacao_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

// The same company as CNPJ, with punctuation. The tests pass this form in and expect the bare
// digits in the service and in the file names.
constexpr const char* CNPJFormatado = "12.345.678/0001-95";
constexpr const char* CNPJ = "12345678000195";
// The parts are the state 35, the year 23, the CNPJ 12345678000195, the model 55, the series 001,
// and the first and last numbers 000000010 and 000000020. Changing the range, year or series in
// Inutilizar below means changing this too.
constexpr const char* Prefixo = "35231234567800019555001000000010000000020";
// The namespace and the element name joined by a colon, the form in which xmlsec1 is told which
// element carries the Id that the signature refers to.
constexpr const char* InfInutXmlsec1 = "http://www.portalfiscal.inf.br/nfe:infInut";
constexpr const char* Rejeicao241 = "Rejeição: Um número da faixa já foi utilizado";
// Unlike the text for 241, this one is never passed to the fake authority: the rule for 563 sets
// only cStat, so the wording has to match the fake's own.
constexpr const char* Motivo563 = "Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização";
constexpr const char* JustificativaVazia =
    "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica";
constexpr const char* JustificativaCurta =
    "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres";

std::string Esquema(const std::string& Arquivo) { return "PL_009k_NT2023_001_v110a/" + Arquivo; }

// Folders are dropped and the order of the listing does not matter, but two files of the same name
// in different subfolders count as one.
std::set<std::string> NomesEm(const std::string& Pasta) {
    std::set<std::string> nomes;
    for (const std::string& arquivo : ArquivosAbaixo(Pasta)) nomes.insert(std::filesystem::path(arquivo).filename());
    return nomes;
}

// Keeps full paths and looks through everything below the folder, so a processed file written to
// the wrong place is found as well.
std::vector<std::string> ArquivosProcessados(const std::string& Pasta) {
    std::vector<std::string> achados;
    for (const std::string& arquivo : ArquivosAbaixo(Pasta))
        if (arquivo.find("-procInutNFe.xml") != std::string::npos) achados.push_back(arquivo);
    return achados;
}

// A component of the fake authority whose inutilizations go into a folder of their own.
struct Inutilizacoes {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;

    Inutilizacoes() {
        // The authority has to be connected before any call, and the folder is set apart from
        // "docs" so that the tests can tell processed files from the saved requests and replies.
        teste.Conectar(autoridade);
        teste.Config().Arquivos().PathInu = teste.Pasta + "/inu";
    }

    // Numbers 10 to 20 of series 1 of 2023 for the test certificate's company.
    bool Inutilizar(const std::string& Justificativa = inut_nfe::Justificativa,
                    const std::string& Documento = CNPJFormatado) {
        // No model is passed on this path; the service ends up with 55, as a test below checks.
        return teste.Componente.Inutilizar(Documento, Justificativa, 2023, 1, 10, 20);
    }
    TNFeInutilizacao& Servico() { return teste.Componente.WebServices().Inutilizacao(); }
};

}  // namespace

// All four cases share one component and one authority, so a refusal must leave nothing behind
// that stops the next call. The range can be accepted only once, which is why the accepted case is
// the last one.
TEST(ROZuNFeInutilizacaoHttps, TheJustificationIsCheckedBeforeAnythingIsSent) {
    const struct {
        const char* caso;
        // The limit counts characters after trimming, not bytes. "Ação de testes" has 14
        // characters but 16 bytes in UTF-8, so counting bytes would let it through; "Numeração
        // falha" has exactly 15 characters and passes.
        std::string justificativa;
        const char* falha;  // nullptr when accepted
    } casos[] = {
        {"empty", "", JustificativaVazia},
        {"blanks only", std::string(15, ' '), JustificativaVazia},
        {"fourteen characters with blanks around them", "  Ação de testes \r\n", JustificativaCurta},
        {"fifteen characters after trimming, seventeen bytes", "  Numeração falha \r\n", nullptr},
    };
    Inutilizacoes i;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The authority's list grows over the cases, so each case compares with the count it
        // started from.
        const size_t antes = i.autoridade.Requisicoes().size();
        if (c.falha) {
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { i.Inutilizar(c.justificativa); }), c.falha);
            EXPECT_EQ(i.autoridade.Requisicoes().size(), antes);
            // The refusal is logged as well as raised, and it has to be the last entry.
            EXPECT_EQ(i.teste.Log.back(), std::string("ERRO: ") + c.falha);
        } else {
            EXPECT_TRUE(i.Inutilizar(c.justificativa)) << i.Servico().Msg;
            // The service keeps the trimmed text: the outer blanks and the line break are gone.
            EXPECT_EQ(i.Servico().Justificativa(), "Numeração falha");
            EXPECT_EQ(i.autoridade.Requisicoes().size(), antes + 1);
        }
    }
}

// Follows one voided range from the signed request to the stored file, and reads that file back at
// the end.
TEST(ROZuNFeInutilizacaoHttps, TheSignedRequestGoesToTheStateAndTheProcessedFileIsStored) {
    Inutilizacoes i;
    // Needed for the "docs" check further down, which expects both the request and the reply to
    // have been saved.
    i.teste.Config().Geral().Salvar = true;

    ASSERT_TRUE(i.Inutilizar()) << i.Servico().Msg;

    const auto pedidos = PedidosDaAcao(i.autoridade, "NFeInutilizacao4/nfeInutilizacaoNF");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Caminho, "/NFe_SP_H/NfeInutilizacao");
    EXPECT_EQ(pedidos[0].CorpoBytes.find("Header"), std::string::npos) << pedidos[0].CorpoBytes;
    const std::string pedido = DadosDoPedido(pedidos[0]);
    EXPECT_EQ(ErrosDeEsquema(pedido, Esquema("inutNFe_v4.00.xsd")), "");
    // A search backwards from position 0 can match only at the very start, so this tests how the
    // request begins.
    EXPECT_EQ(pedido.rfind(inut_nfe::Raiz + "<infInut Id=\"" + inut_nfe::ID + "\">", 0), 0u) << pedido;
    // The signature is verified by the xmlsec1 tool, independently of the code that produced it.
    EXPECT_TRUE(Xmlsec1Aceita(pedido, i.teste.Pasta, InfInutXmlsec1));

    TNFeInutilizacao& inutilizacao = i.Servico();
    EXPECT_EQ(inutilizacao.ID(), inut_nfe::ID);
    EXPECT_EQ(inutilizacao.CNPJ, CNPJ);
    EXPECT_EQ(inutilizacao.Modelo, 55);
    EXPECT_EQ(inutilizacao.cStat(), 102);
    EXPECT_EQ(inutilizacao.Msg, "Inutilização de número homologado");
    // The authority hands out the number, so only its length is fixed here.
    EXPECT_EQ(inutilizacao.Protocolo().size(), 15u);
    EXPECT_EQ(inutilizacao.TpAmb(), taHomologacao);
    EXPECT_EQ(inutilizacao.cUF(), 35);
    EXPECT_EQ(ErrosDeEsquema(inutilizacao.RetWS, Esquema("retInutNFe_v4.00.xsd")), "");

    // The request as signed and sent, then the authority's reply, under the root the layout names.
    const std::string processado = inutilizacao.XML_ProcInutNFe();
    // Compared byte for byte: the signed request has to be copied in as it was sent, since
    // rewriting its signed part could break the signature.
    EXPECT_EQ(processado, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                      "<ProcInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                              pedido + inutilizacao.RetWS + "</ProcInutNFe>");
    EXPECT_EQ(ErrosDeEsquema(processado, Esquema("procInutNFe_v4.00.xsd")), "");
    // Wrapping must not spoil the signature. The root declares the same default namespace as the
    // request, so the signed element still has the same canonical form inside it.
    EXPECT_TRUE(Xmlsec1Aceita(processado, i.teste.Pasta, InfInutXmlsec1));
    const std::string pasta = CaminhoComBarra(i.teste.Config().Arquivos().GetPathInu());
    // With no separation by company asked for, the CNPJ must not appear in the folder.
    EXPECT_EQ(pasta.find(CNPJ), std::string::npos) << pasta;
    EXPECT_EQ(inutilizacao.NomeArquivo(), pasta + Prefixo + "-procInutNFe.xml");
    EXPECT_EQ(LerArquivoBytes(inutilizacao.NomeArquivo()), processado);
    // The sets must match exactly, so the processed file turning up in "docs" would fail here too.
    EXPECT_EQ(NomesEm(i.teste.Pasta + "/docs"),
              (std::set<std::string>{std::string(Prefixo) + "-ped-inu.xml", std::string(Prefixo) + "-inu.xml"}));

    // What the readers of stored inutilizations find in it.
    TinutNFe lido;
    // Reading must succeed before the fields are compared, as they would otherwise say nothing
    // about the file.
    ASSERT_TRUE(lido.LerXMLFromString(processado));
    EXPECT_EQ(lido.ID, inut_nfe::ID);
    EXPECT_EQ(lido.RetInutNFe.nProt, inutilizacao.Protocolo());

    // The whole history is compared: the status goes to voiding once and then back to idle.
    EXPECT_EQ(i.teste.Mudancas, (std::vector<TStatusROZuNFe>{stNFeInutilizacao, stIdle}));
    // One single log entry holding all the lines. Each value is followed by a blank and a CR LF,
    // so the match is sensitive to trailing spaces.
    const std::string log =
        "Versão Layout: 4.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-NFe-1.0 \r\nStatus Código: 102 \r\n"
        "Status Descrição: Inutilização de número homologado \r\nUF: SP \r\nRecebimento: 09/03/2024 14:05:00 \r\n";
    EXPECT_NE(std::find(i.teste.Log.begin(), i.teste.Log.end(), log), i.teste.Log.end());
}

// Even when the emission form is one of the two contingency ones, the request must go to the São
// Paulo address. A fresh component for each form keeps the expected count at one.
TEST(ROZuNFeInutilizacaoHttps, TheStateVoidsItsNumbersWhateverTheEmissionForm) {
    for (TpcnTipoEmissao forma : {teNormal, teSVCAN, teSVCRS}) {
        SCOPED_TRACE(static_cast<int>(forma));
        Inutilizacoes i;
        i.teste.Config().Geral().FormaEmissao = forma;

        ASSERT_TRUE(i.Inutilizar()) << i.Servico().Msg;
        const auto pedidos = PedidosDaAcao(i.autoridade, "NFeInutilizacao4/nfeInutilizacaoNF");
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, "/NFe_SP_H/NfeInutilizacao");
    }
}

// Raising an error and producing a processed file are independent outcomes: the reply 563 raises
// and still leaves the file, while 241 raises and leaves none.
TEST(ROZuNFeInutilizacaoHttps, TheReplyDecidesTheProcessedFileAndTheResult) {
    const struct {
        const char* caso;
        json campos;        // of the fake's reply; empty: its default
        bool salvar;        // Arquivos.Salvar
        bool separar;       // Arquivos.SepararPorCNPJ
        const char* falha;  // nullptr when Inutilizar returns true
        // This differs from the next field only when saving is off: the text and the file name are
        // then still filled in, but nothing is written to disk.
        bool processado;    // XML_ProcInutNFe and NomeArquivo filled
        bool gravado;       // the processed file written
    } casos[] = {
        {"voided", json::object(), true, false, nullptr, true, true},
        {"voided, a folder per CNPJ", json::object(), true, true, nullptr, true, true},
        {"voided with saving off", json::object(), false, false, nullptr, true, false},
        {"asked before", {{"cStat", 563}}, true, false, Motivo563, true, true},
        {"rejected", {{"cStat", 241}, {"xMotivo", Rejeicao241}}, true, false, Rejeicao241, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Inutilizacoes i;
        i.teste.Config().Arquivos().Salvar = c.salvar;
        i.teste.Config().Arquivos().SepararPorCNPJ = c.separar;
        // A case without fields sets no rule, which leaves the authority to its default reply.
        if (!c.campos.empty()) i.autoridade.DefinirRegras(json::array({RegraDaAcao("nfeInutilizacaoNF", c.campos)}));

        if (c.falha)
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { i.Inutilizar(); }), c.falha);
        else
            EXPECT_TRUE(i.Inutilizar()) << i.Servico().Msg;

        const TNFeInutilizacao& inutilizacao = i.Servico();
        EXPECT_EQ(ErrosDeEsquema(inutilizacao.RetWS, Esquema("retInutNFe_v4.00.xsd")), "");
        // The folder is asked of the configuration in the same way for both settings, and the line
        // after it makes sure that the CNPJ really is in the path when separation is on and absent
        // when it is off.
        const std::string pasta = CaminhoComBarra(i.teste.Config().Arquivos().GetPathInu(c.separar ? CNPJ : ""));
        EXPECT_EQ(pasta.find(CNPJ) != std::string::npos, c.separar) << pasta;
        const std::string nome = c.processado ? pasta + Prefixo + "-procInutNFe.xml" : "";
        EXPECT_EQ(inutilizacao.NomeArquivo(), nome);
        EXPECT_EQ(inutilizacao.XML_ProcInutNFe().empty(), !c.processado);
        if (c.processado) {
            EXPECT_EQ(ErrosDeEsquema(inutilizacao.XML_ProcInutNFe(), Esquema("procInutNFe_v4.00.xsd")), "");
        }
        // Comparing the whole list proves two things at once: the file is where NomeArquivo says,
        // and there is no second copy elsewhere under the test folder.
        EXPECT_EQ(ArquivosProcessados(i.teste.Pasta),
                  c.gravado ? std::vector<std::string>{nome} : std::vector<std::string>{});
        if (c.gravado) {
            EXPECT_EQ(LerArquivoBytes(nome), inutilizacao.XML_ProcInutNFe());
        }
    }
}

// Relies on the authority remembering the first range, so both calls must go through the same
// fixture.
TEST(ROZuNFeInutilizacaoHttps, TheSameRangeAskedAgainIsAnsweredWithTheEarlierRequest) {
    Inutilizacoes i;
    ASSERT_TRUE(i.Inutilizar()) << i.Servico().Msg;
    // Copied now, because the second call fills the same service object again.
    const std::string protocolo = i.Servico().Protocolo();

    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { i.Inutilizar(); }), Motivo563);
    EXPECT_EQ(i.Servico().cStat(), 563);
    // The number from the first request must not survive in the service after a refusal.
    EXPECT_EQ(i.Servico().Protocolo(), "");
    EXPECT_FALSE(protocolo.empty());
    // The processed text is the second one, built with the refusal, and not a leftover from the
    // first call.
    EXPECT_NE(i.Servico().XML_ProcInutNFe().find("<cStat>563</cStat>"), std::string::npos);
}

// These checks come before the service changes the component's status, so the history stays empty,
// and they raise a different exception type from the refusals above.
TEST(ROZuNFeInutilizacaoHttps, AnInvalidDocumentOrModelIsRefusedBeforeSending) {
    const struct {
        const char* caso;
        // Takes the component because the cases enter at different levels: Inutilizar has no
        // parameter for the model, so the wrong model is passed through WebServices. The first
        // document differs from the accepted one only in its check digits, 00 in place of 95.
        std::function<void(TROZuNFe&)> chamada;
        const char* falha;
    } casos[] = {
        {"check digits of the CNPJ",
         [](TROZuNFe& c) { c.Inutilizar("12345678000100", inut_nfe::Justificativa, 2023, 1, 10, 20); },
         "CNPJ: 12345678000100, inválido."},
        {"a model that is no NF-e",
         [](TROZuNFe& c) { c.WebServices().Inutiliza(CNPJFormatado, inut_nfe::Justificativa, 2023, 57, 1, 10, 20); },
         "Modelo Inválido: 57"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Inutilizacoes i;

        EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { c.chamada(i.teste.Componente); }), c.falha);
        EXPECT_TRUE(i.autoridade.Requisicoes().empty());
        EXPECT_TRUE(i.teste.Mudancas.empty());
        EXPECT_EQ(i.teste.Componente.Status(), stIdle);
    }
}

// With TratarErros on, the error is logged and the call returns false, where the tests above see
// an exception. "curta demais" has 12 characters and stops at the minimum of 15, without reaching
// the authority.
TEST(ROZuNFeInutilizacaoHttps, AHandledRefusalReturnsFalse) {
    const struct {
        const char* caso;
        std::string justificativa;
        const char* erro;    // logged
        size_t requisicoes;  // reaching the authority
    } casos[] = {
        {"a range the authority rejects", inut_nfe::Justificativa, Rejeicao241, 1},
        // Nothing may go out with the justification of an earlier request.
        {"a short justification", "curta demais", JustificativaCurta, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Inutilizacoes i;
        i.teste.TratarErros = true;
        i.autoridade.DefinirRegras(
            json::array({RegraDaAcao("nfeInutilizacaoNF", {{"cStat", 241}, {"xMotivo", Rejeicao241}})}));
        // Puts an acceptable text in the service first, so a refused justification that left the
        // old one in use would show up as a request.
        i.Servico().SetJustificativa("Justificativa de um pedido anterior");

        EXPECT_FALSE(i.Inutilizar(c.justificativa));
        EXPECT_EQ(i.autoridade.Requisicoes().size(), c.requisicoes);
        EXPECT_EQ(i.teste.Log.back(), std::string("ERRO: ") + c.erro);
        EXPECT_EQ(i.Servico().XML_ProcInutNFe(), "");
    }
}

// The text expected is the service's own sentence, a line break, and then the reason given by the
// hook.
TEST(ROZuNFeInutilizacaoHttps, ARequestThatCannotBeSignedIsNeverSent) {
    const std::string falha = "Falha ao assinar Inutilização Nota Fiscal Eletrônica\r\nToken do certificado removido";
    Inutilizacoes i;
    // The hook ignores its arguments and throws, which stops the work just before the signature is
    // made.
    i.teste.Componente.SetOnAntesDeAssinar(
        [](std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
           const std::string&) { throw EROZuException("Token do certificado removido"); });

    EXPECT_EQ(MensagemDe<EROZuException>([&] { i.Inutilizar(); }), falha);
    EXPECT_TRUE(i.autoridade.Requisicoes().empty());
    // The status has to return to idle even though the exception left in the middle of the work.
    EXPECT_EQ(i.teste.Componente.Status(), stIdle);
}

}  // namespace rozu_nfe_web_services_inutilizacao_test
