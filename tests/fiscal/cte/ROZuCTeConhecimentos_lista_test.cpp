// The CT-e document list: loading texts, files and streams that hold several documents, saving, and mail.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ConhecimentoFixture.h"
#include "DACTEGravador.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

using namespace cte;
using namespace cte_teste;
using nlohmann::json;

namespace {

std::string DadoCTe(const std::string& Nome) { return LerArquivoBytes(ArquivoDadosTeste("cte/" + Nome)); }

// The generated text of a fixture document of number nCT, without its declaration.
std::string Gerado(int nCT) {
    ComponenteCTeTeste t;
    return RetirarDeclaracaoXML(t.NovoDocumento(nCT).GerarXML());
}

// The closing tag a loaded piece ends in: its wrapper's when processed, else its document element's.
std::string UltimoFechamento(const Conhecimento& Item) {
    if (Item.XMLOriginal().find("<cteProc") != std::string::npos) return "</cteProc>";
    const int modelo = Item.CTe.ide.modelo;
    return "</" + ModeloCTeToNome(modelo == 67 ? moCTeOS : modelo == 64 ? moGTVe : moCTe) + ">";
}

std::vector<int> Modelos(const TConhecimentos& Lista) {
    std::vector<int> modelos;
    for (const Conhecimento& item : Lista) modelos.push_back(item.CTe.ide.modelo);
    return modelos;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Loading

TEST(ConhecimentosCarga, EveryDocumentOfTheTextBecomesOneItemWhateverItsKindOrWrapper) {
    const std::string cte1 = Gerado(1234), cte2 = Gerado(1235);
    const std::string proc = RetirarDeclaracaoXML(DadoCTe("cteProc_rodoviario.xml"));
    const std::string os = RetirarDeclaracaoXML(DadoCTe("cteos67.xml"));
    const std::string gtve = RetirarDeclaracaoXML(DadoCTe("gtve64.xml"));
    const struct {
        const char* Caso;
        std::string Texto;
        std::vector<int> Modelos;
        std::vector<int> Numeros;
    } casos[] = {
        {"two CT-e with a line break", std::string(DeclaracaoXMLUTF8) + cte1 + "\r\n" + cte2, {57, 57}, {1234, 1235}},
        {"two CT-e back to back", cte1 + cte2, {57, 57}, {1234, 1235}},
        {"a cteProc", DadoCTe("cteProc_rodoviario.xml"), {57}, {1}},
        {"a CT-e, then a cteProc", cte1 + "\n" + proc, {57, 57}, {1234, 1}},
        {"a cteProc, then a CT-e", proc + cte2, {57, 57}, {1, 1235}},
        {"CT-e and CT-e OS mixed", cte1 + os + cte2 + gtve, {57, 67, 57, 64}, {1234, 124, 1235, 125}},
        {"no closing tag", "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte>", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuCTe componente;
        TConhecimentos& lista = componente.Conhecimentos();
        EXPECT_EQ(lista.LoadFromString(c.Texto), !c.Modelos.empty());
        EXPECT_EQ(Modelos(lista), c.Modelos);
        std::vector<int> numeros;
        for (const Conhecimento& item : lista) numeros.push_back(item.CTe.ide.nCT);
        EXPECT_EQ(numeros, c.Numeros);
        for (const Conhecimento& item : lista) {
            EXPECT_EQ(item.XMLOriginal().rfind(DeclaracaoXMLUTF8, 0), 0u);
            EXPECT_TRUE(EndsStr(UltimoFechamento(item), item.XMLOriginal())) << UltimoFechamento(item);
        }
    }
}

TEST(ConhecimentosCarga, AProcessedDocumentKeepsItsProtocolAndAnEmptyLoadKeepsEarlierItems) {
    TROZuCTe componente;
    TConhecimentos& lista = componente.Conhecimentos();
    const std::string proc = DadoCTe("cteProc_rodoviario.xml");
    ASSERT_TRUE(lista.LoadFromString(proc));
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista[0].CTe.procCTe.nProt, TextoEntreMarcas(proc, "<nProt>", "</nProt>"));
    EXPECT_FALSE(lista[0].CTe.procCTe.nProt.empty());
    EXPECT_EQ(lista[0].cStat(), 100);
    EXPECT_TRUE(lista[0].Confirmado());

    EXPECT_TRUE(lista.LoadFromString("texto sem documento"));
    EXPECT_EQ(lista.Count(), 1);
}

TEST(ConhecimentosCarga, LoadFromFileSkipsAByteOrderMarkAndNamesOnlyTheItemsItAdded) {
    const std::string tres = Gerado(1) + "\n" + Gerado(2) + "\n" + Gerado(3), antes = Gerado(9);
    ComponenteCTeTeste t;
    const std::string arquivo = t.Pasta + "/tres.xml";
    GravarArquivoAtomico(arquivo, "\xEF\xBB\xBF" + std::string(DeclaracaoXMLUTF8) + tres);
    TConhecimentos& lista = t.Componente.Conhecimentos();
    lista.LoadFromString(antes);
    ASSERT_TRUE(lista.LoadFromFile(arquivo));
    ASSERT_EQ(lista.Count(), 4);
    EXPECT_EQ(lista[0].NomeArq, "");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(lista[i].NomeArq, arquivo);
        EXPECT_EQ(lista[i].CTe.ide.nCT, i);
        EXPECT_EQ(lista[i].XMLOriginal().rfind(DeclaracaoXMLUTF8, 0), 0u);
    }

    std::stringstream stream(Gerado(7) + Gerado(8));
    stream.seekg(0, std::ios::end);
    TROZuCTe outro;
    ASSERT_TRUE(outro.Conhecimentos().LoadFromStream(stream));
    ASSERT_EQ(outro.Conhecimentos().Count(), 2);
    EXPECT_EQ(outro.Conhecimentos()[1].CTe.ide.nCT, 8);
    EXPECT_EQ(outro.Conhecimentos()[1].NomeArq, "");
}

TEST(ConhecimentosCarga, ASignedTextStaysSignedByteForByteAndAnUnsignedOneIsSignedOnDemand) {
    ComponenteCTeTeste origem;
    Conhecimento& fonte = origem.NovoDocumento();
    fonte.Assinar();
    const std::string assinado = fonte.XMLAssinado();
    const std::string naoAssinado = origem.NovoDocumento(1300).GerarXML();

    ComponenteCTeTeste t;
    TConhecimentos& lista = t.Componente.Conhecimentos();
    ASSERT_TRUE(lista.LoadFromString(assinado + naoAssinado));
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista[0].XMLOriginal(), assinado);
    EXPECT_EQ(lista[0].XMLAssinado(), lista[0].XMLOriginal());
    EXPECT_EQ(lista[0].CTe.emit.xNome, NomeEmitenteAcentuado);
    EXPECT_TRUE(lista[0].VerificarAssinatura()) << lista[0].ErroValidacao();

    // Saved back, the file holds exactly what was loaded.
    ASSERT_TRUE(lista[0].GravarXML("", t.Pasta + "/copia"));
    EXPECT_EQ(LerArquivoBytes(lista[0].NomeArq), assinado);

    // Generated again from what was read, the text is the same, signature included.
    EXPECT_EQ(lista[0].GerarXML(), assinado);

    EXPECT_EQ(lista[1].XMLOriginal(), naoAssinado);
    const std::string assinadoAgora = lista[1].XMLAssinado();
    EXPECT_TRUE(XMLPossuiAssinatura(assinadoAgora));
    EXPECT_TRUE(Xmlsec1Aceita(assinadoAgora, t.Pasta));
}

TEST(ConhecimentosCarga, EachReferenceIsDecodedOnceSoAFieldNeverTurnsIntoMarkup) {
    const std::string nome = "Ação &lt;/xNome&gt; &amp; Cia";
    ComponenteCTeTeste t;
    Conhecimento& fonte = t.NovoDocumento();
    fonte.CTe.emit.xNome = nome;
    const std::string xml = fonte.GerarXML();

    TROZuCTe componente;
    ASSERT_TRUE(componente.Conhecimentos().LoadFromString(xml));
    EXPECT_EQ(componente.Conhecimentos()[0].CTe.emit.xNome, nome);
    EXPECT_EQ(componente.Conhecimentos()[0].CTe.emit.xFant, fonte.CTe.emit.xFant);
}

// ---------------------------------------------------------------------------------------------------------------
// Saving

TEST(ConhecimentosGravacao, ANameWithAFolderWinsAndEmptyArgumentsUseTheDatedFolder) {
    ComponenteCTeTeste t;
    t.Config().Arquivos().EmissaoPathCTe = true;
    t.Config().Arquivos().SetSepararPorMes(true);
    Conhecimento& doc = t.NovoDocumento();

    const std::string comPasta = t.Pasta + "/escolhida/Ação.xml";
    ASSERT_TRUE(doc.GravarXML(comPasta, t.Pasta + "/ignorada"));
    EXPECT_EQ(doc.NomeArq, comPasta);
    EXPECT_EQ(LerArquivoBytes(comPasta), doc.XMLOriginal());

    ASSERT_TRUE(doc.GravarXML());
    EXPECT_EQ(doc.NomeArq, t.Pasta + "/cte/202303/" + doc.NumID() + "-cte.xml");
    EXPECT_EQ(LerArquivoBytes(doc.NomeArq), doc.XMLOriginal());

    ASSERT_TRUE(doc.GravarXML("so-nome.xml", t.Pasta + "/dada"));
    EXPECT_EQ(doc.NomeArq, t.Pasta + "/dada/so-nome.xml");
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/ignorada"), std::vector<std::string>{});

    TROZuCTe semChave;
    EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { semChave.Conhecimentos().Add().CalcularNomeArquivoCompleto(); }),
              "ID Inválido. Impossível Salvar XML");
}

TEST(ConhecimentosGravacao, TheListSavesEachItemUnderItsKeyAndRefusesOneNameForSeveral) {
    ComponenteCTeTeste t;
    TConhecimentos& lista = t.Componente.Conhecimentos();
    EXPECT_TRUE(lista.GravarXML(t.Pasta + "/vazia/"));
    t.NovoDocumento(1).GerarXML();
    t.NovoDocumento(2).GerarXML();

    const std::string pasta = t.Pasta + "/lote/";
    ASSERT_TRUE(lista.GravarXML(pasta));
    EXPECT_EQ(ArquivosAbaixo(pasta),
              (std::vector<std::string>{pasta + lista[0].NumID() + "-cte.xml", pasta + lista[1].NumID() + "-cte.xml"}));
    EXPECT_EQ(LerArquivoBytes(pasta + lista[1].NumID() + "-cte.xml"), lista[1].XMLOriginal());

    const std::string umNome = t.Pasta + "/um/documento.xml";
    EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { lista.GravarXML(umNome); }),
              "Não é possível gravar 2 CT-e no mesmo arquivo: " + umNome);
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/um"), std::vector<std::string>{});

    lista.Delete(1);
    ASSERT_TRUE(lista.GravarXML(umNome));
    EXPECT_EQ(LerArquivoBytes(umNome), lista[0].XMLOriginal());
}

// ---------------------------------------------------------------------------------------------------------------
// Mail

TEST(ConhecimentosEmail, TheMailCarriesTheXmlAndThePdfOnlyWhenAskedAndPrintable) {
    const struct {
        const char* Caso;
        bool EnviaPDF;
        bool ComImpressora;
        bool ComPDF;
    } casos[] = {
        {"XML only", false, true, false},
        {"XML and PDF", true, true, true},
        {"PDF asked without a printing component", true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteCTeTeste t;
        TPeerSmtp peer({"--auth", "none"});
        TROZuMail mail;
        mail.SetHost("127.0.0.1");
        mail.SetPort(peer.Porta());
        mail.TimeOut = 5000;
        mail.From = "fiscal@empresa.test";
        t.Componente.SetMAIL(&mail);
        TDACTEGravador impressora;
        impressora.SetPathPDF(t.Pasta + "/pdf/");
        if (c.ComImpressora) t.Componente.SetDACTE(&impressora);

        Conhecimento& doc = t.NovoDocumento();
        doc.Assinar();
        TStringList mensagem;
        mensagem.Add("Segue o CT-e da Ação.");
        doc.EnviarEmail("cliente@destino.test", "CT-e 1234", &mensagem, c.EnviaPDF);

        const auto sessoes = peer.Sessoes(1);
        ASSERT_EQ(sessoes.size(), 1u);
        ASSERT_EQ(sessoes[0]["messages"].size(), 1u);
        const json m = EstruturaMime(sessoes[0]["messages"][0]["data"]);
        std::map<std::string, std::string> anexos;
        for (const json& p : m["parts"])
            if (p["filename"].is_string()) anexos[p["filename"]] = DecodificarBase64(p["payload"]);
        ASSERT_EQ(anexos.size(), c.ComPDF ? 2u : 1u) << m["parts"].dump(1);
        EXPECT_EQ(anexos[doc.NumID() + "-cte.xml"], doc.XMLOriginal());
        if (c.ComPDF) {
            EXPECT_EQ(anexos[doc.NumID() + "-cte.pdf"].rfind("%PDF-", 0), 0u);
        }
        EXPECT_EQ(t.Componente.Status(), stCTeIdle);
    }
}

TEST(ConhecimentosEmail, WithoutAMailOrPrintingComponentTheDocumentIsRefused) {
    ComponenteCTeTeste t;
    Conhecimento& doc = t.NovoDocumento();
    EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { doc.EnviarEmail("cliente@destino.test", "CT-e"); }),
              "Componente ROZuMail não associado");
    EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { doc.Imprimir(); }), "Componente DACTE não associado.");
    EXPECT_EQ(MensagemDe<EROZuCTeException>([&] { t.Componente.Conhecimentos().ImprimirPDF(); }),
              "Componente DACTE não associado.");

    TDACTEGravador impressora;
    impressora.SetPathPDF(t.Pasta + "/pdf/");
    t.Componente.SetDACTE(&impressora);
    doc.ImprimirPDF();
    t.Componente.Conhecimentos().Imprimir();
    ASSERT_EQ(impressora.Chamadas.size(), 2u);
    EXPECT_EQ(impressora.Chamadas[0].CTe, &doc.CTe);
    EXPECT_EQ(impressora.Chamadas[1].Operacao, "ImprimirDACTe");
    EXPECT_EQ(impressora.Chamadas[1].CTe, nullptr);
}
