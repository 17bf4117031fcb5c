/*
 * Tests the layout engine of TRelatorio: page breaks, repeated headers and footers, band steps,
 * growing memos, chained reports, scaling and the print service. Some tests write a PDF and look
 * up words with their page and position, in points. Others read the TDocumentoPreparado from
 * Preparar directly, where boxes are in pixels and can be compared more exactly. Band steps set as
 * lambdas run during Preparar, so the state they capture must outlive that call.
 */
#include "platform/report/Relatorio.h"

#include <gtest/gtest.h>

#include <map>

#include "RelatorioFixture.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Counts words that match the text exactly; page 0 means the whole document. Texts to be found are
// joined with hyphens, as in Linha-01-Ação, because a space would split them into separate words.
int Ocorrencias(const std::vector<TPalavraPdf>& palavras, const std::string& texto, int pagina = 0) {
    int n = 0;
    for (const auto& p : palavras)
        if (p.Texto == texto && (pagina == 0 || p.Pagina == pagina)) ++n;
    return n;
}

// Points of the PDF for design pixels.
constexpr double PontosPorPixel = 72.0 / 96.0;

}  // namespace

class Relatorio : public RelatorioTeste {};

TEST_F(Relatorio, SixtyRowsFillThreePagesWithPageCountAndBottomSummary) {
    TListagemExemplo exemplo(60);
    std::string pdf = GravarPdf(exemplo.Relatorio, "listagem");
    RenderizarPagina(pdf, 1, 72, "listagem-p1");
    RenderizarPagina(pdf, 3, 72, "listagem-p3");

    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "3");
    std::string tamanho = CampoInfoPdf(pdf, "Page size");
    double largura = 0, altura = 0;
    // Reads the two numbers of the page size. A4 is 210 by 297 mm, or 595.3 by 841.9 points, hence
    // the tolerance of 1 below.
    ASSERT_EQ(std::sscanf(tamanho.c_str(), "%lf x %lf", &largura, &altura), 2) << tamanho;
    EXPECT_NEAR(largura, 595, 1);
    EXPECT_NEAR(altura, 842, 1);

    std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        SCOPED_TRACE(pagina);
        EXPECT_EQ(Ocorrencias(palavras, "0" + std::to_string(pagina) + "/03", pagina), 1);
        EXPECT_EQ(Ocorrencias(palavras, "Descrição", pagina), 1);
        EXPECT_EQ(Ocorrencias(palavras, "Rodapé", pagina), 1);
    }
    // First row of each page, with 61 as an end mark one past the last row. The paper leaves
    // 1046.9 pixels between the margins; without the 80 of headers and footer that is 966.9, and
    // 966.9 / 38 gives 25 whole rows. Page 3 gets the remaining ten.
    const int primeiraDaPagina[] = {1, 26, 51, 61};
    for (int pagina = 1; pagina <= 3; ++pagina)
        for (int i = primeiraDaPagina[pagina - 1]; i < primeiraDaPagina[pagina]; ++i) {
            std::string texto = "Linha-" + NumeroComZeros(i, 2) + "-Ação";
            SCOPED_TRACE(texto);
            // The count over the whole document rules out a repeated row; the count on the page
            // then shows that the single copy is where it belongs.
            EXPECT_EQ(Ocorrencias(palavras, texto), 1);
            EXPECT_EQ(Ocorrencias(palavras, texto, pagina), 1);
        }
    TPalavraPdf resumo = AcharPalavra(palavras, "Resumo:", 3);
    TPalavraPdf ultima = AcharPalavra(palavras, "Linha-60-Ação", 3);
    TPalavraPdf rodape = AcharPalavra(palavras, "Rodapé", 3);
    EXPECT_GT(resumo.yMin, ultima.yMax + 100);  // at the bottom, not right under the rows
    EXPECT_LT(resumo.yMax, rodape.yMin);
    // The footer has to start within its own height of the bottom margin: 842 - 28.3 - 15 - 1 is
    // about 797.6 points.
    EXPECT_GT(rodape.yMin, 842 - MilimetrosParaPixels(10) * PontosPorPixel - 20 * PontosPorPixel - 1);
}

TEST_F(Relatorio, ChainedReportsMakeOneJobNumberedPerReport) {
    TListagemExemplo primeiro(60, "Primeiro");
    TListagemExemplo segundo(60, "Segundo");
    // Only a pointer is stored, so the second listing has to live until the chain has been
    // prepared.
    primeiro.Relatorio.Proximo = &segundo.Relatorio;
    // Set on the first report alone. The second keeps its own 10 mm, so its pages show which of
    // the two margins is used.
    primeiro.Relatorio.MargemEsquerda = 20;
    std::string pdf = GravarPdf(primeiro.Relatorio, "cadeia");

    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "6");
    std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    // Numbers and totals start again with each report: page 4 of the PDF is 01/03, not 04/06.
    const char* folhas[] = {"01/03", "02/03", "03/03", "01/03", "02/03", "03/03"};
    for (int pagina = 1; pagina <= 6; ++pagina) {
        SCOPED_TRACE(pagina);
        EXPECT_EQ(Ocorrencias(palavras, folhas[pagina - 1], pagina), 1);
        EXPECT_EQ(Ocorrencias(palavras, pagina <= 3 ? "Primeiro" : "Segundo", pagina), 1);
        // The first report's margins hold for the whole chain.
        EXPECT_NEAR(AcharPalavra(palavras, "Descrição", pagina).xMin, 20 / 25.4 * 72, 0.5);
    }
}

TEST_F(Relatorio, BeforePrintDecidesSpaceAndHeight) {
    struct Caso {
        const char* nome;
        std::function<void(TBanda&, bool&)> antes;
        double distancia;  // pixels from Alfa to Gama
    };
    // Alfa and Gama both sit at the top of their bands, so the distance between them is the 50
    // pixels of the first band plus whatever the middle band takes. Printed at 60 high it gives
    // 110 pixels, or 82.5 points; suppressed or set to height zero it gives 50.
    const Caso casos[] = {
        {"impressa", nullptr, 50 + 60},
        {"sem impressão", [](TBanda&, bool& imprimir) { imprimir = false; }, 50},
        {"altura alterada", [](TBanda& b, bool&) { b.Altura = 100; }, 50 + 100},
        {"altura zero", [](TBanda& b, bool&) { b.Altura = 0; }, 50},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TRelatorio r;
        r.AdicionarBanda(TTipoBanda::Titulo, "a", 50).Adicionar(Rotulo("a", "Alfa", 0, 0));
        TBanda& b = r.AdicionarBanda(TTipoBanda::Titulo, "b", 60);
        b.Adicionar(Rotulo("b", "Beta", 0, 0));
        // The first case assigns a null function, which leaves the band without a step.
        b.AntesImprimir = c.antes;
        r.AdicionarBanda(TTipoBanda::Titulo, "c", 50).Adicionar(Rotulo("c", "Gama", 0, 0));
        std::vector<TPalavraPdf> palavras = PalavrasPdf(GravarPdf(r, "antes"));
        // Only the difference is compared, so the margin and the offset of the glyphs within their
        // boxes cancel out.
        double alfa = AcharPalavra(palavras, "Alfa").yMin;
        EXPECT_NEAR(AcharPalavra(palavras, "Gama").yMin - alfa, c.distancia * PontosPorPixel, 0.1);
    }
}

TEST_F(Relatorio, AfterPrintNewPageRepeatsPageHeaders) {
    TRelatorio r;
    r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "cab", 30).Adicionar(Rotulo("c", "Cabeçalho", 0, 0));
    TBanda& lista = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "lista", 30);
    lista.Adicionar(Rotulo("l", "", 0, 0));
    // The text is built from PaginaAtual when the header is placed, so Lista-2 on the second page
    // shows that the step ran again there.
    lista.AntesImprimir = [&](TBanda& b, bool&) { b.Controle("l").Texto = "Lista-" + std::to_string(r.PaginaAtual()); };
    r.AdicionarBanda(TTipoBanda::Titulo, "um", 30).Adicionar(Rotulo("u", "Título", 0, 0));
    TBanda& quebra = r.AdicionarBanda(TTipoBanda::Titulo, "quebra", 30);
    quebra.Adicionar(Rotulo("q", "Antes", 0, 0));
    // Asks for the break once this band has been placed: Antes stays on page 1 and the next band
    // opens page 2.
    quebra.DepoisImprimir = [](TBanda&, bool& nova) { nova = true; };
    r.AdicionarBanda(TTipoBanda::Titulo, "depois", 30).Adicionar(Rotulo("d", "Depois", 0, 0));

    std::string pdf = GravarPdf(r, "novapagina");
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "2");
    std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    struct Esperado {
        const char* texto;
        int pagina;
    };
    const Esperado esperados[] = {{"Cabeçalho", 1}, {"Lista-1", 1}, {"Título", 1}, {"Antes", 1},
                                  {"Cabeçalho", 2}, {"Lista-2", 2}, {"Depois", 2}};
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.texto);
        EXPECT_EQ(Ocorrencias(palavras, e.texto, e.pagina), 1);
    }
    EXPECT_EQ(Ocorrencias(palavras, "Depois", 1), 0);
    // The repeated headers must be placed before the body goes on, or Depois would not lie below
    // them.
    EXPECT_LT(AcharPalavra(palavras, "Lista-2", 2).yMax, AcharPalavra(palavras, "Depois", 2).yMin);
}

// A break asked from a before-print step comes before that band: the summary opens page 2, page 1 keeps its footer.
TEST_F(Relatorio, NewPageAskedBeforePrintComesBeforeTheBand) {
    TRelatorio r;
    r.AdicionarBanda(TTipoBanda::Titulo, "titulo", 30).Adicionar(Rotulo("t", "Título", 0, 0));
    TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, "resumo", 30);
    resumo.Adicionar(Rotulo("r", "Resumo", 0, 0));
    resumo.AntesImprimir = [&](TBanda&, bool&) {
        // The condition limits the request to page 1; on page 2 the step asks for nothing more, so
        // the report can end.
        if (r.PaginaAtual() == 1) r.NovaPagina();
    };
    r.AdicionarBanda(TTipoBanda::RodapePagina, "rodape", 30).Adicionar(Rotulo("p", "Rodapé", 0, 0));

    const TDocumentoPreparado documento = r.Preparar();
    ASSERT_EQ(documento.Paginas.size(), 2u);
    // Lists the item texts in the order they were placed, so the comparisons below check order and
    // completeness together, not just presence.
    auto textos = [&](size_t pagina) {
        std::vector<std::string> lista;
        for (const TItemPreparado& item : documento.Paginas[pagina].Itens) lista.push_back(item.Texto);
        return lista;
    };
    EXPECT_EQ(textos(0), (std::vector<std::string>{"Título", "Rodapé"}));
    EXPECT_EQ(textos(1), (std::vector<std::string>{"Resumo", "Rodapé"}));
}

TEST_F(Relatorio, ReportWithoutRowsEndsWhenNoStepAsksForAnotherPage) {
    // Page headers only, one of them going on over pages as a list does: it asks twice for a continuation.
    TRelatorio r;
    r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "cab", 30).Adicionar(Rotulo("c", "Cabeçalho", 0, 0));
    int continuacoes = 0;
    TBanda& lista = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "lista", 30);
    lista.Adicionar(Rotulo("l", "", 0, 0));
    lista.AntesImprimir = [&](TBanda& b, bool&) { b.Controle("l").Texto = "Lista-" + std::to_string(r.PaginaAtual()); };
    // The old value of the counter is compared, so the first two calls ask for a page and the
    // third does not: one page plus two continuations makes three.
    lista.DepoisImprimir = [&](TBanda&, bool& nova) { nova = continuacoes++ < 2; };
    TBanda& primeira = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "primeira", 30);
    primeira.Adicionar(Rotulo("p", "Só-na-primeira", 0, 0));
    // A page header is offered on each new page, so printing it just once is left to this
    // condition.
    primeira.AntesImprimir = [&](TBanda&, bool& imprimir) { imprimir = r.PaginaAtual() == 1; };

    std::string pdf = GravarPdf(r, "continuacao");
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "3");
    std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        SCOPED_TRACE(pagina);
        EXPECT_EQ(Ocorrencias(palavras, "Cabeçalho", pagina), 1);
        EXPECT_EQ(Ocorrencias(palavras, "Lista-" + std::to_string(pagina), pagina), 1);
        EXPECT_EQ(Ocorrencias(palavras, "Só-na-primeira", pagina), pagina == 1 ? 1 : 0);
    }
}

TEST_F(Relatorio, MemoTallerThanAPageContinuesWithEveryLine) {
    TRelatorio r;
    r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "cab", 30).Adicionar(Rotulo("c", "Cabeçalho", 0, 0));
    // A band before it: the memo still starts on the first page, under it.
    r.AdicionarBanda(TTipoBanda::Titulo, "antes", 200).Adicionar(Rotulo("a", "Antes", 0, 0));
    TBanda& banda = r.AdicionarBanda(TTipoBanda::Titulo, "memo", 20);
    TControle memo = Rotulo("memo", "", 10, 4, 600, 12);
    memo.Tipo = TTipoControle::Memo;
    // Lets the memo grow past its 12 pixels and take its band along. Both start far too small for
    // the 120 lines.
    memo.Crescer = true;
    for (int i = 1; i <= 120; ++i) memo.Texto += "Memo-" + NumeroComZeros(i, 3) + "-Ação\n";
    banda.Adicionar(memo);
    TControle moldura;
    // The frame shares the band with the memo, so the band that is split across pages holds more
    // than text.
    moldura.Tipo = TTipoControle::Moldura;
    moldura.Largura = 700;
    moldura.Altura = 20;
    banda.Adicionar(moldura);
    r.AdicionarBanda(TTipoBanda::Titulo, "fim", 20).Adicionar(Rotulo("f", "Fim", 0, 0));

    std::string pdf = GravarPdf(r, "memo");
    RenderizarPagina(pdf, 2, 72, "memo-p2");
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "2");
    std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    int pagina = 1;
    double yAnterior = 0;
    for (int i = 1; i <= 120; ++i) {
        std::string texto = "Memo-" + NumeroComZeros(i, 3) + "-Ação";
        SCOPED_TRACE(texto);
        ASSERT_EQ(Ocorrencias(palavras, texto), 1);
        TPalavraPdf p = AcharPalavra(palavras, texto);
        // Follows the lines in order. A change of page may only go one forward, and the first line
        // there has to clear the repeated header; on the same page each line must start lower than
        // the one before. Together with the count of one, this rules out lost, repeated or swapped
        // lines.
        if (p.Pagina != pagina) {
            EXPECT_EQ(p.Pagina, pagina + 1);
            pagina = p.Pagina;
            EXPECT_GT(p.yMin, AcharPalavra(palavras, "Cabeçalho", pagina).yMax);
        } else {
            EXPECT_GT(p.yMin, yAnterior);
        }
        yAnterior = p.yMin;
    }
    // Shows that the lines really crossed the break; had they all stayed on page 1, the loop would
    // still have passed.
    EXPECT_EQ(pagina, 2);
    EXPECT_EQ(Ocorrencias(palavras, "Cabeçalho", 2), 1);
    EXPECT_EQ(AcharPalavra(palavras, "Memo-001-Ação").Pagina, 1);
    EXPECT_GT(AcharPalavra(palavras, "Memo-001-Ação").yMin, AcharPalavra(palavras, "Antes").yMax);
    // The band after the memo continues below its last line on page 2, not at the position its
    // first height of 20 would give.
    EXPECT_GT(AcharPalavra(palavras, "Fim", 2).yMin, AcharPalavra(palavras, "Memo-120-Ação").yMax);
}

TEST_F(Relatorio, PreparedPagesKeepTextBoxesAndCounts) {
    TListagemExemplo exemplo(30);
    TDocumentoPreparado d = exemplo.Relatorio.Preparar();
    ASSERT_EQ(d.Paginas.size(), 2u);
    EXPECT_EQ(d.Titulo, "Listagem de exemplo");
    // A title the report's start step sets is the prepared document's.
    exemplo.Relatorio.AoIniciar = [](TRelatorio& r) { r.Titulo = "Listagem de 30 linhas - Ação"; };
    EXPECT_EQ(exemplo.Relatorio.Preparar().Titulo, "Listagem de 30 linhas - Ação");
    std::map<std::string, QRectF> caixas;
    for (const auto& item : d.Paginas[1].Itens)
        if (item.Tipo == TTipoItem::Texto) caixas[item.Texto] = item.Caixa;
    // Asserted first because operator[] on a missing key would insert an empty box and hide the
    // real cause.
    ASSERT_TRUE(caixas.count("02/02"));
    // Right-aligned in its 200-pixel box at 500, after the 10 mm margin.
    EXPECT_NEAR(caixas["02/02"].right(), MilimetrosParaPixels(10) + 700, 0.01);
    EXPECT_EQ(d.Paginas[1].Numero, 2);
    EXPECT_EQ(d.Paginas[1].Total, 2);
    // Page 1 holds 25 rows, so row 26 is the first of page 2.
    EXPECT_TRUE(caixas.count("Linha-26-Ação"));
}

TEST_F(Relatorio, PrintAndPreviewGoThroughTheRegisteredService) {
    TListagemExemplo exemplo(3, "Trabalho");
    exemplo.Relatorio.TituloPreview = "Prévia";
    exemplo.Relatorio.MostrarDialogo = true;
    exemplo.Relatorio.NomeArquivo = "trabalho-ação.pdf";
    {
        // With no service registered, printing has to raise an error instead of doing nothing.
        RegistrarServicoImpressao(nullptr);
        EXPECT_THROW(exemplo.Relatorio.Imprimir(), EROZuException);
    }
    TComServicoGravador servico;
    exemplo.Relatorio.Visualizar();
    // Changed after the preview on purpose: the first recorded request must still say true, so a
    // request keeps the settings of the moment it was made.
    exemplo.Relatorio.MostrarDialogo = false;
    exemplo.Relatorio.MostrarProgresso = true;
    exemplo.Relatorio.Imprimir();
    // Asserted because the lines below index both requests.
    ASSERT_EQ(servico->Pedidos.size(), 2u);
    const auto& v = servico->Pedidos[0];
    EXPECT_EQ(v.Tipo, "visualizar");
    EXPECT_EQ(v.Trabalho.Nome, "Trabalho");
    EXPECT_EQ(v.Trabalho.TituloPreview, "Prévia");
    EXPECT_TRUE(v.Trabalho.MostrarDialogo);
    EXPECT_TRUE(v.Trabalho.SalvarPDF);
    EXPECT_EQ(v.Trabalho.NomeArquivo, "trabalho-ação.pdf");
    EXPECT_EQ(v.Documento.Paginas.size(), 1u);
    EXPECT_EQ(servico->Pedidos[1].Tipo, "imprimir");
    EXPECT_FALSE(servico->Pedidos[1].Trabalho.MostrarDialogo);
    EXPECT_TRUE(servico->Pedidos[1].Trabalho.MostrarProgresso);
}

TEST_F(Relatorio, AlturaLivreLeavesRoomForWhatIsPlacedAndWhatWasCarriedOver) {
    // A4 with 10 mm margins; a 100-pixel header on every page, an 800-pixel header of page 1 that does not fit
    // there and is carried over to page 2, below that page's own headers.
    const double corpo = MilimetrosParaPixels(297) - 2 * MilimetrosParaPixels(10);
    // With factor 1 the headers placed on page 1 take 100 + 30 + 200 of 1046.9 pixels, leaving
    // 716.9, too little for the 800 of the large one. With factor 0.5 they take only 165, so it
    // fits and there is one page.
    for (const double fator : {1.0, 0.5}) {
        SCOPED_TRACE(fator);
        TRelatorio r;
        r.Fator = fator;
        r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "cab", 100).Adicionar(Rotulo("c", "Cabeçalho", 0, 0));
        std::vector<double> livres;
        TBanda& medida = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "medida", 30);
        // Measured before this band is placed, so its own 30 pixels still count as free.
        medida.AntesImprimir = [&](TBanda&, bool&) { livres.push_back(r.AlturaLivre()); };
        TBanda& primeira = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "primeira", 200);
        primeira.AntesImprimir = [&](TBanda&, bool& imprimir) { imprimir = r.PaginaAtual() == 1; };
        // Dividing by the factor keeps the placed height at 800 in both cases, so only the space
        // around it changes.
        TBanda& grande = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, "grande", 800 / fator);
        grande.Adicionar(Rotulo("g", "Grande", 0, 0));
        grande.AntesImprimir = [&](TBanda&, bool& imprimir) { imprimir = r.PaginaAtual() == 1; };

        const TDocumentoPreparado d = r.Preparar();
        ASSERT_EQ(d.Paginas.size(), fator == 1 ? 2u : 1u);
        // One measurement for each page, which also makes the indexes below valid.
        ASSERT_EQ(livres.size(), d.Paginas.size());
        // In the report's own pixels: the layout factor shrinks what is placed and enlarges what is left.
        EXPECT_NEAR(livres[0], (corpo - 100 * fator) / fator, 1e-6);
        if (fator == 1) {
            // The carried band is not yet placed when page 2 is measured, but its 800 pixels are
            // already taken off: 1046.9 - 100 - 800 leaves 146.9.
            EXPECT_NEAR(livres[1], corpo - 100 - 800, 1e-6);
        }
    }
}

TEST_F(Relatorio, MemoLinesKeepTheirSpacing) {
    TRelatorio r;
    TBanda& banda = r.AdicionarBanda(TTipoBanda::Titulo, "memo", 20);
    TControle memo = Rotulo("memo", "Um-Ação\nDois\n\nQuatro", 10, 4, 600, 0);
    memo.Tipo = TTipoControle::Memo;
    memo.Fonte.Altura = 7;
    // The spacing of 12 is larger than the font height of 7, so the distances below show which of
    // the two sets the line step.
    memo.Entrelinha = 12;
    banda.Adicionar(memo);
    const TDocumentoPreparado d = r.Preparar();
    ASSERT_EQ(d.Paginas.size(), 1u);
    std::map<std::string, double> topos;
    for (const auto& item : d.Paginas[0].Itens) topos[item.Texto] = item.Caixa.top();
    // The empty third line yields no item, or there would be a fourth key, yet it keeps its place:
    // Quatro is three steps below the first line, 3 * 12 = 36.
    ASSERT_EQ(topos.size(), 3u);
    EXPECT_NEAR(topos["Dois"] - topos["Um-Ação"], 12, 1e-6);
    EXPECT_NEAR(topos["Quatro"] - topos["Um-Ação"], 36, 1e-6);
}

TEST_F(Relatorio, ColumnFootersCloseTheRowsOfEveryPageInTheRoomKeptForThem) {
    // A 38-pixel column footer leaves room for 24 rows a page, 23 with the summary.
    const struct {
        int Linhas;
        std::vector<int> UltimaLinhaPorPagina;  // 0: a page without rows, so without the column footer
    } casos[] = {{23, {23}}, {24, {24, 0}}, {25, {24, 25}}};
    // The footer reduces the 966.9 pixels for rows to 928.9. After 24 rows 16.9 are left, too few
    // for the 30-pixel summary, which then goes alone to a second page. After 23 rows 54.9 are
    // left and it fits.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Linhas);
        TListagemExemplo listagem(caso.Linhas);
        listagem.Relatorio.AdicionarBanda(TTipoBanda::RodapeColuna, "fim", 38)
            .Adicionar(Rotulo("f", "Fim-Colunas", 0, 10));
        const std::string pdf = GravarPdf(listagem.Relatorio, "rodape-colunas-" + std::to_string(caso.Linhas));
        // The length of the expected list doubles as the page count, and asserting it keeps the
        // page loop in step with the PDF.
        ASSERT_EQ(CampoInfoPdf(pdf, "Pages"), std::to_string(caso.UltimaLinhaPorPagina.size()));
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        for (size_t i = 0; i < caso.UltimaLinhaPorPagina.size(); ++i) {
            const int pagina = static_cast<int>(i) + 1, ultima = caso.UltimaLinhaPorPagina[i];
            SCOPED_TRACE(pagina);
            EXPECT_EQ(Ocorrencias(palavras, "Fim-Colunas", pagina), ultima > 0 ? 1 : 0);
            // A page without rows has no last row to compare with the footer.
            if (ultima == 0) continue;
            EXPECT_LT(AcharPalavra(palavras, "Linha-" + NumeroComZeros(ultima, 2) + "-Ação", pagina).yMax,
                      AcharPalavra(palavras, "Fim-Colunas", pagina).yMin);
        }
    }
}

// A layout wider than the room its margins leave is scaled down to that room, never cut; the pages record the room.
TEST_F(Relatorio, LayoutWiderThanItsMarginsIsScaledToFit) {
    TRelatorio r;
    // These leave 210 - 30 - 5.1 = 174.9 mm, or 661 pixels, for a layout of 742, so the scale is
    // about 0.891.
    r.MargemEsquerda = 30, r.MargemDireita = 5.1, r.MargemSuperior = r.MargemInferior = 8;
    r.LarguraLayout = 742;
    TBanda& banda = r.AdicionarBanda(TTipoBanda::Titulo, "titulo", 20);
    TControle moldura = Rotulo("moldura", "", 0, 0, 742, 20);
    moldura.Tipo = TTipoControle::Moldura;
    banda.Adicionar(moldura);
    banda.Adicionar(Rotulo("texto", "Ação", 0, 2, 742));
    const TDocumentoPreparado documento = r.Preparar();
    const TPaginaPreparada& pagina = documento.Paginas.at(0);
    const double esquerda = MilimetrosParaPixels(30), largura = MilimetrosParaPixels(210 - 30 - 5.1);
    EXPECT_NEAR(pagina.AreaImpressao.left(), esquerda, 1e-6);
    EXPECT_NEAR(pagina.AreaImpressao.width(), largura, 1e-6);
    EXPECT_NEAR(pagina.Itens.at(0).Caixa.right(), esquerda + largura, 1e-6);
    // The font shrinks with the boxes: the default height of 11 becomes about 9.8. If only the
    // boxes were scaled, the text could outgrow them.
    EXPECT_NEAR(pagina.Itens.at(1).Fonte.Altura, 11 * largura / 742, 1e-6);
}

TEST_F(Relatorio, MarginsThatLeaveNoRoomAreRefused) {
    TRelatorio r;
    r.Titulo = "Margens";
    // Together 220 mm, more than the 210 mm width of the paper. The assignment itself is accepted;
    // the error comes when the report is prepared.
    r.MargemEsquerda = r.MargemDireita = 110;
    r.AdicionarBanda(TTipoBanda::Titulo, "titulo", 20);
    EXPECT_THROW(r.Preparar(), EROZuException);
}
