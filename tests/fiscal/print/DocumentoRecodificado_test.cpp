// A signed CT-e or MDF-e re-encoded in an 8-bit code page, loaded from its file as the clerk loads one: what is
// printed is the text the signature check verified, accents as signed.
#include <gtest/gtest.h>

#include <string>

#include "ConhecimentoFixture.h"
#include "ManifestoFixture.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "print/FerramentasPdf.h"

namespace documento_recodificado_test {

namespace {

struct PilhaCTe {
    using Teste = cte_teste::ComponenteCTeTeste;
    using Impressao = cte::TROZuCTeDACTeRL;
    static auto& Novo(Teste& T) { return T.NovoDocumento(1); }
    static auto& Lista(Teste& T) { return T.Componente.Conhecimentos(); }
    static std::string& Emitente(cte::Conhecimento& D) { return D.CTe.emit.xNome; }
    static void SalvarPDF(Impressao& I, const cte::Conhecimento& D, const std::string& Arquivo) {
        cte::TfrmDACTeRLRetrato::SalvarPDF(I, D.CTe, Arquivo);
    }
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

}  // namespace

}  // namespace documento_recodificado_test
