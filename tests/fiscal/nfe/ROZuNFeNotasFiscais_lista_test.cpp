// The NF-e list: the NF-e wrappers and lots, outside files and the TXT layout. What every document list does
// alike is tested over the three stacks (ListaDocumentos_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MemoriaProcesso.h"
#include "NFeFixture.h"
#include "NotaFiscalFixture.h"
#include "TestMensagem.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_notas_fiscais_lista_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// The data files without their declarations: a bare NF-e, a processed one and a signed NFC-e.
std::string Simples() { return RetirarDeclaracaoXML(LerDadoNFe("nfe55.xml")); }
std::string Processada() { return RetirarDeclaracaoXML(LerDadoNFe("nfeProc55.xml")); }
std::string NFCe() { return RetirarDeclaracaoXML(LerDadoNFe("nfce65.xml")); }
// The string tests join it to texts by hand. XMLOriginal is also expected to start with it, even
// for a document that came without a declaration of its own.
const std::string Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// GoogleTest builds a new fixture object for each test, so a test starts with its own component
// and list. Cases looped inside one test share that list and must clear it themselves.
class ListaNFe : public ::testing::Test {
protected:
    // Returns the full path, because the tests compare it with the item's NomeArq and look for it
    // in error messages.
    std::string Gravar(const std::string& Nome, const std::string& Conteudo) {
        const std::string caminho = t_.Pasta + "/" + Nome;
        GravarArquivoTexto(caminho, Conteudo);
        return caminho;
    }
    // Hands out a reference to the list inside t_, so the rows of a loop and the checks after it
    // see the same items.
    TNotasFiscais& Lista() { return t_.Componente.NotasFiscais(); }
    // The models (by number and model) the list holds.
    std::vector<int> Modelos() {
        // The order of the list is kept, so comparing with {55, 65, 55} checks the sequence of the
        // documents as well as their number.
        std::vector<int> modelos;
        for (const NotaFiscal& nota : Lista()) modelos.push_back(nota.NFe.Ide.modelo);
        return modelos;
    }

    ComponenteNFeTeste t_;
};

TEST_F(ListaNFe, TextsAreCutIntoTheirDocuments) {
    const struct {
        const char* Caso;
        std::string Texto;
        std::vector<int> Modelos;
    } casos[] = {
        {"portal file", Declaracao + "<procNFe versao=\"4.00\">" + Simples() + "</procNFe>", {55}},
        {"lot of three",
         "<enviNFe versao=\"4.00\"><idLote>1</idLote>" + Simples() + NFCe() + Simples() + "</enviNFe>",
         {55, 65, 55}},
        {"no NF-e", "<cteProc/>", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // The cases share one list. Without this, the documents of the row before would be counted
        // in Modelos().
        Lista().Clear();
        // The result tells whether a document was found: a row with no expected models, such as
        // the bare cteProc, must give false without throwing.
        EXPECT_EQ(Lista().LoadFromString(c.Texto), !c.Modelos.empty());
        EXPECT_EQ(Modelos(), c.Modelos);
    }

    // Each item holds its document alone, from its opening tag to its closing one.
    Lista().Clear();
    // The line break and the spaces between the two documents belong to neither. The second has no
    // declaration in front of it, which shows below that its item gets one anyway.
    Lista().LoadFromString(Declaracao + Processada() + "\r\n  " + NFCe() + "\r\n");
    ASSERT_EQ(Lista().Count(), 2);
    EXPECT_EQ(Lista().Items(0).XMLOriginal(), Declaracao + Trim(Processada()));
    EXPECT_EQ(Lista().Items(1).XMLOriginal(), Declaracao + Trim(NFCe()));
    // The protocol lies in the wrapper around the NF-e, so finding its number shows that the cut
    // kept the whole processed document and not just the inner invoice.
    EXPECT_EQ(Lista().Items(0).NFe.procNFe.nProt.empty(), false);
}

TEST_F(ListaNFe, SignedTextsAreTheirOwnSignedTexts) {
    std::string erros;
    // An empty list counts as a failed check with its own message, not as a list without errors.
    EXPECT_FALSE(Lista().VerificarAssinatura(erros));
    EXPECT_EQ(erros, "Nenhuma NFe carregada");

    NotaFiscal& assinada = Lista().Add();
    assinada.LerXML(LerDadoNFe("nfce65.xml"));
    // The file already carries a signature, so asking for the signed text must give back the text
    // as read instead of signing again.
    EXPECT_EQ(assinada.XMLAssinado(), assinada.XMLOriginal());
    NotaFiscal& simples = Lista().Add();
    simples.SetXML(LerDadoNFe("nfe55.xml"));
    EXPECT_FALSE(simples.XMLOriginal().empty());
    EXPECT_EQ(simples.NFe.Ide.nNF, 123);
    // The list now holds a signed NFC-e and an unsigned NF-e. One failing item is enough to make
    // the whole check fail.
    EXPECT_FALSE(Lista().VerificarAssinatura(erros));
    EXPECT_TRUE(StartsStr("Falha na validação da assinatura da nota: 123\r\n", simples.ErroValidacao()));
    // EndsStr takes the ending first. The unsigned note was added last, so its message plus a line
    // break must close the joined error text.
    EXPECT_TRUE(EndsStr(simples.ErroValidacao() + "\r\n", erros)) << erros;

    // An unsigned text has no signed text yet: asking for it signs the invoice.
    const std::string lido = simples.XMLOriginal();
    EXPECT_NE(simples.XMLAssinado(), lido);
    EXPECT_EQ(simples.XMLAssinado(), simples.XMLOriginal());
    EXPECT_TRUE(simples.VerificarAssinatura()) << simples.ErroValidacao();
}

TEST_F(ListaNFe, FilesLoadEveryDocumentAndNameOnlyTheirOwnItems) {
    // The text is converted to match the encoding it declares. The accented issuer name checked at
    // the end of the loop shows whether it is converted back on reading.
    const std::string ansi = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Utf8ParaAnsi(Simples());
    const struct {
        const char* Nome;
        std::string Conteudo;
        std::vector<int> Modelos;
    } casos[] = {
        {"portal.xml", Declaracao + "<procNFe versao=\"4.00\">" + Simples() + "</procNFe>", {55}},
        {"lote.xml",
         "<enviNFe versao=\"4.00\"><idLote>1</idLote>" + Simples() + NFCe() + Simples() + "</enviNFe>",
         {55, 65, 55}},
        {"dois.xml", Declaracao + Simples() + "\n" + Declaracao + NFCe(), {55, 65}},
        {"utf8.xml", Declaracao + Simples(), {55}},
        {"ansi.xml", ansi, {55}},
        {"bom.xml", "\xEF\xBB\xBF" + Declaracao + Processada(), {55}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Lista().Clear();
        // An item is put in the list before loading, to show that a load appends. If the load
        // replaced the list, Delete(0) would remove a loaded document and Modelos() would come out
        // one short.
        Lista().Add();
        const std::string arquivo = Gravar(c.Nome, c.Conteudo);
        ASSERT_TRUE(Lista().LoadFromFile(arquivo));
        Lista().Delete(0);
        EXPECT_EQ(Modelos(), c.Modelos);
        for (const NotaFiscal& nota : Lista()) EXPECT_EQ(nota.NomeArq, arquivo);
        // The name has accents, so this fails if the UTF-8, ISO-8859-1 or byte order mark case is
        // decoded wrongly.
        EXPECT_EQ(Lista().Items(0).NFe.Emit.xNome, "Comércio de Peças Ação Ltda");
    }
}

TEST_F(ListaNFe, OutsideFilesThatAreNoAcceptableXmlAddNothing) {
    const std::string documento = Simples();
    const struct {
        const char* Nome;
        std::string Conteudo;
        const char* Motivo;
    } casos[] = {
        {"dtd.xml", "<!DOCTYPE NFe [<!ENTITY x \"y\">]>" + documento, "DTD"},
        {"segundo-cortado.xml", documento + NFCe().substr(0, NFCe().size() / 2) + "</NFe>", "mal formado"},
        {"cortado.xml", documento.substr(0, documento.size() / 2) + "</NFe>", "mal formado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Lista().Clear();
        const std::string arquivo = Gravar(c.Nome, c.Conteudo);
        // The load must throw. The message is captured so that both the path and the reason can be
        // checked.
        const std::string mensagem = MensagemDe<EROZuException>([&] { Lista().LoadFromFile(arquivo); });
        EXPECT_TRUE(ContainsText(mensagem, arquivo)) << mensagem;
        EXPECT_TRUE(ContainsText(mensagem, c.Motivo)) << mensagem;
        // This matters most for segundo-cortado.xml: its first document is whole, yet nothing of
        // it may stay when the second is cut in half.
        EXPECT_EQ(Lista().Count(), 0);
    }

    const std::string grande = Gravar("grande.xml", "<");
    // Growing the file to one byte over the limit avoids building a huge text. The expected
    // message is about size, not bad XML, although the content is no document either.
    std::filesystem::resize_file(grande, TamanhoMaximoXMLExterno + 1);
    const std::string mensagem = MensagemDe<EROZuException>([&] { Lista().LoadFromFile(grande); });
    EXPECT_TRUE(ContainsText(mensagem, "grande.xml: arquivo grande demais")) << mensagem;
    EXPECT_EQ(Lista().Count(), 0);

    std::stringstream fluxo("<!DOCTYPE NFe>" + documento);
    EXPECT_THROW(Lista().LoadFromStream(fluxo), EROZuException);
    // A missing file raises EInOutError, not the EROZuException used for content that is refused,
    // so callers can tell the two apart.
    EXPECT_THROW(Lista().LoadFromFile(t_.Pasta + "/nao-existe.xml"), EInOutError);
    EXPECT_EQ(Lista().Count(), 0);
}

// A document the reader cannot take stops the load; the documents before it stay, not the one read halfway.
// A caller that takes the first documents of a file holds no model of the rest: 6,000 documents (30 MB, under the
// size limit) taken one cost a few times the file's size, not a model per document.
TEST_F(ListaNFe, AFileOfManyDocumentsReadsOnlyTheOnesTaken) {
    std::string lote = "<enviNFe versao=\"4.00\"><idLote>1</idLote>";
    for (int i = 0; i < 6000; ++i) lote += Simples();
    const std::string arquivo = Gravar("lote.xml", lote + "</enviNFe>");
    // Taken in KB, the unit of the measured growth. The closing tag is left out, which makes no
    // difference at this size.
    const long arquivoKB = static_cast<long>(lote.size() / 1024);
    const long crescimento = CrescimentoMemoriaKB([&] {
        // The last argument limits how many documents are taken: 1 leaves one item here, and 2
        // leaves two further down.
        Lista().LoadFromFile(arquivo, false, 1);
        if (Lista().Count() != 1) throw std::runtime_error("not one document");
    });
    ASSERT_GT(crescimento, 0) << "the child did not read exactly one document";
    // For a file of 30 MB, or 30720 KB, the bound is 6 * 30720 + 32768 = 217088 KB. The fixed part
    // leaves room for memory that does not depend on the file.
    EXPECT_LT(crescimento, 6 * arquivoKB + 32 * 1024) << "file " << arquivoKB << " KB";

    ASSERT_TRUE(Lista().LoadFromFile(arquivo, false, 2));
    EXPECT_EQ(Modelos(), (std::vector<int>{55, 55}));
}

TEST_F(ListaNFe, AnUnreadableDocumentStopsTheLoad) {
    std::string ruim = Simples();
    // The 7 is the length of "<dhEmi>", so data points at the first character of the value. The
    // replacement then runs up to the closing tag and leaves both tags in place.
    const size_t data = ruim.find("<dhEmi>") + 7;
    ruim.replace(data, ruim.find("</dhEmi>") - data, "ontem");
    // The XML is still well formed and only the date cannot be converted. That is why this load
    // keeps the first document, while a file refused as malformed adds nothing.
    EXPECT_THROW(Lista().LoadFromFile(Gravar("lote.xml", "<lote>" + Simples() + ruim + "</lote>")), EConvertError);
    ASSERT_EQ(Lista().Count(), 1);
    EXPECT_EQ(Lista().Items(0).NFe.Ide.nNF, 123);
}

TEST_F(ListaNFe, TheTxtLayoutOfEveryInvoiceGoesIntoOneFile) {
    const std::string arquivo = t_.Pasta + "/notas.txt";
    // With no invoices the call returns false and must not leave an empty file behind.
    EXPECT_FALSE(Lista().GravarTXT(arquivo));
    EXPECT_FALSE(std::filesystem::exists(arquivo));

    t_.NovaNota(1);
    t_.NovaNota(2);
    ASSERT_TRUE(Lista().GravarTXT(arquivo));
    const std::string txt = LerArquivoBytes(arquivo);
    // The header carries the number of invoices, 2 here, and appears at the start of the file.
    EXPECT_TRUE(StartsStr("NOTA FISCAL|2\r\n", txt)) << txt.substr(0, 80);
    // The invoices follow one another without a blank line, so joining their texts must not double
    // the line break.
    EXPECT_EQ(txt.find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(txt.find("<?xml"), std::string::npos);
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_lista_test
