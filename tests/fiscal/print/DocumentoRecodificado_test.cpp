// A signed CT-e or MDF-e re-encoded in an 8-bit code page, or with its characters written as references XML allows,
// loaded from its file as the clerk loads one: what is printed is the text the signature check verified, accents and
// environment as signed.
#include <gtest/gtest.h>

#include <string>

#include "ConhecimentoFixture.h"
#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"
#include "print/FerramentasPdf.h"

namespace documento_recodificado_test {

namespace {

// The CT-e component for the transport of people (CT-e OS).
struct ComponenteCTeOSTeste : cte_teste::ComponenteCTeTeste {
    ComponenteCTeOSTeste() : ComponenteCTeTeste(cte::moCTeOS) {}
};

struct PilhaCTe {
    using Teste = cte_teste::ComponenteCTeTeste;
    using Impressao = cte::TROZuCTeDACTeRL;
    static auto& Novo(Teste& T) { return T.NovoDocumento(1); }
    static auto& Lista(Teste& T) { return T.Componente.Conhecimentos(); }
    static std::string& Emitente(cte::Conhecimento& D) { return D.CTe.emit.xNome; }
    static void SalvarPDF(Impressao& I, const cte::Conhecimento& D, const std::string& Arquivo) {
        cte::TfrmDACTeRLRetrato::SalvarPDF(I, D.CTe, Arquivo);
    }
    // A CT-e OS of the test environment, signed and authorized (its protocol carrying its digest), as a processed
    // file; and the mark its DACTE carries.
    using TesteHomologacao = ComponenteCTeOSTeste;
    static std::string Homologado(TesteHomologacao& T) {
        cte::Conhecimento& doc = T.NovoDocumento(1);
        doc.CTe.ide.tpAmb = taHomologacao;
        doc.Assinar();
        cte::TProcCTe& p = doc.CTe.procCTe;
        p.tpAmb = taHomologacao;
        p.verAplic = "SP-CTe-2023";
        p.chCTe = doc.NumID();
        p.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 16, 30);
        p.nProt = "135230000012345";
        p.digVal = doc.CTe.signature.DigestValue;
        p.cStat = 100;
        p.xMotivo = "Autorizado o uso do CT-e";
        return doc.GerarXML();
    }
    static constexpr const char* MarcaHomologacao = "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO";
};

struct PilhaMDFe {
    using Teste = mdfe_teste::ComponenteMDFeTeste;
    using Impressao = mdfe::TROZuMDFeDAMDFeRL;
    static auto& Novo(Teste& T) { return T.NovoManifesto(1); }
    static auto& Lista(Teste& T) { return T.Componente.Manifestos(); }
    static std::string& Emitente(mdfe::Manifesto& D) { return D.MDFe.emit.xNome; }
    static void SalvarPDF(Impressao& I, const mdfe::Manifesto& D, const std::string& Arquivo) {
        mdfe::TfrlDAMDFeRLRetrato::SalvarPDF(I, D.MDFe, Arquivo);
    }
    using TesteHomologacao = Teste;
    static std::string Homologado(Teste& T) {
        mdfe::Manifesto& doc = T.NovoManifesto(1);
        doc.MDFe.Ide.tpAmb = taHomologacao;
        doc.Assinar();
        mdfe_teste::PreencherProtocolo(doc.MDFe.procMDFe);
        doc.MDFe.procMDFe.chMDFe = doc.NumID();
        doc.MDFe.procMDFe.digVal = doc.MDFe.signature.DigestValue;
        return doc.GerarXML();
    }
    static constexpr const char* MarcaHomologacao = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
};

template <class P>
class DocumentoRecodificado : public ::testing::Test {
protected:
    void SetUp() override {
        GarantirAplicacaoQt();
        impressao.MostraPreview = false;
    }
    TComServicoGravador servico;  // the report adapter sets the process's printer
    typename P::Impressao impressao;
};

using Pilhas = ::testing::Types<PilhaCTe, PilhaMDFe>;
TYPED_TEST_SUITE(DocumentoRecodificado, Pilhas);

// The issuer's accented name, signed, comes back on the printed page from the file in ISO-8859-1 and in
// Windows-1252, each naming its code page, after the signature check passed.
TYPED_TEST(DocumentoRecodificado, TheNameIsPrintedAsSigned) {
    using P = TypeParam;
    const std::string nome = "TRANSPORTES SÃO JOÃO AÇÚCAR LTDA";
    typename P::Teste t;
    auto& doc = P::Novo(t);
    P::Emitente(doc) = nome;
    doc.Assinar();
    const std::string assinado = RetirarDeclaracaoXML(doc.XMLAssinado());
    auto& lista = P::Lista(t);
    for (const std::string codificacao : {"ISO-8859-1", "windows-1252"}) {
        SCOPED_TRACE(codificacao);
        const std::string arquivo = t.Pasta + "/recodificado.xml", pdf = t.Pasta + "/recodificado.pdf";
        GravarArquivoAtomico(arquivo,
                             "<?xml version=\"1.0\" encoding=\"" + codificacao + "\"?>" + Utf8ParaAnsi(assinado));
        lista.Clear();
        ASSERT_TRUE(lista.LoadFromFile(arquivo));
        ConferirAssinaturasCarregadas(lista);
        P::SalvarPDF(this->impressao, lista.Items(0), pdf);
        const std::string texto = TextoPdf(pdf, 1);
        EXPECT_NE(texto.find(nome), std::string::npos) << texto;
    }
}

// XML allows any number of leading zeros in a character reference, and the signature covers the character: a
// document of the test environment whose environment code is so written, loaded from its file, prints the mark of
// the test environment, whatever the reference's base and length.
TYPED_TEST(DocumentoRecodificado, TheTestEnvironmentCodeWrittenAsAReferenceKeepsTheMark) {
    using P = TypeParam;
    typename P::TesteHomologacao t;
    const std::string homologado = P::Homologado(t);
    ASSERT_NE(homologado.find("<tpAmb>2</tpAmb>"), std::string::npos) << homologado;
    ASSERT_NE(homologado.find("<cStat>100</cStat>"), std::string::npos) << homologado;
    auto& lista = P::Lista(t);
    // The code "2" written plainly, and as references of 13, 14, 14 and 60 characters.
    const std::string referencias[] = {"2",
                                       "&#0000000050;",
                                       "&#00000000050;",
                                       "&#x0000000032;",
                                       "&#x" + std::string(55, '0') + "32;",
                                       "&#" + std::string(56, '0') + "50;"};
    for (const std::string& referencia : referencias) {
        SCOPED_TRACE(referencia);
        const std::string arquivo = t.Pasta + "/homologacao.xml", pdf = t.Pasta + "/homologacao.pdf";
        GravarArquivoAtomico(arquivo,
                             StringReplace(homologado, "<tpAmb>2</tpAmb>", "<tpAmb>" + referencia + "</tpAmb>"));
        lista.Clear();
        ASSERT_TRUE(lista.LoadFromFile(arquivo));
        ConferirAssinaturasCarregadas(lista);
        P::SalvarPDF(this->impressao, lista.Items(0), pdf);
        const std::string texto = TextoPdf(pdf, 1);
        EXPECT_NE(texto.find(P::MarcaHomologacao), std::string::npos) << texto;
    }
}

}  // namespace

}  // namespace documento_recodificado_test
