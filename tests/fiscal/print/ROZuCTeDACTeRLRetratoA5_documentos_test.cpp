// The A5 DACTE's document rows: two documents to a row, four rows to a page, read back from the written PDF.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DACTeA5Fixture.h"
#include "RelogioFixo.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_dacte_rlretrato_a5_documentos_test {
using namespace cte;
using namespace dacte_teste;

namespace {

// Allowed drift of a word's left edge once the layout's x has been turned into PDF points by XA5.
constexpr double Tolerancia = 0.5;  // points
// In layout units, like the x values in the tables below; the right half's first text is expected
// at 373, just past it.
constexpr double MeioDaBanda = 371;

// Padded to nine digits, so NF-e 1 is looked up as the whole word 000000001, which no series,
// folio or date on the page can match.
std::string NumeroNFe(int n) { return NumeroComZeros(n, 9); }

// The word drawn just before the number of NF-e n: its kind, "NF-E".
TPalavraPdf TipoDaNFe(const std::vector<TPalavraPdf>& Palavras, int n) {
    // Starts at 1 because each match looks back one word. It relies on the kind and the number
    // being neighbours in the order the words are read.
    for (size_t i = 1; i < Palavras.size(); ++i)
        if (Palavras[i].Texto == NumeroNFe(n) && Palavras[i - 1].Texto == "NF-E") return Palavras[i - 1];
    // Marks the test as failed but does not stop it; the caller gets an empty word and carries on
    // with its other cases.
    ADD_FAILURE() << "NF-e ausente: " << n;
    return {};
}

// Adds one document that is neither NF nor NF-e. The calls' order matters: the tests expect the
// documents to fill the rows in that order.
void OutroDocumentoA5(TCTe& d, TpcteTipoDocumento Tipo, const std::string& Descricao, const std::string& Numero) {
    TInfOutrosCollectionItem& o = d.infCTeNorm.infDoc.infOutros.New();
    o.tpDoc = Tipo;
    o.descOutros = Descricao;
    o.nDoc = Numero;
}

}  // namespace

class DACTeA5Documentos : public DACTeA5Teste {};

TEST_F(DACTeA5Documentos, RowsHoldTwoDocumentsInTheirColumns) {
    // One NF and three NF-e: row 1 the NF and NF-e 1, row 2 NF-e 2 and 3; a key runs over the document column.
    TCTe c = DocumentoDACTe(57, [](TCTe& d) {
        // The NF is added after the three NF-e and still has to take the first place, so the print
        // order goes by kind and not by the order of these calls.
        SoNFes(d, 3);
        TInfNFCollectionItem& nf = d.infCTeNorm.infDoc.infNF.New();
        nf.serie = "1";
        nf.nDoc = "123";
    });
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(PdfA5(c, "a5-linhas"));
    // The row of this word is the vertical reference for every expected position below.
    const TPalavraPdf nf = AcharPalavra(palavras, "NF");
    // The texts of the rows, not those of the party blocks above them.
    const auto naLinha = [&](const std::string& Frase) {
        // Searching from one point above the NF row keeps that row itself in range. A phrase that
        // is not found becomes an empty word, so the table can still be built.
        return AcharFrase(palavras, Frase, nf.yMin - 1).value_or(TPalavraPdf{});
    };
    // The right half repeats the kind and key columns of the left one 368 units further on: 5
    // becomes 373 and 81 becomes 449.
    const struct {
        const char* Caso;
        TPalavraPdf Palavra;
        double x;
        int Linha;
    } casos[] = {
        {"NF kind", nf, 5, 1},
        {"NF issuer", naLinha("11.444.777/0001-61"), 81, 1},
        {"NF series and number", naLinha("1-123"), 206, 1},
        {"NF-e 1 kind", TipoDaNFe(palavras, 1), 373, 1},
        {"NF-e 1 key", naLinha(ChaveEmGrupos(ChaveNFe(1))), 449, 1},
        {"NF-e 2 kind", TipoDaNFe(palavras, 2), 5, 2},
        {"NF-e 2 key", naLinha(ChaveEmGrupos(ChaveNFe(2))), 81, 2},
        {"NF-e 3 kind", TipoDaNFe(palavras, 3), 373, 2},
        {"NF-e 3 key", naLinha(ChaveEmGrupos(ChaveNFe(3))), 449, 2},
    };
    // A row is 16 units high at 96 to the inch, which makes 16 * 72 / 96 = 12 points.
    const double passo = 16 * 72.0 / 96;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        EXPECT_EQ(caso.Palavra.Pagina, 1);
        EXPECT_NEAR(caso.Palavra.xMin, XA5(caso.x), Tolerancia);
        // Row 1 adds nothing and row 2 adds 12 points; a slack of 1.5 is far too small to mistake
        // one row for the next.
        EXPECT_NEAR(caso.Palavra.yMin, nf.yMin + (caso.Linha - 1) * passo, 1.5);
    }
}

TEST_F(DACTeA5Documentos, AnNFCeKeepsItsPlaceEmpty) {
    // The NFC-e is the second document: row 1's right half stays empty and the declaration starts row 2.
    const std::string nfce = ChaveNFe(900);
    TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
        SoNFes(d, 1);
        OutroDocumentoA5(d, tdNFCe, nfce, "1");
        OutroDocumentoA5(d, tdDeclaracao, "", "55");
        OutroDocumentoA5(d, tdOutros, "Descrição-Ação muito longa do documento", "77");
    });
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(PdfA5(c, "a5-nfce"));
    const TPalavraPdf primeira = TipoDaNFe(palavras, 1);
    EXPECT_NEAR(primeira.xMin, XA5(5), Tolerancia);
    for (const TPalavraPdf& p : palavras) {
        // Keeps only the words level with NF-e 1 on page 1, so any text drawn in the right half of
        // that row fails the check below.
        if (std::abs(p.yMin - primeira.yMin) > 1.5 || p.Pagina != 1) continue;
        EXPECT_LT(p.xMin, XA5(MeioDaBanda)) << p.Texto;
    }
    EXPECT_FALSE(AcharFrase(palavras, ChaveEmGrupos(nfce)).has_value());

    const TPalavraPdf declaracao = AcharPalavra(palavras, "DECLAR");
    EXPECT_NEAR(declaracao.xMin, XA5(5), Tolerancia);
    // The declaration starts below the first row; half a point of overlap between the text boxes
    // is tolerated.
    EXPECT_GT(declaracao.yMin, primeira.yMax - 0.5);
    const struct {
        const char* Frase;
        // All three share the declaration's row. The long description is cut after "muito", its
        // first 20 characters, so that the number still follows it.
        double x;
    } textos[] = {{"Declaração Doc.: 55", 206}, {"Outros", 373}, {"Descrição-Ação muito Doc.: 77", 582}};
    for (const auto& t : textos) {
        SCOPED_TRACE(t.Frase);
        const std::optional<TPalavraPdf> achada = AcharFrase(palavras, t.Frase);
        ASSERT_TRUE(achada.has_value());
        EXPECT_NEAR(achada->xMin, XA5(t.x), Tolerancia);
        EXPECT_NEAR(achada->yMin, declaracao.yMin, 1.5);
    }
    // The first word past the cut must not turn up anywhere in the document.
    EXPECT_EQ(ContarPalavra(palavras, "longa"), 0);
}

// Four rows of two make eight documents, so the ninth opens page 2. With the top stub page 1 keeps
// two rows, and 9 splits into 4 and 5.
TEST_F(DACTeA5Documentos, FourRowsToAPageAndNoPageOfHeadersAlone) {
    const struct {
        const char* Caso;
        int Documentos;
        TPosRecibo Pos;
        bool Redespacho;
        std::vector<int> DocumentosPorPagina;
        bool Rodape;
    } casos[] = {
        {"eight documents fill page 1 and the footer follows", 8, prEsquerda, false, {8}, true},
        {"nine documents: four rows, then one", 9, prEsquerda, false, {8, 1}, false},
        {"the top stub leaves page 1 two rows", 9, prCabecalho, false, {4, 5}, false},
        {"a footer that no longer fits is left out", 2, prEsquerda, true, {2}, false},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) { SoNFes(d, caso.Documentos, !caso.Redespacho); });
        dacte.PosCanhoto = caso.Pos;
        dacte.Sistema = "Sistema-Ação";
        // The footer prints the time of printing, so the clock has to be fixed before PdfA5 runs
        // for the text to be comparable.
        const RelogioFixo relogio(EncodeDateTime(2024, 3, 11, 9, 8, 7));
        const std::string nome = "a5-paginas-" + std::to_string(n++);
        const std::string pdf = PdfA5(c, nome);
        const int paginas = static_cast<int>(caso.DocumentosPorPagina.size());
        // Stops the case on a wrong page count, since the loop below reads each expected page from
        // the file.
        ASSERT_EQ(CampoInfoPdf(pdf, "Pages"), std::to_string(paginas));
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        // Counted over the whole document: a page break may neither drop an NF-e nor print it
        // twice.
        for (int i = 1; i <= caso.Documentos; ++i) EXPECT_EQ(ContarPalavra(palavras, NumeroNFe(i)), 1) << i;
        for (int p = 1; p <= paginas; ++p) {
            SCOPED_TRACE(p);
            const std::string texto = Compacto(TextoBruto(pdf, p));
            EXPECT_EQ(ContarPalavra(palavras, "NF-E", p), caso.DocumentosPorPagina[p - 1]);
            EXPECT_NE(texto.find(NumeroComZeros(p, 2) + "/" + NumeroComZeros(paginas, 2)), std::string::npos) << texto;
            EXPECT_NE(texto.find("TP DOC. CNPJ/CPF EMITENTE SÉRIE/NRO. DOCUMENTO"), std::string::npos);
            // The cargo, the values and the observations belong to page 1.
            for (const char* bloco : {"PRODUTO PREDOMINANTE", "VALOR TOTAL DO SERVIÇO", "RNTRC DA EMPRESA"})
                EXPECT_EQ(texto.find(bloco) != std::string::npos, p == 1) << bloco;
            // Comparing with the flag checks both ways: the footer must be there when expected and
            // absent from each page when not.
            EXPECT_EQ(texto.find("DATA E HORA DA IMPRESSÃO: 11/03/2024 09:08:07") != std::string::npos, caso.Rodape)
                << texto;
            EXPECT_EQ(texto.find("Sistema-Ação") != std::string::npos, caso.Rodape);
        }
        if (caso.Documentos == 8) RenderizarPagina(pdf, 1, 110, "dacte-a5-1pagina");
        if (caso.Documentos == 9 && caso.Pos == prEsquerda)
            for (int p = 1; p <= paginas; ++p) RenderizarPagina(pdf, p, 110, "dacte-a5-2paginas-p" + std::to_string(p));
    }
}

}  // namespace rozu_cte_dacte_rlretrato_a5_documentos_test
