#include "bench/BenchListagens.h"

#include <QDir>

#include <cstdio>
#include <string>

#include "app/backoffice/RelatoriosNotas.h"
#include "bench/Medida.h"
#include "bench/PisoPdf.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace {

constexpr int LinhasPorCte = 3;

// Notas CT-e, each followed by its lines, as the window lists a period.
void GerarPeriodo(TTabelaMemoria& Linhas, int Notas) {
    ColunasRelatorioNotas(Linhas);
    for (int n = 1; n <= Notas; ++n) {
        IncluirNota(Linhas, {.Nota = std::to_string(n),
                             .Cliente = "CLIENTE " + std::to_string(n % 97),
                             .Cnpj = "11222333000181",
                             .Contato = "CONTATO " + std::to_string(n % 13),
                             .Data = "15/03/2023",
                             .Total = 100.0 + n});
        for (int l = 1; l <= LinhasPorCte; ++l)
            IncluirLinha(Linhas, {.Produto = "TENIS MODELO " + std::to_string(l),
                                  .Unid = "PAR",
                                  .Qte = 1.5 * l,
                                  .ValorTotal = 49.9 * l});
    }
}

struct TCasoListagem {
    int Notas;
    double Micros = 0, MicrosPiso = 0;
};

void Medir(TCasoListagem& Caso, int Rodadas, const std::string& Pasta) {
    TTabelaMemoria linhas;
    GerarPeriodo(linhas, Caso.Notas);
    const std::string arquivo = Pasta + "/listagem-" + std::to_string(Caso.Notas) + ".pdf";
    const auto listagem = [&] {
        TRelatorio relatorio;
        MontarRelatorioNotas(relatorio, TLayoutNotas::RLReport1, linhas, {});
        TFiltroPDF pdf;
        pdf.NomeArquivo = arquivo;
        pdf.Gravar(relatorio.Preparar());
    };
    TRelatorio relatorio;
    MontarRelatorioNotas(relatorio, TLayoutNotas::RLReport1, linhas, {});
    const TPisoPdf piso(relatorio.Preparar());
    const std::vector<double> tempos =
        MedianasIntercaladas({listagem, [&] { piso.Gravar(arquivo + ".piso.pdf"); }}, Rodadas);
    Caso.Micros = tempos[0];
    Caso.MicrosPiso = tempos[1];
}

double PorSegundo(int Notas, double Micros) { return Notas * 1e6 / Micros; }

}  // namespace

void MedirListagens(int Rodadas) {
    const std::string pasta = QDir::tempPath().toStdString();
    TCasoListagem casos[] = {{1000}, {8000}};
    for (TCasoListagem& c : casos) Medir(c, Rodadas, pasta);
    std::printf("\nListagem detalhada de CT-e (RLReport1, %d linhas por CT-e, %d rodadas)\n", LinhasPorCte, Rodadas);
    std::printf("%-12s %14s %14s %8s\n", "CT-e", "CT-e/s", "piso CT-e/s", "razão");
    bool dentro = true;
    for (const TCasoListagem& c : casos) {
        const double razao = c.Micros / c.MicrosPiso;
        dentro = dentro && razao <= 3;
        std::printf("%-12d %14.0f %14.0f %7.2fx\n", c.Notas, PorSegundo(c.Notas, c.Micros),
                    PorSegundo(c.Notas, c.MicrosPiso), razao);
    }
    const double crescimento = casos[1].Micros / casos[0].Micros;
    std::printf("8.000 / 1.000: %.2fx (linear: 8x; limite 10x)%s\n", crescimento,
                dentro && crescimento < 10 ? "" : "  FORA DOS LIMITES");
}
