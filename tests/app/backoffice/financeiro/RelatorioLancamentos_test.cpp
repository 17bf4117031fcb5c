/*
 * Exercises the printed lists of finance entries from end to end: rows go into an in-memory table,
 * a report is built from it and written as a PDF, and the checks read the text back out of that
 * file. Each test appends its rows first and then calls Gravar, which prints what the table holds
 * at that moment. The totals are handed in by the test rather than added up by the fixture, so
 * they must be kept in step with the rows by hand.
 */
#include "app/backoffice/financeiro/RelatorioLancamentos.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RelogioFixo.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "print/FerramentasPdf.h"

namespace {

// Only the fields that differ between rows; Acrescentar fills in the same dates and history for
// every row.
struct TParcela {
    std::string Numnota, Nome, Entrada, Saida, Valor;
};

class RelatorioLancamentos : public ::testing::Test {
protected:
    // The columns must exist before Acrescentar can set fields by name, so they are defined here,
    // once per test.
    RelatorioLancamentos() {
        GarantirAplicacaoQt();
        ColunasLancamento(linhas_);
    }

    void Acrescentar(const TParcela& P) {
        linhas_.Append();
        const std::pair<const char*, std::string> campos[] = {
            {"Numnota", P.Numnota},           {"Nome", P.Nome},   {"DataEmissao", "01/03/2023"},
            {"Entrada", P.Entrada},           {"Saida", P.Saida}, {"Historico", "MENSALIDADE"},
            {"DataVencimento", "31/03/2023"}, {"Valor", P.Valor}};
        for (const auto& [coluna, valor] : campos) linhas_.SetField(coluna, valor);
        linhas_.Post();
    }

    // The list laid out and written as a PDF; returns its path.
    std::string Gravar(TImpressoConsulta Lista, const std::string& Nome, const TTotaisLancamento& Totais = {}) {
        // Nome becomes the file name, so two calls with the same one write to the same path.
        TRelatorio relatorio;
        MontarRelatorioLancamentos(relatorio, linhas_, Lista, TituloListaGeral, Totais);
        TFiltroPDF pdf;
        pdf.NomeArquivo = PastaArtefatosImpressao() + "/" + Nome + ".pdf";
        pdf.Gravar(relatorio.Preparar());
        return pdf.NomeArquivo;
    }

    // Fixes today at 9 March 2023. The rows carry 01/03/2023 and 31/03/2023, so a "09/03/2023"
    // found in the PDF cannot have come from them.
    RelogioFixo relogio_{EncodeDate(2023, 3, 9)};
    TTabelaMemoria linhas_;
};

// Values print with "." thousands and "," decimals, rounded half away from zero; the totals likewise.
TEST_F(RelatorioLancamentos, ValoresNoFormatoBrasileiro) {
    Acrescentar({"1", "ANA", "1", "0", "1234.567"});
    Acrescentar({"2", "BIA", "0", "1", "0.125"});
    // 0.125 is exact in binary, hence a true tie: it must give 0,13, where rounding half to even
    // would give 0,12. The balance is 1234.567 - 0.125 = 1234.442, printed as 1.234,44.
    const std::string texto = TextoPdf(Gravar(TImpressoConsulta::Geral, "lista-valores", {1234.567, 0.125}));
    for (const char* esperado : {"1.234,57", "0,13", "Total Entradas:", "Total Saidas:", "Saldo Disponivel:",
                                 "1.234,44", "Relatorio de Lançamentos", "09/03/2023", "Pag. 1"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

// Each list shows its own heading, side captions and totals.
TEST_F(RelatorioLancamentos, CadaListaComSeusTextos) {
    Acrescentar({"7", "CARLOS", "1", "0", "10"});
    const struct {
        TImpressoConsulta Lista;
        const char* Nome;
        // Matched as case-sensitive substrings, so "Saida" in Ausentes also rules out "Total
        // Saidas:".
        std::vector<std::string> Presentes, Ausentes;
    } casos[] = {
        {TImpressoConsulta::Geral,
         "lista-geral",
         {"Relatorio de Lançamentos", "Entrada", "Saida", "Total Saidas:"},
         {}},
        {TImpressoConsulta::Receber,
         "lista-receber",
         {"Contas a Receber", "Entrada", "Total Entradas:"},
         {"Saida", "Total Saidas:", "Saldo Disponivel:"}},
        {TImpressoConsulta::Pagar,
         "lista-pagar",
         {"Contas a Pagar", "Saida", "Total Saidas:"},
         {"Entrada", "Total Entradas:", "Saldo Disponivel:"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        // Both totals are non-zero, so a caption left out cannot be explained by an empty total.
        const std::string pdf = Gravar(c.Lista, c.Nome, {10, 10});
        const std::string texto = TextoPdf(pdf);
        for (const std::string& t : c.Presentes) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
        for (const std::string& t : c.Ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t << "\n" << texto;
        RenderizarPagina(pdf, 1, 60, c.Nome);
    }
}

// A long listing: the heading on the first page only, every instalment once in order, the summary after the last.
TEST_F(RelatorioLancamentos, ListaLongaCabecalhoUmaVez) {
    for (int i = 1; i <= 120; ++i) {
        char nome[32];
        // Zero-padded to three digits, so the number is a separate word after "CLIENTE" that can
        // be compared exactly.
        std::snprintf(nome, sizeof nome, "CLIENTE %03d", i);
        Acrescentar({std::to_string(i), nome, "1", "0", "10"});
    }
    const std::string pdf = Gravar(TImpressoConsulta::Geral, "lista-longa", {1200, 0});
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    int paginas = 0, ultimaPagina = 0, proximo = 1;
    double yUltimo = 0;
    std::vector<int> titulos, rotulosPagina;
    for (size_t i = 0; i < palavras.size(); ++i) {
        const TPalavraPdf& p = palavras[i];
        paginas = std::max(paginas, p.Pagina);
        if (p.Texto == "Relatorio") titulos.push_back(p.Pagina);
        if (p.Texto == "Pag.") {
            rotulosPagina.push_back(p.Pagina);
            // Stops the test before the next line would read past the end of the words.
            ASSERT_LT(i + 1, palavras.size());
            EXPECT_EQ(palavras[i + 1].Texto, "1");
        }
        if (p.Texto == "CLIENTE" && i + 1 < palavras.size()) {
            char esperado[8];
            // proximo advances with each client found, so a repeated, skipped or swapped row fails
            // at the comparison below.
            std::snprintf(esperado, sizeof esperado, "%03d", proximo++);
            EXPECT_EQ(palavras[i + 1].Texto, esperado);
            ultimaPagina = p.Pagina;
            yUltimo = p.yMin;
        }
    }
    // Starts at 1 and grows once per row, so 120 rows leave 121; rows missing from the end show up
    // here.
    EXPECT_EQ(proximo, 121);
    EXPECT_GT(paginas, 1);
    // Comparing the whole vector checks both the count and the page: a second heading would give
    // {1, 2} or {1, 1}.
    EXPECT_EQ(titulos, std::vector<int>{1});
    EXPECT_EQ(rotulosPagina, std::vector<int>{1});
    int resumos = 0;
    // A second pass, because the page and height of the last row are known only once all words
    // have been read.
    for (const TPalavraPdf& p : palavras)
        if (p.Texto == "Saldo") {
            ++resumos;
            EXPECT_EQ(p.Pagina, ultimaPagina);
            EXPECT_GT(p.yMin, yUltimo);
        }
    EXPECT_EQ(resumos, 1);
    RenderizarPagina(pdf, 1, 60, "lista-longa-1");
    RenderizarPagina(pdf, paginas, 60, "lista-longa-fim");
}

}  // namespace
