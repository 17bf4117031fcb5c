// What the CT-e, NF-e and MDF-e document lists do alike: loading texts, files and streams that hold several
// documents, signing on demand, file names and saving, mail and printing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CorreioLocal.h"
#include "PilhasDocumentos.h"
#include "TestMensagem.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace lista_documentos_test {
using namespace pilhas_teste;

namespace {

// Typed fixture whose parameter P describes one kind of document: its component, list, root tags,
// file suffix and messages. A test body reaches what differs between the kinds through P alone, so
// an expectation that holds for one kind only belongs in P and not in the body.
template <class P>
class ListaDocumentos : public TestePilha<P> {
protected:
    // The generated text of a fixture document of that number, without its declaration.
    static std::string Gerado(int Numero) {
        // The test component lives for this call only. The text returned is a value, and without a
        // declaration several of them can be joined into one text.
        typename P::Teste t;
        return RetirarDeclaracaoXML(P::Novo(t, Numero).GerarXML());
    }
    // Gives the document numbers in list order, so one comparison with a vector checks count,
    // order and identity of the items together.
    static std::vector<int> Numeros(typename P::Componente& C) {
        std::vector<int> numeros;
        for (auto& item : P::Lista(C)) numeros.push_back(P::Numero(item));
        return numeros;
    }
};

// Instantiates the whole suite once for each type in Pilhas, with NomesDasPilhas naming the
// instances in the test output.
TYPED_TEST_SUITE(ListaDocumentos, Pilhas, NomesDasPilhas);

// ---------------------------------------------------------------------------------------------------------------
// Loading

TYPED_TEST(ListaDocumentos, EveryDocumentOfTheTextBecomesOneItemWithItsOwnProtocol) {
    using P = TypeParam;
    // The base class depends on the type parameter, so its helpers have to be called through
    // this-> in a typed test.
    const std::string d1 = this->Gerado(1), d2 = this->Gerado(2), proc = P::Processado();
    // The expected protocol number is cut from the processed text itself. The assertion after it
    // stops the test when the cut finds nothing, since an empty number is what the table uses for
    // a document without a protocol.
    const std::string nProt = TextoEntreMarcas(proc, "<nProt>", "</nProt>");
    ASSERT_FALSE(nProt.empty());
    // The last closing tag tells the two forms apart: a bare document ends with its own root, a
    // processed one with the root that wraps document and protocol.
    const std::string bruto = "</" + std::string(P::Raiz) + ">",
                      processado = "</" + std::string(P::RaizProcessada) + ">";
    const int n = P::NumeroProcessado;
    // Each row gives a text and, per item expected from it, the number, the protocol and the last
    // closing tag. The three vectors run in parallel, so a new row needs the same length in all of
    // them.
    const struct {
        const char* Caso;
        std::string Texto;
        std::vector<int> Numeros;
        std::vector<std::string> Protocolos;
        std::vector<std::string> Fechamentos;
    } casos[] = {
        {"two with a line break", std::string(DeclaracaoXMLUTF8) + d1 + "\r\n" + d2, {1, 2}, {"", ""}, {bruto, bruto}},
        {"two back to back", d1 + d2, {1, 2}, {"", ""}, {bruto, bruto}},
        {"one processed", std::string(DeclaracaoXMLUTF8) + proc, {n}, {nProt}, {processado}},
        {"bare, then processed", d1 + "\r\n  " + proc, {1, n}, {"", nProt}, {bruto, processado}},
        {"processed, then bare", proc + d2, {n, 2}, {nProt, ""}, {processado, bruto}},
        {"no closing tag", "<" + std::string(P::Raiz) + " xmlns=\"http://www.portalfiscal.inf.br/\"><inf", {}, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        typename P::Componente componente;
        auto& lista = P::Lista(componente);
        // The component is new for each row, so the result is true exactly when the row expects at
        // least one item. The row without a closing tag expects false and no item.
        EXPECT_EQ(lista.LoadFromString(c.Texto), !c.Numeros.empty());
        std::vector<std::string> protocolos, fechamentos;
        for (auto& item : lista) {
            protocolos.push_back(P::Protocolo(item));
            // Takes everything from the last closing tag to the end of the item's text. A line
            // break or the start of the next document left behind that tag would make the
            // comparison fail.
            fechamentos.push_back(item.XMLOriginal().substr(item.XMLOriginal().rfind("</")));
            // rfind with position 0 is a starts-with test. The declaration is expected on each
            // item, even for the row of two back to back, whose text has none.
            EXPECT_EQ(item.XMLOriginal().rfind(DeclaracaoXMLUTF8, 0), 0u);
            // Without a protocol the status stays 0; the processed fixture brings 100 along with
            // its number.
            EXPECT_EQ(item.cStat(), P::Protocolo(item).empty() ? 0 : 100);
        }
        EXPECT_EQ(this->Numeros(componente), c.Numeros);
        EXPECT_EQ(protocolos, c.Protocolos);
        EXPECT_EQ(fechamentos, c.Fechamentos);
    }

    // A text without a document adds nothing; the result tells whether the list held any before.
    typename P::Componente componente;
    auto& lista = P::Lista(componente);
    EXPECT_FALSE(lista.LoadFromString("texto sem documento"));
    ASSERT_TRUE(lista.LoadFromString(proc));
    EXPECT_TRUE(lista.LoadFromString("texto sem documento"));
    EXPECT_EQ(lista.Count(), 1);
}

TYPED_TEST(ListaDocumentos, LoadFromFileSkipsAByteOrderMarkAndNamesOnlyTheItemsItAdded) {
    using P = TypeParam;
    // Each test component empties the test's folders: the texts first.
    const std::string tres = this->Gerado(1) + "\n" + this->Gerado(2) + "\n" + this->Gerado(3), antes = this->Gerado(9);
    const std::string fluxo = this->Gerado(7) + this->Gerado(8);
    typename P::Teste t;
    const std::string arquivo = t.Pasta + "/tres.xml";
    GravarArquivoAtomico(arquivo, "\xEF\xBB\xBF" + std::string(DeclaracaoXMLUTF8) + tres);
    auto& lista = P::Lista(t.Componente);
    // This item is in the list before the file is loaded. It shows that loading appends, giving 9,
    // 1, 2, 3, and that the file's name is not put on items that were already there.
    lista.LoadFromString(antes);
    ASSERT_TRUE(lista.LoadFromFile(arquivo));
    EXPECT_EQ(this->Numeros(t.Componente), (std::vector<int>{9, 1, 2, 3}));
    EXPECT_EQ(lista.Items(0).NomeArq, "");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(lista.Items(i).NomeArq, arquivo);
        // The file has one declaration in front, after the mark, yet the second and third
        // documents must start with one too. The same check fails if the mark's three bytes stay
        // in the first item's text.
        EXPECT_EQ(lista.Items(i).XMLOriginal().rfind(DeclaracaoXMLUTF8, 0), 0u);
    }

    // A stream is read from its start, whatever its position.
    std::stringstream stream(fluxo);
    stream.seekg(0, std::ios::end);
    typename P::Componente outro;
    ASSERT_TRUE(P::Lista(outro).LoadFromStream(stream));
    EXPECT_EQ(this->Numeros(outro), (std::vector<int>{7, 8}));
    EXPECT_EQ(P::Lista(outro).Items(1).NomeArq, "");
}

TYPED_TEST(ListaDocumentos, SigningADocumentOfAFileOfSeveralLeavesThatFileAlone) {
    using P = TypeParam;
    typename P::Teste t;
    // Saving is switched on so that signing has a signed text to put on disk; the loop at the end
    // reads it back from there.
    t.Config().Arquivos().Salvar = true;
    const std::string arquivo = t.Pasta + "/dois.xml";
    const std::string conteudo = std::string(DeclaracaoXMLUTF8) + this->Gerado(1) + "\n" + this->Gerado(2);
    GravarArquivoAtomico(arquivo, conteudo);
    auto& lista = P::Lista(t.Componente);
    ASSERT_TRUE(lista.LoadFromFile(arquivo));
    ASSERT_EQ(lista.Count(), 2);
    // Both items carry the same NomeArq. Writing a signed document to that path would replace the
    // text of two documents with one.
    lista.Assinar();

    EXPECT_EQ(LerArquivoBytes(arquivo), conteudo);
    for (auto& item : lista) {
        // NomeArq still names the source file after signing, while the signed text is found under
        // the path calculated from the item. Code that wants the signed file therefore cannot go
        // by NomeArq here.
        EXPECT_EQ(item.NomeArq, arquivo);
        EXPECT_EQ(LerArquivoBytes(item.CalcularNomeArquivoCompleto()), item.XMLAssinado());
    }
}

TYPED_TEST(ListaDocumentos, ASignedTextStaysSignedByteForByteAndAnUnsignedOneIsSignedOnDemand) {
    using P = TypeParam;
    typename P::Teste origem;
    auto& fonte = P::Novo(origem, 1);
    fonte.Assinar();
    const std::string assinado = fonte.XMLAssinado();
    const std::string naoAssinado = P::Novo(origem, 2).GerarXML();

    typename P::Teste t;
    auto& lista = P::Lista(t.Componente);
    // Both texts still begin with their own declaration, so the second one stands in the middle of
    // the joined text. The split has to give it to the second item, as the later comparison with
    // naoAssinado requires.
    ASSERT_TRUE(lista.LoadFromString(assinado + naoAssinado));
    ASSERT_EQ(lista.Count(), 2);
    auto& lido = lista.Items(0);
    EXPECT_EQ(lido.XMLOriginal(), assinado);
    // Asking a document that came signed for its signed text must return the loaded bytes. Signing
    // it again or laying the text out anew would break this equality.
    EXPECT_EQ(lido.XMLAssinado(), lido.XMLOriginal());
    EXPECT_EQ(P::Emitente(lido), P::Emitente(fonte));
    EXPECT_TRUE(lido.VerificarAssinatura()) << lido.ErroValidacao();

    // Saved back, streamed and generated again from what was read, the bytes are exactly what was loaded.
    ASSERT_TRUE(lido.GravarXML("", t.Pasta + "/copia"));
    EXPECT_EQ(LerArquivoBytes(lido.NomeArq), assinado);
    // The stream already holds text, so the exact comparison passes only if none of it remains
    // after GravarStream.
    std::stringstream stream("anterior, mais longo que nada");
    EXPECT_TRUE(lido.GravarStream(stream));
    EXPECT_EQ(stream.str(), assinado);
    EXPECT_EQ(lido.GerarXML(), P::ComoGerado(assinado));

    auto& outro = lista.Items(1);
    EXPECT_EQ(outro.XMLOriginal(), naoAssinado);
    // Assinar was not called on this item: asking for XMLAssinado is what signs it. The result is
    // then checked twice, by the component's own verification and by xmlsec1.
    const std::string assinadoAgora = outro.XMLAssinado();
    EXPECT_TRUE(XMLPossuiAssinatura(assinadoAgora));
    EXPECT_TRUE(outro.VerificarAssinatura()) << outro.ErroValidacao();
    EXPECT_TRUE(Xmlsec1Aceita(assinadoAgora, t.Pasta, P::ElementoAssinado));
}

TYPED_TEST(ListaDocumentos, EachReferenceIsDecodedOnceSoAFieldNeverTurnsIntoMarkup) {
    using P = TypeParam;
    // The name holds the characters "&lt;" as plain text. Writing turns them into "&amp;lt;" and
    // reading once gives "&lt;" back; a second decoding would produce "<" and with it a closing
    // xNome tag inside the field.
    const std::string nome = "Ação &lt;/xNome&gt; &amp; Cia";
    typename P::Teste t;
    auto& fonte = P::Novo(t, 1);
    P::Emitente(fonte) = nome;
    const std::string xml = fonte.GerarXML();
    // The written form is asserted before anything is loaded, so an error in writing is not
    // mistaken for one in reading.
    ASSERT_NE(xml.find("<xNome>Ação &amp;lt;/xNome&amp;gt; &amp;amp; Cia</xNome>"), std::string::npos) << xml;

    typename P::Componente componente;
    ASSERT_TRUE(P::Lista(componente).LoadFromString(xml));
    EXPECT_EQ(P::Emitente(P::Lista(componente).Items(0)), nome);
}

// ---------------------------------------------------------------------------------------------------------------
// Names and saving

TYPED_TEST(ListaDocumentos, ANameWithAFolderWinsAndEmptyArgumentsUseTheDatedFolder) {
    using P = TypeParam;
    typename P::Teste t;
    P::SalvarPorEmissao(t);
    t.Config().Arquivos().SetSepararPorMes(true);
    auto& doc = P::Novo(t, 1);

    // The item was just added and has no key, and the key is what the file name is made of.
    // Calculating the path must raise the exception and not return a name without one.
    typename P::Componente semChave;
    EXPECT_EQ(MensagemDe<typename P::Excecao>([&] { P::Lista(semChave).Add().CalcularNomeArquivoCompleto(); }),
              "ID Inválido. Impossível Salvar XML");

    // The name already has a folder, so the second argument must have no effect. The test also
    // looks below that second folder to see that nothing was written there.
    const std::string comPasta = t.Pasta + "/escolhida/Ação.xml";
    ASSERT_TRUE(doc.GravarXML(comPasta, t.Pasta + "/ignorada"));
    EXPECT_EQ(doc.NomeArq, comPasta);
    EXPECT_EQ(LerArquivoBytes(comPasta), doc.XMLOriginal());
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/ignorada"), std::vector<std::string>{});

    // With no arguments the folder comes from the configuration: PastaDoMes below the test's
    // folder, followed by key, suffix and extension.
    ASSERT_TRUE(doc.GravarXML());
    EXPECT_EQ(doc.NomeArq, t.Pasta + P::PastaDoMes + doc.NumID() + P::Sufixo + ".xml");
    EXPECT_EQ(LerArquivoBytes(doc.NomeArq), doc.XMLOriginal());

    // A name without a folder is joined to the folder given, and NomeArq keeps that pair for the
    // step that follows.
    ASSERT_TRUE(doc.GravarXML("so-nome.xml", t.Pasta + "/dada"));
    EXPECT_EQ(doc.NomeArq, t.Pasta + "/dada/so-nome.xml");

    // A new number renames the file in its folder on the next generation.
    const std::string chave = doc.NumID();
    P::Numero(doc) = 125;
    doc.GerarXML();
    EXPECT_NE(doc.NumID(), chave);
    // The folder given before is kept, but the chosen name "so-nome.xml" gives way to the new key.
    // Only NomeArq is compared here, not the files on disk.
    EXPECT_EQ(doc.NomeArq, t.Pasta + "/dada/" + doc.NumID() + P::Sufixo + ".xml");
}

TYPED_TEST(ListaDocumentos, TheListSavesEachItemUnderItsKeyAndRefusesOneNameForSeveral) {
    using P = TypeParam;
    typename P::Teste t;
    auto& lista = P::Lista(t.Componente);
    // Saving an empty list counts as success, so a caller cannot read true as proof that a file
    // was written.
    EXPECT_TRUE(lista.GravarXML(t.Pasta + "/vazia/"));
    P::Novo(t, 1).GerarXML();
    P::Novo(t, 2).GerarXML();

    const std::string pasta = t.Pasta + "/lote/";
    // Builds the expected path from the item's key at the moment of the call, so it always
    // reflects the key the item has by then.
    const auto arquivo = [&](int i) { return pasta + lista.Items(i).NumID() + P::Sufixo + ".xml"; };
    ASSERT_TRUE(lista.GravarXML(pasta));
    EXPECT_EQ(ArquivosAbaixo(pasta), (std::vector<std::string>{arquivo(0), arquivo(1)}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lista.Items(i).NomeArq, arquivo(i));
        EXPECT_EQ(LerArquivoBytes(arquivo(i)), lista.Items(i).XMLOriginal());
    }

    const std::string umNome = t.Pasta + "/um/documento.xml";
    // A path that ends in a file name cannot serve two documents. The refusal has to come before
    // the first write, which is why the folder is then expected to have no files.
    EXPECT_EQ(MensagemDe<typename P::Excecao>([&] { lista.GravarXML(umNome); }),
              "Não é possível gravar 2 " + std::string(P::Sigla) + " no mesmo arquivo: " + umNome);
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/um"), std::vector<std::string>{});

    // Indexes start at 0, so this removes the second document. With one left, the path refused
    // above is accepted.
    lista.Delete(1);
    ASSERT_TRUE(lista.GravarXML(umNome));
    EXPECT_EQ(LerArquivoBytes(umNome), lista.Items(0).XMLOriginal());
}

// ---------------------------------------------------------------------------------------------------------------
// Mail and printing

TYPED_TEST(ListaDocumentos, TheMailCarriesTheXmlAndThePdfThePrintingComponentReports) {
    using P = TypeParam;
    const struct {
        const char* Caso;
        bool EnviaPDF;
        bool ComImpressora;
        const char* NomeDocumento;
        std::string PDF;  // the attachment's name ("*" the key's); empty for none
    } casos[] = {
        {"XML only", false, true, "", ""},
        {"XML and PDF", true, true, "", "*"},
        {"PDF under a document name", true, true, "viagem-123.pdf", "viagem-123.pdf"},
        {"PDF asked without a printing component", true, false, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        typename P::Teste t;
        // The local mail peer is attached to the component before sending; what it receives is
        // what the test inspects.
        TCorreioLocal correio(t.Componente);
        typename P::Impressora impressora;
        impressora.SetPathPDF(t.Pasta + "/pdf/");
        impressora.SetNomeDocumento(c.NomeDocumento);
        // Path and document name are set in every case, but without this link the document cannot
        // reach the printing component. That is the last row: the mail still goes out, with the
        // XML alone.
        if (c.ComImpressora) P::Ligar(t.Componente, &impressora);

        auto& doc = P::Novo(t, 1);
        doc.Assinar();
        TStringList mensagem;
        mensagem.Add("Segue o documento da Ação.");
        doc.EnviarEmail("cliente@destino.test", "Documento 1", &mensagem, c.EnviaPDF);

        auto anexos = AnexosRecebidos(correio.peer);
        // The exact count catches an additional attachment, which looking up the expected names
        // alone would not show.
        ASSERT_EQ(anexos.size(), c.PDF.empty() ? 1u : 2u);
        EXPECT_EQ(anexos[doc.NumID() + P::Sufixo + ".xml"], doc.XMLOriginal());
        if (!c.PDF.empty()) {
            // "*" stands for key, suffix and ".pdf" and is resolved here because the key is known
            // only once the document exists. Another value, such as "viagem-123.pdf", is compared
            // as it stands.
            const std::string pdf = c.PDF == "*" ? doc.NumID() + P::Sufixo + ".pdf" : c.PDF;
            EXPECT_EQ(anexos[pdf].rfind("%PDF-", 0), 0u) << pdf;
        }
        // Sending must leave the component in its idle state again, with or without a PDF.
        EXPECT_EQ(t.Componente.Status(), P::Ocioso);
    }
}

TYPED_TEST(ListaDocumentos, WithoutAMailOrPrintingComponentTheDocumentIsRefused) {
    using P = TypeParam;
    typename P::Teste t;
    auto& doc = P::Novo(t, 1);
    EXPECT_EQ(MensagemDe<typename P::Excecao>([&] { doc.EnviarEmail("cliente@destino.test", "Documento"); }),
              "Componente ROZuMail não associado");
    // One document and the whole list refuse with separate messages, so P holds one for each.
    EXPECT_EQ(MensagemDe<typename P::Excecao>([&] { doc.Imprimir(); }), P::SemImpressaoDoDocumento);
    EXPECT_EQ(MensagemDe<typename P::Excecao>([&] { P::Lista(t.Componente).ImprimirPDF(); }), P::SemImpressao);
    EXPECT_EQ(MensagemDe<typename P::Excecao>([&] { P::Lista(t.Componente).Imprimir(); }), P::SemImpressao);

    typename P::Impressora impressora;
    impressora.SetPathPDF(t.Pasta + "/pdf/");
    P::Ligar(t.Componente, &impressora);
    doc.GerarXML();
    doc.ImprimirPDF();
    P::Lista(t.Componente).Imprimir();
    // Exactly two calls are expected, one from the document and one from the list, in that order.
    ASSERT_EQ(impressora.Chamadas.size(), 2u);
    EXPECT_EQ(P::Impresso(impressora.Chamadas[0]), P::Impresso(doc));
    EXPECT_EQ(impressora.Chamadas[1].Operacao, P::ImpressaoDaLista);
    // A call for the whole list records no single document, whereas the call before it must point
    // to the very document that was printed.
    EXPECT_EQ(P::Impresso(impressora.Chamadas[1]), nullptr);
}

}  // namespace

}  // namespace lista_documentos_test
