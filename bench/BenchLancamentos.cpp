/*
 * Times the general list of instalments from filled table to PDF file and sets it against painting
 * pages that are already laid out. Each TTamanho owns the rows, the prepared document and the two
 * output paths of one size. MedirListaLancamentos hands four jobs to MedianasIntercaladas and
 * reads the times back by position, so the order of jobs and the indexes of t must change
 * together.
 */
#include "bench/BenchLancamentos.h"

#include <cstdio>
#include <string>

#include "app/JanelasTeste.h"
#include "app/backoffice/financeiro/RelatorioLancamentos.h"
#include "bench/PisoPdf.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace {

// Instalments as a year of a small carrier's book gives them: names, histories and values that vary.
void Gerar(TTabelaMemoria& Linhas, int Parcelas) {
    ColunasLancamento(Linhas);
    for (int i = 1; i <= Parcelas; ++i) {
        char nome[64], data[16], valor[32];
        std::snprintf(nome, sizeof nome, "CLIENTE %05d TRANSPORTES E LOGISTICA LTDA", i);
        // Days stay within 1 to 28, valid in any month: i = 28 gives 01/05/2023.
        std::snprintf(data, sizeof data, "%02d/%02d/2023", 1 + i % 28, 1 + i % 12);
        // The product is taken before the remainder, so the whole part runs from 100 to 9099: i =
        // 8000 gives 56000 % 9000 + 100, or 2100.00.
        std::snprintf(valor, sizeof valor, "%d.%02d", 100 + i * 7 % 9000, i % 100);
        Linhas.Append();
        Linhas.SetField("Numnota", std::to_string(i / 3 + 1));
        Linhas.SetField("Nome", nome);
        Linhas.SetField("DataEmissao", data);
        // Exactly one of the two flags is 1: odd instalments are Entrada, even ones Saida.
        Linhas.SetField("Entrada", i % 2 ? "1" : "0");
        Linhas.SetField("Saida", i % 2 ? "0" : "1");
        Linhas.SetField("Historico", "PRESTACAO DE SERVICO DE TRANSPORTE RODOVIARIO");
        Linhas.SetField("DataVencimento", data);
        Linhas.SetField("Valor", valor);
        Linhas.Post();
    }
}

// The general list laid out.
TDocumentoPreparado Preparar(TTabelaMemoria& Linhas) {
    TRelatorio relatorio;
    MontarRelatorioLancamentos(relatorio, Linhas, TImpressoConsulta::Geral, TituloListaGeral, {1, 2});
    return relatorio.Preparar();
}

struct TTamanho {
    TTabelaMemoria Linhas;
    TDocumentoPreparado Documento;  // laid out once, for the floor
    std::string Arquivo, ArquivoPiso;

    explicit TTamanho(int Parcelas) {
        Gerar(Linhas, Parcelas);
        const std::string base = std::string(TALVI_BINARY_DIR) + "/bench-lancamentos-" + std::to_string(Parcelas);
        Arquivo = base + ".pdf";
        ArquivoPiso = base + "-piso.pdf";
        // Must follow Gerar, since it lays out the rows present at that moment.
        Documento = Preparar(Linhas);
    }
    // Lays the report out anew on each call, so layout counts in its time; Piso reuses Documento
    // and pays only for painting and writing.
    void Lista() {
        TFiltroPDF pdf;
        pdf.NomeArquivo = Arquivo;
        pdf.Gravar(Preparar(Linhas));
    }
    void Piso() const { TPisoPdf(Documento).Gravar(ArquivoPiso); }
};

}  // namespace

std::vector<TLinhaTabela> MedirListaLancamentos(int Rodadas) {
    // Comes before the two sizes, whose constructors already lay out reports.
    GarantirAplicacaoJanelas();
    TTamanho mil(1000), oitoMil(8000);
    const std::vector<double> t = MedianasIntercaladas(
        {[&] { mil.Lista(); }, [&] { mil.Piso(); }, [&] { oitoMil.Lista(); }, [&] { oitoMil.Piso(); }}, Rodadas);
    // Times are in microseconds: 1,000 rows in 50,000 give 20,000 rows per second.
    const std::pair<const char*, double> taxas[] = {{"lista geral, 1.000 parcelas", 1000 / (t[0] / 1e6)},
                                                    {"piso, 1.000 parcelas", 1000 / (t[1] / 1e6)},
                                                    {"lista geral, 8.000 parcelas", 8000 / (t[2] / 1e6)},
                                                    {"piso, 8.000 parcelas", 8000 / (t[3] / 1e6)}};
    std::printf("\nLista de lançamentos em PDF (%zu páginas com 8.000 parcelas)\n", oitoMil.Documento.Paginas.size());
    for (const auto& [caso, taxa] : taxas) std::printf("  %-32s %10.0f parcelas/s\n", caso, taxa);
    return {{"lista geral, 1.000 parcelas", t[0], "piso QPainter, 1.000 parcelas", t[1]},
            {"lista geral, 8.000 parcelas", t[2], "piso QPainter, 8.000 parcelas", t[3]},
            {"lista geral, 8.000 parcelas", t[2], "lista geral, 1.000 parcelas", t[0]}};
}
