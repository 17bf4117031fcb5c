/*
 * Measures three report listings at 1,000 and 8,000 rows, each against a floor that writes the
 * same prepared pages with TPisoPdf. The Listagens table supplies a row generator and a report
 * builder for each, and Medir runs them and leaves its times in the TCasoListagem it was given.
 * MedirListagens then prints rates and ratios and marks a listing that exceeds its limits; the
 * mark is only printed, with nothing returned to the caller.
 */
#include "bench/BenchListagens.h"

#include <QDir>

#include <cstdio>
#include <string>

#include "app/backoffice/relatorios/RelacaoCtesMdfe.h"
#include "app/backoffice/relatorios/RelatoriosNotas.h"
#include "app/mdfe/ManifestRelatorio.h"
#include "bench/Medida.h"
#include "bench/PisoPdf.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace {

// Rates count CT-e and not these lines, so raising this number makes each counted unit heavier and
// changes the results.
constexpr int LinhasPorCte = 3;

// Notas CT-e, each followed by its lines, as the reports window lists a period.
void GerarPeriodo(TTabelaMemoria& Linhas, int Notas) {
    ColunasRelatorioNotas(Linhas);
    // The remainders 97 and 13 make clients and contacts recur at different intervals, so the rows
    // vary without random data and every run gets the same table.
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

// Rows of CT-e carried by a period's manifests.
void GerarRelacao(TTabelaMemoria& Linhas, int Ctes) {
    ColunasRelacaoCtes(Linhas);
    for (int n = 1; n <= Ctes; ++n)
        IncluirCteRelacionado(Linhas, {.NotaFiscal = std::to_string(n),
                                       .Nfe = std::to_string(500000 + n),
                                       .Remetente = "REMETENTE " + std::to_string(n % 97),
                                       .CnpjRemetente = "11222333000181",
                                       .Destinatario = "DESTINATARIO " + std::to_string(n % 89),
                                       .CnpjDestinatario = "98765432000110",
                                       .DataEmissao = "15/03/2023",
                                       .PesoBruto = "1.500",
                                       .Volumes = "12",
                                       .Destino = "BELO HORIZONTE",
                                       .Uf = "MG",
                                       .ValorFrete = 100.0 + n,
                                       .ValorCarga = 1000.0 + n});
}

// NF-e addressed to the company, as the manifestation listing prints them.
void GerarDestinadas(TTabelaMemoria& Linhas, int Notas) {
    ColunasManifest(Linhas);
    // The key is always 44 digits: 25 fixed, the number padded to 9, then 10 fixed. For n = 8000
    // the middle is 000008000. A number of more than 9 digits would make the padding length wrap
    // around, so Notas must stay below 1,000,000,000.
    for (int n = 1; n <= Notas; ++n)
        IncluirManifest(Linhas, {.Cnpj = "98765432000110",
                                 .Razao = "FORNECEDOR " + std::to_string(n % 97) + " LTDA",
                                 .Data = "15/03/2023",
                                 .Chave = "3123039876543200011055001" + std::string(9 - std::to_string(n).size(), '0') +
                                          std::to_string(n) + "1123456780",
                                 .Valor = 100.0 + n});
}

// Gerar and Montar are plain function pointers, so the lambdas in the table below cannot capture
// anything. Arquivo is the stem of the output name and must differ between listings, or they would
// overwrite each other's files.
struct TListagemMedida {
    const char* Titulo;
    const char* Unidade;  // what one row is
    const char* Arquivo;
    void (*Gerar)(TTabelaMemoria& Linhas, int Quantas);
    void (*Montar)(TRelatorio& Relatorio, TTabelaMemoria& Linhas);
};

const TListagemMedida Listagens[] = {
    {"Listagem detalhada de CT-e (RLReport1, 3 linhas por CT-e)", "CT-e", "listagem", GerarPeriodo,
     [](TRelatorio& R, TTabelaMemoria& L) { MontarRelatorioNotas(R, TLayoutNotas::RLReport1, L, {}); }},
    {"Relação de CT-e dos MDF-e (RLReportCTE)", "CT-e", "relacao-mdfe", GerarRelacao,
     [](TRelatorio& R, TTabelaMemoria& L) {
         // The CT-e count comes from the table, so it follows the size being measured; the other
         // totals are fixed figures.
         MontarRelacaoCtes(R, L, {.Manifestos = 10, .Ctes = L.RecordCount(), .Fretes = 1, .Cargas = 2});
     }},
    {"NF-e destinadas (RLReport1 da manifestação)", "NF-e", "manifestacao", GerarDestinadas,
     [](TRelatorio& R, TTabelaMemoria& L) { MontarRelatorioManifest(R, L, TextoTotalManifest(1234.5)); }},
};

struct TCasoListagem {
    int Linhas;
    double Micros = 0, MicrosPiso = 0;
};

// Fills the table once, outside the timing, and shares it among all rounds. Both times go into
// Caso, which is why it is taken by reference.
void Medir(const TListagemMedida& Listagem, TCasoListagem& Caso, int Rodadas, const std::string& Pasta) {
    TTabelaMemoria linhas;
    Listagem.Gerar(linhas, Caso.Linhas);
    const std::string arquivo = Pasta + "/" + Listagem.Arquivo + "-" + std::to_string(Caso.Linhas) + ".pdf";
    // Each round builds, lays out and writes the report from scratch, so the time covers
    // everything but generating the rows.
    const auto listagem = [&] {
        TRelatorio relatorio;
        Listagem.Montar(relatorio, linhas);
        TFiltroPDF pdf;
        pdf.NomeArquivo = arquivo;
        pdf.Gravar(relatorio.Preparar());
    };
    // The floor's pages are laid out once here, before timing starts, which leaves only painting
    // and writing in its rounds.
    TRelatorio relatorio;
    Listagem.Montar(relatorio, linhas);
    const TPisoPdf piso(relatorio.Preparar());
    const std::vector<double> tempos =
        MedianasIntercaladas({listagem, [&] { piso.Gravar(arquivo + ".piso.pdf"); }}, Rodadas);
    // Results follow the order of the jobs passed above: listing first, floor second.
    Caso.Micros = tempos[0];
    Caso.MicrosPiso = tempos[1];
}

// Multiplying by 1e6 first moves the sum to double, which avoids integer overflow and division:
// 1,000 rows in 250,000 microseconds give 4,000 per second.
double PorSegundo(int Linhas, double Micros) { return Linhas * 1e6 / Micros; }

}  // namespace

void MedirListagens(int Rodadas) {
    const std::string pasta = QDir::tempPath().toStdString();
    for (const TListagemMedida& l : Listagens) {
        // The smaller size must stay first, because the growth figure below divides the second
        // case by the first.
        TCasoListagem casos[] = {{1000}, {8000}};
        for (TCasoListagem& c : casos) Medir(l, c, Rodadas, pasta);
        std::printf("\n%s, %d rodadas\n", l.Titulo, Rodadas);
        const std::string porSegundo = std::string(l.Unidade) + "/s", piso = "piso " + porSegundo;
        std::printf("%-12s %14s %14s %8s\n", l.Unidade, porSegundo.c_str(), piso.c_str(), "razão");
        bool dentro = true;
        for (const TCasoListagem& c : casos) {
            const double razao = c.Micros / c.MicrosPiso;
            // Once one size takes more than 3 times its floor the flag stays false, whatever the
            // other size does.
            dentro = dentro && razao <= 3;
            std::printf("%-12d %14.0f %14.0f %7.2fx\n", c.Linhas, PorSegundo(c.Linhas, c.Micros),
                        PorSegundo(c.Linhas, c.MicrosPiso), razao);
        }
        // Eight times the rows should take about eight times as long: 5 ms against 40 ms prints
        // 8.00x. The mark appears at 10x or more, or when a size failed the floor limit above.
        const double crescimento = casos[1].Micros / casos[0].Micros;
        std::printf("8.000 / 1.000: %.2fx (linear: 8x; limite 10x)%s\n", crescimento,
                    dentro && crescimento < 10 ? "" : "  FORA DOS LIMITES");
    }
}
