// The manifest list: loading texts, files and streams that hold several manifests, names and saving, and mail.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DAMDFEGravador.h"
#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "TestMensagem.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/mdfe/ROZuMDFeManifestos.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

using namespace mdfe;
using namespace mdfe_teste;
using nlohmann::json;

namespace {

// Each case of this suite is skipped, not failed, where the schema folder is not found.
class ManifestosTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    }
};

// The generated text of a fixture manifest of number nMDF, without its declaration.
std::string Gerado(int nMDF) {
    // The component lives only for this call; the text is returned by value, so nothing refers to
    // it afterwards. The declaration is removed because the callers join several of these texts
    // into one.
    ComponenteMDFeTeste t;
    return RetirarDeclaracaoXML(t.NovoManifesto(nMDF).GerarXML());
}

// A signed manifest of number nMDF with the fixture's protocol, as the processed text without its declaration.
std::string Processado(int nMDF) {
    ComponenteMDFeTeste t;
    Manifesto& doc = t.NovoManifesto(nMDF);
    // The order matters: the manifest is signed first, then the protocol is put into the model,
    // and the last GerarXML gives the signed manifest wrapped in mdfeProc together with that
    // protocol.
    doc.Assinar();
    PreencherProtocolo(doc.MDFe.procMDFe);
    return RetirarDeclaracaoXML(doc.GerarXML());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Loading

TEST_F(ManifestosTest, EveryManifestOfTheTextBecomesOneItemWithItsOwnProtocolState) {
    const std::string m1 = Gerado(1), m2 = Gerado(2), proc = Processado(3);
    // A search with rfind from position 0 can match only at the start, so this is a "starts with"
    // test. It stops the case early if the helper did not produce the wrapped form that two of the
    // rows rely on.
    ASSERT_EQ(proc.rfind("<mdfeProc ", 0), 0u) << proc.substr(0, 60);
    const struct {
        const char* Caso;
        std::string Texto;
        // This list and the two after it run in parallel, one entry for each expected item. An
        // empty one also means that LoadFromString must return false.
        std::vector<int> Numeros;
        std::vector<std::string> Protocolos;
        std::vector<std::string> Fechamentos;
    } casos[] = {
        {"two MDFe back to back", m1 + m2, {1, 2}, {"", ""}, {"</MDFe>", "</MDFe>"}},
        {"one mdfeProc", std::string(DeclaracaoXMLUTF8) + proc, {3}, {"931240000000123"}, {"</mdfeProc>"}},
        {"a bare manifest, then an mdfeProc",
         m1 + "\r\n" + proc,
         {1, 3},
         {"", "931240000000123"},
         {"</MDFe>", "</mdfeProc>"}},
        {"no closing tag", "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe>", {}, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuMDFe componente;
        TManifestos& lista = componente.Manifestos();
        EXPECT_EQ(lista.LoadFromString(c.Texto), !c.Numeros.empty());
        std::vector<int> numeros;
        std::vector<std::string> protocolos, fechamentos;
        for (const Manifesto& item : lista) {
            numeros.push_back(item.MDFe.Ide.nMDF);
            protocolos.push_back(item.MDFe.procMDFe.nProt);
            // The last closing tag shows where the text of the item was cut: an item taken from an
            // mdfeProc has to keep its wrapper and not shrink to the inner MDFe.
            fechamentos.push_back(item.XMLOriginal().substr(item.XMLOriginal().rfind("</")));
            // Every item gets a declaration of its own, although the input has one at most and, in
            // most rows, none.
            EXPECT_EQ(item.XMLOriginal().rfind(DeclaracaoXMLUTF8, 0), 0u);
        }
        EXPECT_EQ(numeros, c.Numeros);
        EXPECT_EQ(protocolos, c.Protocolos);
        EXPECT_EQ(fechamentos, c.Fechamentos);
    }
}

TEST_F(ManifestosTest, LoadFromFileSkipsAByteOrderMarkAndNamesTheItemsAndSigningLeavesTheFileOfSeveralAlone) {
    ComponenteMDFeTeste t;
    // With saving on, signing writes a file, which is what makes the check of the shared file
    // below meaningful.
    t.Config().Arquivos().Salvar = true;
    const std::string arquivo = t.Pasta + "/dois.xml";
    // The three leading bytes are the UTF-8 byte order mark. The line feed between the manifests
    // is not part of either and must not disturb the split.
    const std::string conteudo = "\xEF\xBB\xBF" + std::string(DeclaracaoXMLUTF8) + Gerado(1) + "\n" + Gerado(2);
    GravarArquivoAtomico(arquivo, conteudo);
    TManifestos& lista = t.Componente.Manifestos();
    ASSERT_TRUE(lista.LoadFromFile(arquivo));
    ASSERT_EQ(lista.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lista[i].NomeArq, arquivo);
        EXPECT_EQ(lista[i].MDFe.Ide.nMDF, i + 1);
    }

    lista[0].Assinar();
    // Both items carry the name of this file. Had signing the first one saved under that name, the
    // second manifest would be lost, so the file has to keep its bytes.
    EXPECT_EQ(LerArquivoBytes(arquivo), conteudo);
    // The signed text goes to the name calculated from the key of the item instead.
    const std::string proprio = lista[0].CalcularNomeArquivoCompleto();
    EXPECT_EQ(LerArquivoBytes(proprio), lista[0].XMLAssinado());

    std::stringstream stream(Gerado(7) + Gerado(8));
    // The stream is left at its end on purpose: the load has to go back to the start by itself, or
    // it would find no manifest.
    stream.seekg(0, std::ios::end);
    TROZuMDFe outro;
    ASSERT_TRUE(outro.Manifestos().LoadFromStream(stream));
    ASSERT_EQ(outro.Manifestos().Count(), 2);
    EXPECT_EQ(outro.Manifestos()[1].MDFe.Ide.nMDF, 8);
    // A stream has no file name to hand on, unlike the items loaded from a file above.
    EXPECT_EQ(outro.Manifestos()[1].NomeArq, "");
}

TEST_F(ManifestosTest, ASignedTextStaysSignedByteForByteAndAnUnsignedOneIsSignedOnDemand) {
    ComponenteMDFeTeste origem;
    Manifesto& fonte = origem.NovoManifesto();
    fonte.Assinar();
    const std::string assinado = fonte.XMLAssinado();
    const std::string naoAssinado = origem.NovoManifesto(124).GerarXML();

    ComponenteMDFeTeste t;
    TManifestos& lista = t.Componente.Manifestos();
    // Both texts still have their declaration, so a second one stands in the middle of the joined
    // text and the split has to cope with it.
    ASSERT_TRUE(lista.LoadFromString(assinado + naoAssinado));
    ASSERT_EQ(lista.Count(), 2);
    // The signature covers the exact content, so the loaded text must be kept and not rebuilt from
    // the model: a changed byte in the signed part would break it.
    EXPECT_EQ(lista[0].XMLOriginal(), assinado);
    EXPECT_EQ(lista[0].XMLAssinado(), lista[0].XMLOriginal());
    EXPECT_EQ(lista[0].MDFe.emit.xNome, NomeEmitenteAcentuado);
    EXPECT_TRUE(lista[0].VerificarAssinatura()) << lista[0].ErroValidacao();

    // Saved back and streamed, the bytes are exactly what was loaded.
    ASSERT_TRUE(lista[0].GravarXML("", t.Pasta + "/copia"));
    // The name was passed empty, so the file is found through NomeArq, which the save has set.
    EXPECT_EQ(LerArquivoBytes(lista[0].NomeArq), assinado);
    // The stream starts with other content to show that GravarStream replaces it rather than
    // adding the manifest behind it.
    std::stringstream stream("anterior, mais longo que nada");
    EXPECT_TRUE(lista[0].GravarStream(stream));
    EXPECT_EQ(stream.str(), assinado);
    // Generating again after a load must not drop the signature as long as the model is unchanged.
    EXPECT_EQ(lista[0].GerarXML(), assinado);

    // The unsigned text is compared first, because asking for XMLAssinado on the next line signs
    // the item.
    EXPECT_EQ(lista[1].XMLOriginal(), naoAssinado);
    EXPECT_TRUE(XMLPossuiAssinatura(lista[1].XMLAssinado()));
    EXPECT_TRUE(lista[1].VerificarAssinatura()) << lista[1].ErroValidacao();
}

TEST_F(ManifestosTest, EachReferenceIsDecodedOnceSoAFieldNeverTurnsIntoMarkup) {
    ComponenteMDFeTeste t;
    Manifesto& fonte = t.NovoManifesto();
    // The name is the literal text &lt;b&gt;, so the writer escapes its ampersands and gives
    // &amp;lt;b&amp;gt;. Decoding once returns the name as set; decoding twice would turn it into
    // <b>, which is markup.
    fonte.MDFe.emit.xNome = "&lt;b&gt;";
    const std::string xml = fonte.GerarXML();
    ASSERT_NE(xml.find("<xNome>&amp;lt;b&amp;gt;</xNome>"), std::string::npos);

    TROZuMDFe componente;
    ASSERT_TRUE(componente.Manifestos().LoadFromString(xml));
    EXPECT_EQ(componente.Manifestos()[0].MDFe.emit.xNome, "&lt;b&gt;");
}

// ---------------------------------------------------------------------------------------------------------------
// Names and saving

TEST_F(ManifestosTest, ANameWithAFolderWinsAndEmptyArgumentsUseTheDatedFolder) {
    ComponenteMDFeTeste t;
    t.Config().Arquivos().EmissaoPathMDFe = true;
    t.Config().Arquivos().SetSepararPorMes(true);
    Manifesto& doc = t.NovoManifesto();

    // A manifest that was added but never generated has no key, and the file name is built from
    // the key.
    TROZuMDFe semChave;
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { semChave.Manifestos().Add().CalcularNomeArquivoCompleto(); }),
              "ID Inválido. Impossível Salvar XML");

    // The name already has a folder, so the folder given as second argument must be ignored, and
    // line for line the file must hold the text of the item.
    const std::string comPasta = t.Pasta + "/escolhida/Ação.xml";
    ASSERT_TRUE(doc.GravarXML(comPasta, t.Pasta + "/ignorada"));
    EXPECT_EQ(doc.NomeArq, comPasta);
    EXPECT_EQ(LerArquivoBytes(comPasta), doc.XMLOriginal());
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/ignorada"), std::vector<std::string>{});

    // The calculated name does not depend on where the file was last saved: it uses the configured
    // folder, 202403 for the emission in March 2024, and the key.
    EXPECT_EQ(doc.CalcularNomeArquivoCompleto(), t.Pasta + "/mdfe/202403/" + doc.NumID() + "-mdfe.xml");
    // A bare name has no folder of its own, so here the second argument does count.
    ASSERT_TRUE(doc.GravarXML("so-nome.xml", t.Pasta + "/dada"));
    EXPECT_EQ(doc.NomeArq, t.Pasta + "/dada/so-nome.xml");

    // A new number renames the file in its folder on the next generation.
    doc.MDFe.Ide.nMDF = 125;
    // The number is part of the key, so generating gives a new key. The file name follows it,
    // while the folder stays the one of the last save.
    doc.GerarXML();
    EXPECT_EQ(doc.NomeArq, t.Pasta + "/dada/" + doc.NumID() + "-mdfe.xml");
    EXPECT_NE(doc.NumID(), ChaveMDFeTeste);
}

TEST_F(ManifestosTest, TheListSavesEachItemUnderItsKeyAndRefusesOneNameForSeveral) {
    ComponenteMDFeTeste t;
    TManifestos& lista = t.Componente.Manifestos();
    // Saving an empty list succeeds, as there is nothing that could fail.
    EXPECT_TRUE(lista.GravarXML(t.Pasta + "/vazia/"));
    t.NovoManifesto(1).GerarXML();
    t.NovoManifesto(2).GerarXML();

    // The slash at the end marks this as a folder, so each item gets its own name below it; the
    // path further down ends in a file name and is taken as one.
    const std::string pasta = t.Pasta + "/lote/";
    ASSERT_TRUE(lista.GravarXML(pasta));
    EXPECT_EQ(ArquivosAbaixo(pasta), (std::vector<std::string>{pasta + lista[0].NumID() + "-mdfe.xml",
                                                               pasta + lista[1].NumID() + "-mdfe.xml"}));
    EXPECT_EQ(LerArquivoBytes(pasta + lista[1].NumID() + "-mdfe.xml"), lista[1].XMLOriginal());

    const std::string umNome = t.Pasta + "/um/manifesto.xml";
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { lista.GravarXML(umNome); }),
              "Não é possível gravar 2 MDF-e no mesmo arquivo: " + umNome);
    // The refusal comes before the first write: no file is left behind, not even that of the first
    // item.
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/um"), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------------------------
// Mail and printing

TEST_F(ManifestosTest, TheMailCarriesTheXmlAndThePdfTheDAMDFEReports) {
    // The last row asks for a PDF while no printing component is set: the mail must still go out
    // with the XML alone, without an exception.
    const struct {
        const char* Caso;
        bool EnviaPDF;
        bool ComImpressora;
        const char* NomeDocumento;
        std::string PDF;  // the attachment's name; empty for none
    } casos[] = {
        {"XML only", false, true, "", ""},
        {"XML and PDF", true, true, "", std::string(ChaveMDFeTeste) + "-mdfe.pdf"},
        {"PDF under a document name", true, true, "viagem-123.pdf", "viagem-123.pdf"},
        {"PDF asked without a printing component", true, false, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        TPeerSmtp peer({"--auth", "none"});
        TROZuMail mail;
        mail.SetHost("127.0.0.1");
        // The test server is started first because its port is known only then.
        mail.SetPort(peer.Porta());
        mail.TimeOut = 5000;
        mail.From = "fiscal@empresa.test";
        t.Componente.SetMAIL(&mail);
        TDAMDFEGravador impressora;
        impressora.SetPathPDF(t.Pasta + "/pdf/");
        impressora.SetNomeDocumento(c.NomeDocumento);
        if (c.ComImpressora) t.Componente.SetDAMDFE(&impressora);

        Manifesto& doc = t.NovoManifesto();
        doc.Assinar();
        TStringList mensagem;
        mensagem.Add("Segue o MDF-e da Ação.");
        doc.EnviarEmail("cliente@destino.test", "MDF-e 123", &mensagem, c.EnviaPDF);

        const auto sessoes = peer.Sessoes(1);
        ASSERT_EQ(sessoes.size(), 1u);
        ASSERT_EQ(sessoes[0]["messages"].size(), 1u);
        const json m = EstruturaMime(sessoes[0]["messages"][0]["data"]);
        std::map<std::string, std::string> anexos;
        // Parts without a file name, such as the message text, are passed over, so the map holds
        // attachments only.
        for (const json& p : m["parts"])
            if (p["filename"].is_string()) anexos[p["filename"]] = DecodificarBase64(p["payload"]);
        // The count is checked before the lookups below, since reading a missing name from a
        // std::map adds an empty entry instead of failing.
        ASSERT_EQ(anexos.size(), c.PDF.empty() ? 1u : 2u) << m["parts"].dump(1);
        EXPECT_EQ(anexos[doc.NumID() + "-mdfe.xml"], doc.XMLOriginal());
        if (!c.PDF.empty()) {
            EXPECT_EQ(anexos[c.PDF].rfind("%PDF-", 0), 0u);
        }
        // Sending changes the status of the component, which has to be back at idle afterwards.
        EXPECT_EQ(t.Componente.Status(), stMDFeIdle);
    }
}

TEST_F(ManifestosTest, WithoutAMailOrPrintingComponentTheManifestIsRefused) {
    ComponenteMDFeTeste t;
    Manifesto& doc = t.NovoManifesto();
    // The manifest is not generated or signed here; the missing mail component alone is enough for
    // the refusal.
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { doc.EnviarEmail("cliente@destino.test", "MDF-e"); }),
              "Componente ROZuMail não associado");
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { doc.Imprimir(); }), "Componente DAMDFE não associado.");
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { t.Componente.Manifestos().ImprimirPDF(); }),
              "Componente DAMDFE não associado.");

    TDAMDFEGravador impressora;
    impressora.SetPathPDF(t.Pasta + "/pdf/");
    // The same manifest that was refused prints once the component is attached, so the refusals
    // left nothing behind that blocks it.
    t.Componente.SetDAMDFE(&impressora);
    doc.GerarXML();
    doc.ImprimirPDF();
    t.Componente.Manifestos().Imprimir();
    ASSERT_EQ(impressora.Chamadas.size(), 2u);
    // Printing one manifest hands over the address of its own model, not of a copy.
    EXPECT_EQ(impressora.Chamadas[0].MDFe, &doc.MDFe);
    EXPECT_EQ(impressora.Chamadas[1].Operacao, "ImprimirDAMDFe");
    // Printing the list passes no single model: the null pointer stands for all manifests of the
    // list.
    EXPECT_EQ(impressora.Chamadas[1].MDFe, nullptr);
}
