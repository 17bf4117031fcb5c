// Receipt polling and the receipt query against the fake authority over real HTTPS: how often it asks, how long
// it waits, and which protocols reach which documents.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_web_services_recibo_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

// The number field of this key is 000009999, while the tests number their documents from 1, so it
// belongs to none of them.
constexpr const char* OutraChave = "35230311222333000181570010000099991000000015";
constexpr const char* Rejeicao539 = "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso";
// Belongs to no document loaded here, so a protocol carrying it can only be stopped by the digest
// comparison.
constexpr const char* DigestAlheio = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";

bool TemProcessado(const Conhecimento& Documento) {
    // Checked apart from cStat because the two can differ: a document denied with 302 keeps its
    // status but gets no processed text.
    return Documento.XMLOriginal().find("<cteProc ") != std::string::npos;
}

// The authority receives every lot with these fields: "sequencia" and "protocolos" script its receipt.
void ScriptarLote(TFakeAuthority& Autoridade, const json& Campos) {
    // Replaces the rules set before, so a test can call it again to change the authority's
    // behaviour between two sends.
    Autoridade.DefinirRegras(json::array({RegraDaAcao("cteRecepcaoLote", Campos)}));
}

}  // namespace

// Each case scripts the receipt answers and checks how often the component asks, when it gives up
// and what each document keeps. The send fails only when no document was authorised: 100 beside
// 539 succeeds, while a lone 301 or 302 raises.
TEST(ROZuCTeRetRecepcaoHttps, PollsWhileInProcessAndAppliesEachProtocolToItsDocument) {
    struct Documento {
        int cStat;
        // Not the same as being authorised: 301 builds and stores the processed text, 302 does
        // not, though both set cStat.
        bool processado;  // its processed text built and stored
    };
    const struct {
        const char* caso;
        // The entries of "sequencia" answer the queries in turn and the last one repeats. [105]
        // never finishes, while [105, 104] finishes at the second query.
        json lote;  // fields of the lot's reception
        // Counts the repeats after the first query, so 5 gives 6 queries and 2 gives 3.
        int tentativas;
        size_t consultas;
        // One wait before each query: first 0, as AguardarConsultaRet is not set here, then 1000
        // before each repeat.
        std::vector<int> esperas;
        std::string falha;  // the raised text; "" when the send succeeds
        // Unconfirmed documents are listed as number->cStat-reason, for example "2->539-" and its
        // text. A document that got no protocol shows as "1->0-" with an empty reason.
        std::string msg;    // Retorno.Msg
        std::vector<Documento> documentos;
    } casos[] = {
        {"105 throughout",
         {{"sequencia", json::array({105})}},
         5,
         6,
         {0, 1000, 1000, 1000, 1000, 1000},
         "Lote em processamento",
         "Lote em processamento",
         {{0, false}}},
        {"105 throughout, two more tries",
         {{"sequencia", json::array({105})}},
         2,
         3,
         {0, 1000, 1000},
         "Lote em processamento",
         "Lote em processamento",
         {{0, false}}},
        {"104 at once", {{"sequencia", json::array({104})}}, 5, 1, {0}, "", "Autorizado o uso do CT-e", {{100, true}}},
        {"100 for the first, 539 for the second",
         {{"sequencia", json::array({104})},
          {"protocolos", json::array({json::object(), {{"cStat", 539}, {"xMotivo", Rejeicao539}}})}},
         5,
         1,
         {0},
         "",
         std::string("Autorizado o uso do CT-e") + "Conhecimento(s) não confirmados:\r\n2->539-" + Rejeicao539 + "\r\n",
         {{100, true}, {539, false}}},
        {"301, denied by the issuer",
         {{"sequencia", json::array({105, 104})}, {"protocolos", json::array({{{"cStat", 301}}})}},
         5,
         2,
         {0, 1000},
         "Uso Denegado: Irregularidade fiscal do emitenteConhecimento(s) não confirmados:\r\n"
         "1->301-Uso Denegado: Irregularidade fiscal do emitente\r\n",
         "Uso Denegado: Irregularidade fiscal do emitenteConhecimento(s) não confirmados:\r\n"
         "1->301-Uso Denegado: Irregularidade fiscal do emitente\r\n",
         {{301, true}}},
        {"302, denied by the sender",
         {{"sequencia", json::array({104})}, {"protocolos", json::array({{{"cStat", 302}}})}},
         5,
         1,
         {0},
         "Uso Denegado: Irregularidade fiscal do remetenteConhecimento(s) não confirmados:\r\n"
         "1->302-Uso Denegado: Irregularidade fiscal do remetente\r\n",
         "Uso Denegado: Irregularidade fiscal do remetenteConhecimento(s) não confirmados:\r\n"
         "1->302-Uso Denegado: Irregularidade fiscal do remetente\r\n",
         {{302, false}}},
        {"a protocol for a key not loaded",
         {{"sequencia", json::array({104})}, {"protocolos", json::array({{{"chCTe", OutraChave}}})}},
         5,
         1,
         {0},
         "Autorizado o uso do CT-eConhecimento(s) não confirmados:\r\n1->0-\r\n",
         "Autorizado o uso do CT-eConhecimento(s) não confirmados:\r\n1->0-\r\n",
         {{0, false}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.Config().WebServices().SetTentativas(c.tentativas);
        // Only processed documents are stored: a file means a processed text.
        teste.Config().Arquivos().SalvarApenasCTeProcessados = true;
        ScriptarLote(autoridade, c.lote);
        std::vector<Conhecimento*> documentos;
        // Numbering from 1 makes the document numbers agree with those in the expected messages.
        for (size_t i = 0; i < c.documentos.size(); ++i)
            documentos.push_back(&teste.NovoDocumentoDoAmbiente(static_cast<int>(i + 1)));

        if (c.falha.empty())
            EXPECT_TRUE(teste.Componente.Enviar(int64_t{10}, false, false));
        else
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(int64_t{10}, false, false); }),
                      c.falha);

        EXPECT_EQ(PedidosDaAcao(autoridade, "cteRetRecepcao").size(), c.consultas);
        EXPECT_EQ(teste.Esperas, c.esperas);
        // Msg is filled whether or not the send raised, so a caller that handles the error can
        // still read the details.
        EXPECT_EQ(teste.Componente.WebServices().Retorno().Msg, c.msg);
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
        for (size_t i = 0; i < documentos.size(); ++i) {
            SCOPED_TRACE(i);
            const Conhecimento& documento = *documentos[i];
            EXPECT_EQ(documento.cStat(), c.documentos[i].cStat);
            // A rejection such as 539 sets cStat without a protocol number, whereas the denials
            // 301 and 302 do carry one.
            EXPECT_EQ(documento.CTe.procCTe.nProt.empty(), c.documentos[i].cStat == 0 || c.documentos[i].cStat == 539);
            EXPECT_EQ(TemProcessado(documento), c.documentos[i].processado);
            EXPECT_EQ(std::filesystem::exists(documentos[i]->CalcularNomeArquivoCompleto()),
                      c.documentos[i].processado);
        }
    }
}

// The lower bound applies to the interval only: 500 becomes 1000 between queries, but the first
// wait of 250 is used as configured.
TEST(ROZuCTeRetRecepcaoHttps, AnIntervalBelowOneSecondIsWaitedAsOneSecond) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    teste.Config().WebServices().SetIntervaloTentativas(500);
    teste.Config().WebServices().AguardarConsultaRet = 250;
    teste.NovoDocumentoDoAmbiente(1);

    ASSERT_TRUE(teste.Componente.Enviar(int64_t{11}, false, false));
    EXPECT_EQ(teste.Esperas, (std::vector<int>{250, 1000, 1000}));
}

// Sending again must begin by clearing what the first send stored. Otherwise a failed second send
// would leave documents looking authorised by the earlier one, and the new lot would carry
// processed documents.
TEST(ROZuCTeRetRecepcaoHttps, ASecondSendFirstWithdrawsTheProtocolsOfTheFirst) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    ScriptarLote(autoridade,
                 {{"sequencia", json::array({104})}, {"protocolos", json::array({json::object(), {{"cStat", 539}}})}});
    Conhecimento& primeiro = teste.NovoDocumentoDoAmbiente(1);
    Conhecimento& segundo = teste.NovoDocumentoDoAmbiente(2);
    ASSERT_TRUE(teste.Componente.Enviar(int64_t{12}, false, false));
    // Both documents must hold something first, one an authorisation and one a rejection, or the
    // empty fields below would prove nothing.
    ASSERT_EQ(primeiro.cStat(), 100);
    ASSERT_EQ(segundo.cStat(), 539);

    // The second lot is refused: what the documents hold is what the send took back.
    ScriptarLote(autoridade, {{"cStat", 214}, {"xMotivo", "Rejeição: Tamanho da mensagem excedeu o limite"}});
    EXPECT_THROW(teste.Componente.Enviar(int64_t{13}, false, false), VIVOvOVaRuruvizir);
    for (const Conhecimento* documento : {&primeiro, &segundo}) {
        SCOPED_TRACE(documento->CTe.ide.nCT);
        const TProcCTe& proc = documento->CTe.procCTe;
        // Each field is checked by itself, because one left over would mix old protocol data with
        // the next answer.
        EXPECT_EQ(proc.cStat, 0);
        EXPECT_EQ(proc.nProt, "");
        EXPECT_EQ(proc.chCTe, "");
        EXPECT_EQ(proc.digVal, "");
        EXPECT_EQ(proc.xMotivo, "");
        EXPECT_EQ(proc.verAplic, "");
        EXPECT_EQ(proc.dhRecbto, 0.0);
        EXPECT_EQ(proc.tpAmb, taHomologacao);
        EXPECT_FALSE(TemProcessado(*documento));
    }
    // The lot sent the second time carried plain documents again.
    const auto lotes = PedidosDaAcao(autoridade, "cteRecepcaoLote");
    ASSERT_EQ(lotes.size(), 2u);
    // The protocol element appears only in the processed form, so its absence shows that the
    // signed documents were sent without their wrapper.
    EXPECT_EQ(lotes[1].CorpoBytes.find("protCTe"), std::string::npos);
}

// The protocol's digest is compared with the signed one on both the lot and the synchronous path.
// An empty digest is not a difference and is accepted even with the check on, and turning
// ValidarDigest off accepts a different one too.
TEST(ROZuCTeRetRecepcaoHttps, ADigestThatDiffersStopsTheProtocolUnlessTheCheckIsOff) {
    const struct {
        const char* caso;
        bool sincrono;
        json protocolo;
        bool validarDigest;
        bool aceito;
    } casos[] = {
        {"lot, another digest", false, {{"digVal", DigestAlheio}}, true, false},
        {"lot, another digest, check off", false, {{"digVal", DigestAlheio}}, false, true},
        {"lot, no digest", false, {{"digVal", ""}}, true, true},
        {"synchronous, another digest", true, {{"digVal", DigestAlheio}}, true, false},
        {"synchronous, another digest, check off", true, {{"digVal", DigestAlheio}}, false, true},
        {"synchronous, no digest", true, {{"digVal", ""}}, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.Config().Geral().ValidarDigest = c.validarDigest;
        // One set of fields serves both services. The sequence matters to the lot, which then
        // needs a single query.
        autoridade.DefinirRegras(json::array(
            {RegraDaAcao(c.sincrono ? "cteRecepcaoSinc" : "cteRecepcaoLote",
                         {{"sequencia", json::array({104})}, {"protocolos", json::array({c.protocolo})}})}));
        Conhecimento& documento = teste.NovoDocumentoDoAmbiente(1);

        // MensagemDe returns "(sem exceção)" when nothing is thrown, so one call covers the
        // accepted and the refused cases.
        const std::string mensagem =
            MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(int64_t{14}, false, c.sincrono); });
        if (c.aceito) {
            EXPECT_EQ(mensagem, "(sem exceção)");
            EXPECT_TRUE(documento.Confirmado());
            EXPECT_TRUE(TemProcessado(documento));
        } else {
            EXPECT_NE(mensagem.find("DigestValue do documento " + documento.NumID() + " não confere."),
                      std::string::npos)
                << mensagem;
            // The comparison has to come before anything is copied from the protocol, so a refused
            // document stays as if it had never been answered.
            EXPECT_EQ(documento.cStat(), 0);
            EXPECT_FALSE(TemProcessado(documento));
        }
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// TCTeRecibo differs from the polling inside Enviar: it asks exactly once even on 105, never
// waits, and keeps the protocols in its own reply without applying them to the loaded documents.
TEST(ROZuCTeRetRecepcaoHttps, TheReceiptQueryAsksOnceAndLeavesTheDocumentsAlone) {
    const struct {
        int cStat;
        bool resultado;
        size_t protocolos;
    } casos[] = {{105, false, 0}, {104, true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cStat);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        ScriptarLote(autoridade, {{"sequencia", json::array({c.cStat})}});
        Conhecimento& documento = teste.NovoDocumentoDoAmbiente(1);
        TWebServices& servicos = teste.Componente.WebServices();

        // The lot is received without the polling that Enviar would add.
        servicos.Enviar().SetLote("15");
        ASSERT_TRUE(servicos.Enviar().Executar());
        TCTeRecibo& recibo = servicos.Recibo();
        // The receipt has to be handed over by hand, after the reception ran, because that is when
        // the number exists.
        recibo.SetRecibo(servicos.Enviar().Recibo());
        // Drops the status changes of the reception, so that the list checked below holds those of
        // the query alone.
        teste.Mudancas.clear();

        EXPECT_EQ(recibo.Executar(), c.resultado);
        EXPECT_EQ(PedidosDaAcao(autoridade, "cteRetRecepcao").size(), 1u);
        EXPECT_EQ(recibo.cStat(), c.cStat);
        // The protocol did arrive for 104, so the untouched document below is a choice of this
        // service and not the effect of an empty answer.
        EXPECT_EQ(recibo.CTeRetorno().ProtDFe.Count(), static_cast<int>(c.protocolos));
        EXPECT_EQ(documento.cStat(), 0);
        EXPECT_FALSE(TemProcessado(documento));
        EXPECT_TRUE(teste.Esperas.empty());
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeRecibo, stCTeIdle}));
    }
}

// A receipt number of the authority names the receipt files only when it has the 15 digits of the layout.
TEST(ROZuCTeRetRecepcaoHttps, OnlyAFifteenDigitReceiptNamesTheReceiptFiles) {
    const struct {
        const char* caso;
        // Scripted as the receipt number the authority gives out. Used as a file name,
        // "../../fora" would lead out of the docs folder.
        std::string nRec;
        bool nomeia;
    } casos[] = {
        {"15 digits", "351000000000777", true},
        {"a path", "../../fora", false},
        {"16 digits", "3510000000007770", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.Config().Geral().Salvar = true;
        ScriptarLote(autoridade, {{"nRec", c.nRec}, {"sequencia", json::array({104})}});
        teste.NovoDocumentoDoAmbiente(1);

        // An unusual receipt number does not fail the send. It only changes the names of the
        // files.
        ASSERT_TRUE(teste.Componente.Enviar(int64_t{16}, false, false));
        std::vector<std::string> recibos;
        for (const std::string& arquivo : ArquivosAbaixo(teste.Pasta + "/docs")) {
            const std::string nome = std::filesystem::path(arquivo).filename();
            if (EndsStr("-ped-rec.xml", nome) || EndsStr("-pro-rec.xml", nome)) recibos.push_back(nome);
        }
        // Exactly one request and one reply file must lie under docs; a file written elsewhere
        // would be missing here.
        ASSERT_EQ(recibos.size(), 2u);
        for (const std::string& nome : recibos) {
            // Takes the part before the first hyphen: "351000000000777-ped-rec.xml" gives
            // "351000000000777".
            const std::string prefixo = nome.substr(0, nome.find('-'));
            // A number that does not have 15 digits is replaced by a name of exactly 14 digits.
            // Comparing the prefix with its own digits shows that it holds nothing else.
            if (c.nomeia)
                EXPECT_EQ(prefixo, c.nRec);
            else
                EXPECT_TRUE(prefixo.size() == 14 && SomenteDigitos(prefixo) == prefixo) << nome;
        }
    }
}

}  // namespace rozu_cte_web_services_recibo_test
