// Sending CT-e documents to the fake authority over real HTTPS: by lot with receipt polling, synchronously
// packed, and as CT-e OS and GTV-e.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CTeFixture.h"
#include "DACTEGravador.h"
#include "EsquemaFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_web_services_recepcao_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

// The trailing slash lets Esquema join by plain concatenation: "enviCTe_v3.00.xsd" becomes
// "PL_CTe_300a_NT2022.001/enviCTe_v3.00.xsd".
constexpr const char* PacoteCTe = "PL_CTe_300a_NT2022.001/";
// Used both as the xMotivo scripted into the authority and as the text expected back in exceptions
// and in the log, so one change keeps both sides equal.
constexpr const char* Rejeicao214 = "Rejeição: Tamanho da mensagem excedeu o limite estabelecido";

std::string Esquema(const std::string& Arquivo) { return PacoteCTe + Arquivo; }

// The names of the files in a folder, without their folder.
std::set<std::string> NomesEm(const std::string& Pasta) {
    // A set drops the listing order, so tests can compare the whole content of a folder at once.
    // The same name in two subfolders would count once.
    std::set<std::string> nomes;
    for (const std::string& arquivo : ArquivosAbaixo(Pasta)) nomes.insert(std::filesystem::path(arquivo).filename());
    return nomes;
}

// The signed document element of a document, as it must travel (also out of its processed form).
std::string ElementoAssinado(Conhecimento& Documento, const std::string& Raiz) {
    // The blank after the root name matters: "<CTe " does not match "<CTeOS ". Cutting at the
    // element drops the XML declaration and, once a protocol was applied, the wrapper around the
    // signed element.
    return TextoEntreMarcas(Documento.XMLAssinado(), "<" + Raiz + " ", "</" + Raiz + ">", true);
}

bool EhProcessado(const std::string& XML, const std::string& Raiz) {
    // Expects the exact opening tag, with versao before xmlns, so a document that is only signed
    // does not match.
    return XML.find("<" + Raiz + " versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">") != std::string::npos;
}

bool TemCabecalho(const TFakeAuthority::Requisicao& Pedido) {
    // Starting at the colon makes the search independent of the SOAP prefix. A header element
    // without any prefix would not be found.
    return Pedido.CorpoBytes.find(":Header>") != std::string::npos;
}

}  // namespace

// Follows one lot through the whole lot path: reception gives a receipt, polling brings the
// protocols, and each document is rewritten with its own. No rules are scripted, so the
// authority's default answers decide that three receipt queries are needed.
TEST(ROZuCTeRecepcaoHttps, ALotIsReceivedPolledAndEachDocumentStoredProcessed) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    TConfiguracoesCTe& config = teste.Config();
    // The docs folder is compared at the end. Each test here that lists it turns this on first.
    config.Geral().Salvar = true;
    // The first wait and the interval get different values so that the recorded waits show which
    // setting each one came from.
    config.WebServices().AguardarConsultaRet = 3000;
    config.WebServices().SetIntervaloTentativas(2000);
    std::vector<Conhecimento*> documentos;
    // The pointers are kept while the list still grows, so this relies on the list not moving
    // documents it already holds.
    for (int nCT : {101, 102, 103}) documentos.push_back(&teste.NovoDocumentoDoAmbiente(nCT));

    // The arguments are the lot number, whether to print the confirmed documents, and whether to
    // send synchronously.
    ASSERT_TRUE(teste.Componente.Enviar(int64_t{123}, false, false));

    // One lot with the three documents in order, each without its declaration, then three receipt queries.
    const auto pedidos = autoridade.Requisicoes();
    ASSERT_EQ(pedidos.size(), 4u);
    ASSERT_EQ(PedidosDaAcao(autoridade, "cteRecepcaoLote").size(), 1u);
    const std::string lote = LerConteudoTag(pedidos[0].CorpoBytes, "cteDadosMsg");
    EXPECT_EQ(ErrosDeEsquema(lote, Esquema("enviCTe_v3.00.xsd")), "");
    // Attribute order and the absence of blanks are part of the expectation, because the lot is
    // compared as one exact string.
    std::string esperado = "<enviCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><idLote>123</idLote>";
    for (Conhecimento* documento : documentos) esperado += ElementoAssinado(*documento, "CTe");
    // Each document must be embedded exactly as it was signed: blanks or line breaks added inside
    // a signed element would change its digest.
    EXPECT_EQ(lote, esperado + "</enviCTe>");
    EXPECT_TRUE(TemCabecalho(pedidos[0]));

    const std::string recibo = teste.Componente.WebServices().Enviar().Recibo();
    // Stops the test here if the receipt is malformed, since the query checks, the file names and
    // the log text below are all built from it.
    ASSERT_EQ(recibo.size(), 15u);
    const auto consultas = PedidosDaAcao(autoridade, "cteRetRecepcao");
    ASSERT_EQ(consultas.size(), 3u);
    for (const auto& consulta : consultas) {
        const std::string pedido = LerConteudoTag(consulta.CorpoBytes, "cteDadosMsg");
        EXPECT_EQ(LerConteudoTag(pedido, "nRec"), recibo);
        EXPECT_EQ(ErrosDeEsquema(pedido, Esquema("consReciCTe_v3.00.xsd")), "");
    }
    // Three replies came in, and RetWS holds a single one, which must be valid by itself.
    EXPECT_EQ(ErrosDeEsquema(teste.Componente.WebServices().Retorno().RetWS, Esquema("retConsReciCTe_v3.00.xsd")), "");

    for (Conhecimento* documento : documentos) {
        SCOPED_TRACE(documento->CTe.ide.nCT);
        EXPECT_TRUE(documento->Confirmado());
        EXPECT_EQ(documento->CTe.procCTe.nProt.size(), 15u);
        // The protocol repeats the digest of the signature, which ties the authorisation to
        // exactly this signed content.
        EXPECT_EQ(documento->CTe.procCTe.digVal, documento->CTe.signature.DigestValue);
        EXPECT_EQ(documento->NomeArq, documento->CalcularNomeArquivoCompleto());
        EXPECT_EQ(std::filesystem::path(documento->NomeArq).filename(), documento->NumID() + "-cte.xml");
        const std::string arquivo = LerArquivoBytes(documento->NomeArq);
        // The file and the text in memory must be the same bytes, so later code may use either
        // one.
        EXPECT_EQ(arquivo, documento->XMLOriginal());
        EXPECT_TRUE(EhProcessado(arquivo, "cteProc"));
        EXPECT_EQ(ErrosDeEsquema(arquivo, Esquema("procCTe_v3.00.xsd")), "");
        // The signature must still verify after the document was moved inside the cteProc wrapper,
        // so wrapping may not alter the signed element or its namespace.
        EXPECT_TRUE(Xmlsec1Aceita(arquivo, teste.Pasta));
    }

    // Four requests leave four files, not eight. The lot number names the reception pair and the
    // receipt names the query pair, so the three queries share one "-ped-rec" and one "-pro-rec"
    // file.
    EXPECT_EQ(
        NomesEm(teste.Pasta + "/docs"),
        (std::set<std::string>{"123-env-lot.xml", "123-rec.xml", recibo + "-ped-rec.xml", recibo + "-pro-rec.xml"}));
    // Three queries mean three waits: AguardarConsultaRet before the first, then the interval
    // before the second and the third.
    EXPECT_EQ(teste.Esperas, (std::vector<int>{3000, 2000, 2000}));
    // The component goes idle between reception and polling, and the three queries together count
    // as one stCTeRetRecepcao phase.
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeRecepcao, stCTeIdle, stCTeRetRecepcao, stCTeIdle}));
    // The blanks are significant: each line has one before its line break, so an empty xMsg shows
    // two after the colon.
    const std::vector<std::string> esperados = {
        "Versão Layout: 3.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-1.0 \r\nStatus Código: 103 \r\n"
        "Status Descrição: Lote recebido com sucesso \r\nUF: SP \r\nRecibo: " +
            recibo + " \r\nRecebimento: 09/03/2023 14:05:00 \r\nTempo Médio: 1 \r\n",
        "Versão Layout: 3.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-1.0 \r\nRecibo: " + recibo +
            " \r\nStatus Código: 104 \r\nStatus Descrição: Lote processado \r\nUF: SP \r\ncMsg: 0 \r\nxMsg:  \r\n"};
    // Searches the whole log, so further entries and their order are left open. A missing text is
    // printed with the failure.
    for (const std::string& esperado : esperados)
        EXPECT_NE(std::find(teste.Log.begin(), teste.Log.end(), esperado), teste.Log.end()) << esperado;
}

// The synchronous path has no receipt: one request carries one packed document, and its reply
// already holds the protocol. That is why there is one status phase and no wait at all.
TEST(ROZuCTeRecepcaoHttps, OneDocumentTravelsPackedAndComesBackWithItsProtocol) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    teste.Config().Geral().Salvar = true;
    Conhecimento& documento = teste.NovoDocumentoDoAmbiente(7);
    // Accented letters take two bytes in UTF-8, so a wrong conversion before packing would show in
    // the unpacked text.
    documento.CTe.compl_.xObs = "Ação de entrega agendada";

    ASSERT_TRUE(teste.Componente.Enviar(int64_t{7}, false, true));

    const auto pedidos = autoridade.Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    ASSERT_EQ(PedidosDaAcao(autoridade, "cteRecepcaoSinc").size(), 1u);
    // Unlike the lot service, the synchronous service is called without a SOAP header.
    EXPECT_FALSE(TemCabecalho(pedidos[0]));
    // The authority unpacked the signed document byte for byte, accents as UTF-8.
    EXPECT_EQ(pedidos[0].Descompactado, ElementoAssinado(documento, "CTe"));
    // The comparison above takes both sides from the component, so a shared encoding mistake would
    // pass it. This literal fixes the bytes independently.
    EXPECT_NE(pedidos[0].Descompactado.find("<xObs>Ação de entrega agendada</xObs>"), std::string::npos);

    TCTeRecepcao& recepcao = teste.Componente.WebServices().Enviar();
    EXPECT_EQ(recepcao.MsgUnZip(), pedidos[0].Descompactado);
    EXPECT_EQ(ErrosDeEsquema(recepcao.RetWS, Esquema("retCTe_v3.00.xsd")), "");
    EXPECT_EQ(recepcao.cStat(), 100);
    EXPECT_EQ(recepcao.Protocolo(), documento.CTe.procCTe.nProt);
    EXPECT_TRUE(documento.Confirmado());
    EXPECT_EQ(ErrosDeEsquema(documento.XMLOriginal(), Esquema("procCTe_v3.00.xsd")), "");
    EXPECT_EQ(LerArquivoBytes(documento.CalcularNomeArquivoCompleto()), documento.XMLOriginal());

    // The request file keeps the Base64 line that went out.
    const std::string base64 = LerConteudoTag(pedidos[0].CorpoBytes, "cteDadosMsg");
    // Decoding and encoding again gives back the same text only if it travelled in the encoder's
    // own form, so stray blanks or line breaks would be noticed.
    EXPECT_EQ(base64, CodificarBase64(DecodificarBase64(base64)));
    EXPECT_NE(LerArquivoBytes(teste.Pasta + "/docs/7-env-lot.xml").find(base64), std::string::npos);
    // The reply is stored as "-pro-lot" here, whereas the lot path stores its reception reply as
    // "-rec". No receipt files appear because nothing is polled.
    EXPECT_EQ(NomesEm(teste.Pasta + "/docs"), (std::set<std::string>{"7-env-lot.xml", "7-pro-lot.xml"}));
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeRecepcao, stCTeIdle}));
    EXPECT_TRUE(teste.Esperas.empty());
}

// A file that holds two documents loses neither when one of them is signed and sent: the processed document goes
// under its own name.
TEST(ROZuCTeRecepcaoHttps, AFileOfTwoDocumentsKeepsBothWhenOneIsSent) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    TConhecimentos& lista = teste.Componente.Conhecimentos();
    std::string dois;
    // Joins two complete signed documents into one text, which LoadFromFile must then split into
    // two list entries.
    for (int nCT : {301, 302}) dois += teste.NovoDocumentoDoAmbiente(nCT).XMLAssinado();
    const std::string arquivo = teste.Pasta + "/cte/dois.xml";
    GravarArquivoAtomico(arquivo, dois);
    // Removes the two documents just created, so that the count of 2 below comes from the file
    // alone.
    lista.Clear();
    ASSERT_TRUE(lista.LoadFromFile(arquivo));
    ASSERT_EQ(lista.Count(), 2);
    // Takes 302 out of the list only. From here on the file is the one place that still holds it.
    lista.Delete(1);

    ASSERT_TRUE(teste.Componente.Enviar(int64_t{301}, false, true));

    const Conhecimento& documento = lista[0];
    EXPECT_TRUE(documento.Confirmado());
    // Had the processed 301 been written back to the file it was loaded from, 302 would be lost.
    // The bytes must therefore be untouched.
    EXPECT_EQ(LerArquivoBytes(arquivo), dois);
    EXPECT_EQ(TConhecimentos::ContarDocumentos(LerArquivoBytes(arquivo)), 2);
    EXPECT_EQ(std::filesystem::path(documento.NomeArq).filename(), documento.NumID() + "-cte.xml");
    EXPECT_EQ(LerArquivoBytes(documento.NomeArq), documento.XMLOriginal());
    EXPECT_TRUE(EhProcessado(documento.XMLOriginal(), "cteProc"));
}

// A protocol reaches a document only through its key. Without a protocol the send raises the
// authority's reason, while a protocol for a different key lets Enviar return true although
// nothing was authorised, so callers must look at Confirmado and not just at the result.
TEST(ROZuCTeRecepcaoHttps, ASynchronousReplyWithoutProtocolOrForAnotherKeyLeavesTheDocumentAlone) {
    // Has the 44 characters of an access key, but its number field reads 000009999 while the only
    // document loaded is number 8.
    const std::string outraChave = "35230311222333000181570010000099991000000015";
    const struct {
        const char* caso;
        // Only these fields of the reply are scripted. The second case changes nothing but the key
        // of the protocol.
        json campos;
        std::string falha;  // "" when the send succeeds
    } casos[] = {
        {"no protocol",
         {{"semProtocolo", true}, {"cStat", 225}, {"xMotivo", "Rejeição: Falha no Schema XML do CT-e"}},
         "Rejeição: Falha no Schema XML do CT-e"},
        {"a protocol for another key", {{"protocolos", json::array({{{"chCTe", outraChave}}})}}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(json::array({RegraDaAcao("cteRecepcaoSinc", c.campos)}));
        Conhecimento& documento = teste.NovoDocumentoDoAmbiente(8);

        if (c.falha.empty())
            EXPECT_TRUE(teste.Componente.Enviar(int64_t{8}, false, true));
        else
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(int64_t{8}, false, true); }),
                      c.falha);
        // Zero and an empty nProt are the state of a document that never received a protocol.
        EXPECT_EQ(documento.CTe.procCTe.cStat, 0);
        EXPECT_EQ(documento.CTe.procCTe.nProt, "");
        EXPECT_FALSE(EhProcessado(documento.XMLOriginal(), "cteProc"));
        // The scripted reply is still valid against its schema, so the outcome comes from its
        // content and not from a malformed answer.
        EXPECT_EQ(ErrosDeEsquema(teste.Componente.WebServices().Enviar().RetWS, Esquema("retCTe_v3.00.xsd")), "");
    }
}

// The model chooses the service, not the synchronous flag. CT-e OS goes plain with a SOAP header,
// GTV-e goes packed without one, and the reply to either brings the protocol directly.
TEST(ROZuCTeRecepcaoHttps, TheCTeOSAndTheGTVeGoToTheirOwnServices) {
    const struct {
        const char* caso;
        TModeloCTe modelo;
        bool sincrono;
        const char* acao;
        bool cabecalho;
        const char* raiz;  // of the document sent
        bool compactado;
        const char* retorno;     // schema of the reply
        const char* processado;  // root of the processed document
        const char* esquemaProcessado;
        // For GTV-e the flag shows only in the reply's file name: "5-rec.xml" when false,
        // "5-pro-lot.xml" when true. For CT-e OS both cases give "5-pro-lot.xml".
        std::set<std::string> arquivos;
    } casos[] = {
        {"CT-e OS",
         moCTeOS,
         false,
         "cteOSRecepcao",
         true,
         "CTeOS",
         false,
         "retCTeOS_v3.00.xsd",
         "cteOSProc",
         "procCTeOS_v3.00.xsd",
         {"5-env-lot.xml", "5-pro-lot.xml"}},
        {"CT-e OS asked synchronous",
         moCTeOS,
         true,
         "cteOSRecepcao",
         true,
         "CTeOS",
         false,
         "retCTeOS_v3.00.xsd",
         "cteOSProc",
         "procCTeOS_v3.00.xsd",
         {"5-env-lot.xml", "5-pro-lot.xml"}},
        {"GTV-e",
         moGTVe,
         false,
         "CTeRecepcaoGTVe",
         false,
         "GTVe",
         true,
         "retGTVe_v3.00.xsd",
         "GTVeProc",
         "procGTVe_v3.00.xsd",
         {"5-env-lot.xml", "5-rec.xml"}},
        {"GTV-e synchronous",
         moGTVe,
         true,
         "CTeRecepcaoGTVe",
         false,
         "GTVe",
         true,
         "retGTVe_v3.00.xsd",
         "GTVeProc",
         "procGTVe_v3.00.xsd",
         {"5-env-lot.xml", "5-pro-lot.xml"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("", {}, c.modelo);
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.Config().Geral().Salvar = true;
        Conhecimento& documento = teste.NovoDocumentoDoAmbiente(5);

        ASSERT_TRUE(teste.Componente.Enviar(int64_t{5}, false, c.sincrono));

        // One request only: these documents are never polled.
        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        ASSERT_EQ(PedidosDaAcao(autoridade, c.acao).size(), 1u);
        EXPECT_EQ(TemCabecalho(pedidos[0]), c.cabecalho);
        // A packed body is Base64 and cannot be compared as XML, so the text unpacked by the
        // authority is used for it.
        const std::string enviado =
            c.compactado ? pedidos[0].Descompactado : LerConteudoTag(pedidos[0].CorpoBytes, "cteDadosMsg");
        EXPECT_EQ(enviado, ElementoAssinado(documento, c.raiz));

        EXPECT_EQ(ErrosDeEsquema(teste.Componente.WebServices().Enviar().RetWS, Esquema(c.retorno)), "");
        EXPECT_TRUE(documento.Confirmado());
        EXPECT_TRUE(EhProcessado(documento.XMLOriginal(), c.processado));
        EXPECT_EQ(ErrosDeEsquema(documento.XMLOriginal(), Esquema(c.esquemaProcessado)), "");
        EXPECT_EQ(NomesEm(teste.Pasta + "/docs"), c.arquivos);
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeRecepcao, stCTeIdle}));
    }
}

// Both refusals come from the component's own checks, so the proof is an empty request list as
// well as the message.
TEST(ROZuCTeRecepcaoHttps, NothingReachesTheAuthorityWhenADocumentCannotGo) {
    const struct {
        const char* caso;
        std::function<void(ComponenteServicosTeste&, Conhecimento&)> preparar;
        // For the second case, CFOP 12 is written with four digits as "0012". The pattern wants 1,
        // 2, 3, 5, 6 or 7 in first place, so the leading zero fails it.
        std::string mensagem;
    } casos[] = {
        {"a homologation document and a component in production",
         [](ComponenteServicosTeste& t, Conhecimento&) { t.Config().WebServices().Ambiente = taProducao; },
         "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"},
        {"a document that fails its schema", [](ComponenteServicosTeste&, Conhecimento& d) { d.CTe.ide.CFOP = 12; },
         "Falha na validação dos dados do Conhecimento: 9\r\n\r\n1839 - Element "
         "'{http://www.portalfiscal.inf.br/cte}CFOP': [facet 'pattern'] The value '0012' is not accepted by the "
         "pattern '[123567][0-9]([0-9][1-9]|[1-9][0-9])'."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        Conhecimento& documento = teste.NovoDocumentoDoAmbiente(9);
        // Runs after the document exists: switching the component to production then leaves the
        // document in homologation, which is the mismatch wanted.
        c.preparar(teste, documento);

        // These checks raise EROZuCTeException. The size limit in the next test also stops a lot
        // before any request, but raises the type used for refusals by the authority.
        const std::string mensagem =
            MensagemDe<EROZuCTeException>([&] { teste.Componente.Enviar(int64_t{9}, false, false); });
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_TRUE(autoridade.Requisicoes().empty());
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// Fifty documents fill the lot: a first lot shows its length, then the first document takes NF-e keys (76
// characters each) and observation characters up to the limit.
TEST(ROZuCTeRecepcaoHttps, ALotOf512000CharactersGoesAndOneMoreStaysHome) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    std::vector<Conhecimento*> documentos;
    for (int nCT = 1; nCT <= 50; ++nCT) {
        Conhecimento& documento = teste.NovoDocumentoDoAmbiente(nCT);
        // Forty keys in each of fifty documents make 2000 keys, or 152000 characters, which brings
        // the lot near the limit before the first document is topped up.
        for (int i = 0; i < 40; ++i) documento.CTe.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFeFixture();
        // "Ação" is 4 characters but 6 bytes. Fifty of them make the lot at least 100 bytes longer
        // than its character count, so a limit counted in bytes would refuse the full lot below.
        documento.CTe.compl_.xObs = "Ação";
        documentos.push_back(&documento);
    }
    TCTeRecepcao& recepcao = teste.Componente.WebServices().Enviar();

    // Refusing the measuring lot keeps its documents unconfirmed, and DadosMsg can still be read
    // after the exception.
    autoridade.DefinirRegras(json::array({RegraDaAcao("cteRecepcaoLote", {{"cStat", 214}, {"xMotivo", Rejeicao214}})}));
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(int64_t{1}, false, false); }), Rejeicao214);
    const size_t medido = Utf8Length(recepcao.DadosMsg);
    // Must stop the test, because 512000 - medido is unsigned and would wrap to a huge number if
    // the lot were already longer.
    ASSERT_LT(medido, 512000u);
    // An empty rule list brings back the default answers, so the next lot is accepted.
    autoridade.DefinirRegras(json::array());

    // 15 + 44 + 17 = 76 characters for each added key, tags included.
    const size_t chave = std::string("<infNFe><chave>").size() + 44 + std::string("</chave></infNFe>").size();
    // With 200 characters missing, 200 and 124 each take a key and 48 ends the loop. Testing falta
    // >= chave first keeps the unsigned subtraction from wrapping.
    for (size_t falta = 512000 - medido; falta >= chave; falta -= chave)
        documentos[0]->CTe.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFeFixture();
    // Fills the remainder, 48 in that example and 75 at most. The element already has text, so no
    // tags are added and each x counts as exactly one character.
    documentos[0]->CTe.compl_.xObs += std::string((512000 - medido) % chave, 'x');
    ASSERT_TRUE(teste.Componente.Enviar(int64_t{1}, false, false));
    EXPECT_EQ(Utf8Length(recepcao.DadosMsg), 512000u);
    const auto lotes = PedidosDaAcao(autoridade, "cteRecepcaoLote");
    ASSERT_EQ(lotes.size(), 2u);
    const std::string lote = LerConteudoTag(lotes[1].CorpoBytes, "cteDadosMsg");
    EXPECT_EQ(lote, recepcao.DadosMsg);
    size_t quantos = 0;
    // "<enviCTe xmlns=" does not match, because the mark needs "<" directly before "CTe". Only the
    // documents are counted.
    for (size_t p = lote.find("<CTe xmlns="); p != std::string::npos; p = lote.find("<CTe xmlns=", p + 1)) ++quantos;
    EXPECT_EQ(quantos, 50u);
    for (Conhecimento* documento : documentos) EXPECT_TRUE(documento->Confirmado());

    const size_t antes = autoridade.Requisicoes().size();
    // One character makes 512001. The limit is 500 * 1024, and 512001 / 1024 still shows as 500
    // without decimals, so the message names 500 twice.
    documentos[0]->CTe.compl_.xObs += "x";
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(int64_t{1}, false, false); }),
              "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
    EXPECT_EQ(autoridade.Requisicoes().size(), antes);
    EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
}

// A refused reception gives no lot to ask about, so polling must not start. TratarErros only
// decides how the failure reaches the caller, as false or as an exception; requests, log and
// status changes are the same.
TEST(ROZuCTeRecepcaoHttps, ARefusedLotIsNotPolledAndAHandledRefusalReturnsFalse) {
    for (bool tratar : {false, true}) {
        SCOPED_TRACE(tratar ? "handled" : "raised");
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        teste.TratarErros = tratar;
        autoridade.DefinirRegras(
            json::array({RegraDaAcao("cteRecepcaoLote", {{"cStat", 214}, {"xMotivo", Rejeicao214}})}));
        teste.NovoDocumentoDoAmbiente(3);

        if (tratar)
            EXPECT_FALSE(teste.Componente.Enviar(int64_t{3}, false, false));
        else
            EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Enviar(int64_t{3}, false, false); }),
                      Rejeicao214);
        EXPECT_EQ(autoridade.Requisicoes().size(), 1u);
        EXPECT_TRUE(PedidosDaAcao(autoridade, "cteRetRecepcao").empty());
        // The error must be the last entry, so nothing may be logged after it, whether it was
        // handled or raised.
        EXPECT_EQ(teste.Log.back(), std::string("ERRO: ") + Rejeicao214);
        EXPECT_TRUE(teste.Esperas.empty());
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeRecepcao, stCTeIdle}));
    }
}

TEST(ROZuCTeRecepcaoHttps, OnlyConfirmedDocumentsArePrinted) {
    for (bool comImpressao : {true, false}) {
        SCOPED_TRACE(comImpressao ? "printing component" : "no printing component");
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        TDACTEGravador gravador;
        // Without a printing component the request to print is ignored and the send still
        // succeeds.
        if (comImpressao) teste.Componente.SetDACTE(&gravador);
        // The protocols are matched to the documents by position: the empty object keeps the
        // default authorisation for the first, and the second gets 539. The sequence 104 finishes
        // the lot at the first query.
        autoridade.DefinirRegras(json::array(
            {RegraDaAcao("cteRecepcaoLote", {{"sequencia", json::array({104})},
                                             {"protocolos", json::array({json::object(), {{"cStat", 539}}})}})}));
        Conhecimento& confirmado = teste.NovoDocumentoDoAmbiente(1);
        teste.NovoDocumentoDoAmbiente(2);

        // Returns true although document 2 was rejected: one confirmed document is enough.
        EXPECT_TRUE(teste.Componente.Enviar(int64_t{4}, true, false));
        ASSERT_EQ(gravador.Chamadas.size(), comImpressao ? 1u : 0u);
        if (comImpressao) {
            EXPECT_EQ(gravador.Chamadas[0].Operacao, "ImprimirDACTe");
            // Compares addresses, so the printing component must be given the data of the listed
            // document itself and not a copy.
            EXPECT_EQ(gravador.Chamadas[0].CTe, &confirmado.CTe);
        }
    }
}

}  // namespace rozu_cte_web_services_recepcao_test
