// The bounds check over the back office's listings and receipts: each kind laid out with the longest texts its
// columns admit, many rows and the margins it sets must stay inside the printable area with no text over another.

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>

#include "RelogioFixo.h"
#include "app/backoffice/financeiro/ConsultasLancamento.h"
#include "app/backoffice/financeiro/ReciboMensalidade.h"
#include "app/backoffice/financeiro/RelatorioLancamentos.h"
#include "app/backoffice/relatorios/RelacaoCtesMdfe.h"
#include "app/backoffice/relatorios/RelatoriosNotas.h"
#include "app/backoffice/seletores/ValesFrete.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "print/FerramentasPdf.h"
#include "print/LimitesImpressao.h"

namespace {

// A text of that many characters: the widest capital repeated, in words of ten, so that it can be wrapped.
std::string Longo(size_t Tamanho) {
    // A space goes in at index 10, 21, 32 and so on, so Longo(20) is ten W, a space and nine W. A
    // text of ten or fewer has no space, and so no place to wrap between words.
    std::string texto;
    while (texto.size() < Tamanho) texto += texto.size() % 11 == 10 ? ' ' : 'W';
    return texto;
}

// The largest amount a listing prints.
constexpr double Maximo = 999999999.99;
// Rows fed to each listing: enough to pass one page where two are required. For the receipts it is
// also the least number of pages, one for each row.
constexpr int Linhas = 80;

// The path shared by the tests: fill a table or record with the longest texts, hand Faltas a
// function that mounts the report from it, and expect an empty text back.
class LimitesListagens : public ::testing::Test {
protected:
    // Qt needs an application object before it can measure fonts or paint pages, so this comes
    // before any report is laid out.
    LimitesListagens() { GarantirAplicacaoQt(); }

    // The faults of the report laid out, its first page rendered as <Nome>.png among the print artefacts; Paginas
    // is how many pages it must take at least.
    static std::string Faltas(const std::string& Nome, size_t Paginas, const std::function<void(TRelatorio&)>& Montar) {
        TRelatorio relatorio;
        Montar(relatorio);
        // Laid out once: the PDF and the bounds check both use this same document, so the picture
        // shows the very layout that was measured.
        const TDocumentoPreparado documento = relatorio.Preparar();
        // Without a minimum, a report that laid out few or none of its rows would pass the bounds
        // check. A failure here does not stop the function, so the PDF and the picture are still
        // made for inspection.
        EXPECT_GE(documento.Paginas.size(), Paginas) << Nome;
        TFiltroPDF pdf;
        pdf.NomeArquivo = PastaArtefatosImpressao() + "/limites-" + Nome + ".pdf";
        pdf.Gravar(documento);
        // Reads the PDF back from disk, so it must follow Gravar.
        RenderizarPagina(pdf.NomeArquivo, 1, 96, "limites-" + Nome);
        return FaltasDeLimites(documento);
    }

    RelogioFixo relogio_{EncodeDate(2023, 3, 9)};
    // Empty at the start of each test, as the framework builds a new fixture for each one; the
    // columns are therefore defined first in every test that adds rows.
    TTabelaMemoria linhas_;
};

TEST_F(LimitesListagens, ListasDeLancamentosERecibosDeMensalidade) {
    ColunasLancamento(linhas_);
    for (int i = 0; i < Linhas; ++i) {
        linhas_.Append();
        for (const char* coluna : {"Numnota", "Nome", "Historico"}) linhas_.SetField(coluna, Longo(60));
        linhas_.SetField("DataEmissao", "28/02/2023");
        linhas_.SetField("DataVencimento", "31/12/2023");
        linhas_.SetField("Entrada", "1");
        // The same amount as Maximo, given as text with a decimal point.
        linhas_.SetField("Valor", "999999999.99");
        linhas_.Post();
    }
    const TTotaisLancamento totais{Maximo, Maximo};
    // One set of rows serves the three lists. The number of the list goes into the artefact name,
    // so that one does not overwrite another.
    for (TImpressoConsulta lista : {TImpressoConsulta::Geral, TImpressoConsulta::Receber, TImpressoConsulta::Pagar}) {
        SCOPED_TRACE(static_cast<int>(lista));
        const std::string faltas =
            Faltas("lancamentos-" + std::to_string(static_cast<int>(lista)), 2,
                   [&](TRelatorio& r) { MontarRelatorioLancamentos(r, linhas_, lista, Longo(100), totais); });
        EXPECT_TRUE(faltas.empty()) << faltas;
    }
    const TEmpresaRecibo empresa{
        "12.345.678/0001-95", Longo(20), Longo(60), Longo(10), Longo(60), Longo(60), "WW", Longo(15)};
    QImage logo(200, 100, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    logo.fill(Qt::gray);
    // The receipts reuse the rows of the lists above; asking for 80 pages checks that no two rows
    // share one.
    const std::string faltas =
        Faltas("recibos", Linhas, [&](TRelatorio& r) { MontarReciboMensalidade(r, linhas_, empresa, logo); });
    EXPECT_TRUE(faltas.empty()) << faltas;
}

TEST_F(LimitesListagens, ListagensDosCTe) {
    ColunasRelatorioNotas(linhas_);
    const TNotaListada nota{Longo(20), Longo(60), Longo(20), Longo(50), Longo(50), "31/12/2023", Maximo, true};
    const TLinhaListada linha{Longo(200), Longo(15), 99999999, Maximo, Maximo};
    IncluirGrupo(linhas_, Longo(50));
    // One table serves all the layouts below, so each pass adds every kind of row they may draw
    // on: a note, a line, a paired note and a family. The group is added once, ahead of them.
    for (int i = 0; i < Linhas; ++i) {
        IncluirNota(linhas_, nota);
        IncluirLinha(linhas_, linha);
        IncluirNotaEmPar(linhas_, nota);
        IncluirFamilia(linhas_, Longo(200), 99999999, Longo(15));
    }
    // The totals come here as text already formatted, while the rows above carry numbers.
    const TRotulosRelatorio rotulos{Longo(50), "01/01/2023 até 31/12/2023", 99999999, "999.999.999,99",
                                    "999.999.999,99"};
    // Each layout and the pages its rows take at least: the pieces count alone is one line.
    const std::pair<TLayoutNotas, size_t> layouts[] = {
        {TLayoutNotas::RLReport1, 2},
        {TLayoutNotas::RLReport2, 2},
        {TLayoutNotas::RLReport3, 2},
        {TLayoutNotas::rlreportporcontato1, 2},
        {TLayoutNotas::RLReportporcontatosimples, 1},
        {TLayoutNotas::RLReport4, 2},
        {TLayoutNotas::rlreffaturadas, 2},
        {TLayoutNotas::RLQUICKREPVENDAS, 2},
        {TLayoutNotas::rlvendasporcontato, 2},
    };
    // The name carries the layout's number, both to keep the artefacts apart and to tell in a
    // failure which layout broke.
    for (const auto& [layout, paginas] : layouts) {
        const std::string nome = "notas-" + std::to_string(static_cast<int>(layout));
        SCOPED_TRACE(nome);
        const std::string faltas =
            Faltas(nome, paginas, [&](TRelatorio& r) { MontarRelatorioNotas(r, layout, linhas_, rotulos); });
        EXPECT_TRUE(faltas.empty()) << faltas;
    }
}

TEST_F(LimitesListagens, RelacaoDosCTeDosManifestos) {
    ColunasRelacaoCtes(linhas_);
    const TCteRelacionado cte{Longo(20), Longo(50), Longo(60), Longo(20), Longo(200), Longo(18), "31/12/2023",
                              Longo(10), Longo(6),  Longo(40), "WW",      Maximo,     Maximo};
    for (int i = 0; i < Linhas; ++i) IncluirCteRelacionado(linhas_, cte);
    // The heading text is 70 characters long: the 10 of the prefix and the 60 of Longo.
    const TTotaisRelacaoCtes totais{"Motorista " + Longo(60), 9999, 99999, Maximo, Maximo};
    const std::string faltas = Faltas("relacao-ctes", 2, [&](TRelatorio& r) { MontarRelacaoCtes(r, linhas_, totais); });
    EXPECT_TRUE(faltas.empty()) << faltas;
}

TEST_F(LimitesListagens, ValesDoFrete) {
    TDadosVale dados;
    // The fields fall into three widths: 20 characters for these, 100 for names and address parts,
    // 200 for the free texts.
    for (const char* coluna :
         {"NotaFiscal", "Campo3", "Modbc", "LocalEstoque", "Qte", "COMB", "Num", "Estado", "Telefone", "Carimbo"})
        dados[coluna] = Longo(20);
    for (const char* coluna : {"nomecliente", "Campo1", "FCI", "Fantasia", "Endereco", "Bairro", "Cidade"})
        dados[coluna] = Longo(100);
    for (const char* coluna : {"Obs1", "Descprod"}) dados[coluna] = Longo(200);
    // The vouchers take one set of fields instead of rows, so a single page is enough. The blank
    // kinds get the same full data as the others.
    for (TVale vale : {TVale::ComprovantesEmBranco, TVale::Comprovantes, TVale::RecibosEmBranco, TVale::RecibosDuasVias,
                       TVale::ReciboUmaVia}) {
        SCOPED_TRACE(static_cast<int>(vale));
        const std::string faltas = Faltas("vale-" + std::to_string(static_cast<int>(vale)), 1,
                                          [&](TRelatorio& r) { MontarVale(r, vale, dados); });
        EXPECT_TRUE(faltas.empty()) << faltas;
    }
}

}  // namespace
