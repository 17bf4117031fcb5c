/*
 * Times the writing of one or two MDF-e manifests to PDF beside a floor for the same pages. Each
 * manifest is read from its XML and laid out once for its floor, then its full write and its floor
 * run in interleaved rounds. The medians come back in job order and are matched to the cases by
 * position. The case list must be complete before the jobs are made, since they keep pointers into
 * it.
 */
#include "bench/BenchDAMDFe.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bench/Medida.h"
#include "bench/PisoPdf.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr int Rodadas = 20;
const TMetaImpressao MetaDAMDFe{50000, 0};  // under 50 ms a page written

// A manifest read from its file, its DAMDFE's floor and the files both are written to.
struct TCasoDAMDFe {
    std::string Nome;
    // Owned by the case because the timed write uses it again in each round, long after the reader
    // is gone.
    mdfe::TMDFe Documento;
    std::unique_ptr<TPisoPdf> Piso;
    std::string Arquivo, ArquivoPiso;
};

}  // namespace

void MedirDAMDFe(const std::string& Arquivo, const std::string& ArquivoBalcao) {
    GarantirAplicacaoGrafica();
    mdfe::TROZuMDFeDAMDFeRL damdfe;
    damdfe.MostraPreview = false;
    damdfe.SetNumCopias(0);  // the PDF only: no printer is set up
    const std::string pasta =
        (std::filesystem::temp_directory_path() / ("talvi-bench-damdfe-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(pasta);

    std::vector<TCasoDAMDFe> casos;
    // Xml is the path of the file, not its text.
    const auto acrescentar = [&](const std::string& Nome, const std::string& Xml) {
        // This reference holds only until the next emplace_back, which may move the cases, so it
        // is not kept beyond this call.
        TCasoDAMDFe& caso = casos.emplace_back();
        caso.Nome = Nome;
        mdfe::TMDFeR leitor(caso.Documento);
        // Despite its name, this Arquivo receives the file's bytes, which LerXml then reads into
        // caso.Documento.
        leitor.Leitor.Arquivo = LerArquivoBytes(Xml);
        leitor.LerXml();
        // The case is already in the list, so numbering starts at 1: damdfe1.pdf and piso1.pdf.
        caso.Arquivo = pasta + "/damdfe" + std::to_string(casos.size()) + ".pdf";
        caso.ArquivoPiso = pasta + "/piso" + std::to_string(casos.size()) + ".pdf";
        // Used for the floor's pages alone; the timed write is given the document, not this form.
        mdfe::TfrlDAMDFeRLRetrato formulario;
        formulario.Preparar(caso.Documento, damdfe);
        caso.Piso = std::make_unique<TPisoPdf>(formulario.RLMDFe.Preparar());
    };
    // Must be added first, since the per-page table reads position 0 and the optional manifest is
    // expected at position 1.
    acrescentar("DAMDFE A4 rodoviário de três páginas", Arquivo);
    if (!ArquivoBalcao.empty()) acrescentar("DAMDFE A4 rodoviário, como o balcão imprime", ArquivoBalcao);

    std::vector<std::function<void()>> trabalhos;
    std::vector<TImpressao> impressoes;
    for (const TCasoDAMDFe& caso : casos) {
        // Written once untimed so that its pages can be counted; the time per page depends on that
        // count.
        mdfe::TfrlDAMDFeRLRetrato::SalvarPDF(damdfe, caso.Documento, caso.Arquivo);
        impressoes.push_back({caso.Nome, PaginasPdf(caso.Arquivo)});
        trabalhos.push_back(
            [&damdfe, c = &caso] { mdfe::TfrlDAMDFeRLRetrato::SalvarPDF(damdfe, c->Documento, c->Arquivo); });
        // The floor follows its own write, so case i owns medians 2i and 2i + 1: the second
        // manifest reads m[2] and m[3].
        trabalhos.push_back([c = &caso] { c->Piso->Gravar(c->ArquivoPiso); });
    }
    const std::vector<double> m = MedianasIntercaladas(trabalhos, Rodadas);
    for (size_t i = 0; i < impressoes.size(); ++i) {
        impressoes[i].Micros = m[2 * i];
        impressoes[i].MicrosPiso = m[2 * i + 1];
    }
    ImprimirTabela("DAMDFE em PDF, por página escrita (mediana de " + std::to_string(Rodadas) +
                       " rodadas intercaladas com o piso)",
                   {impressoes[0].PorPagina()});
    // With an empty ArquivoBalcao there is a single result, and position 1 would be out of range.
    if (impressoes.size() > 1)
        ImprimirTabela("DAMDFE em PDF, por documento como o balcão imprime (mesmas rodadas)",
                       {impressoes[1].PorDocumento()});
    std::printf("\n");
    for (const TImpressao& impressao : impressoes) ImprimirMeta(impressao, MetaDAMDFe);
    std::filesystem::remove_all(pasta);
}
