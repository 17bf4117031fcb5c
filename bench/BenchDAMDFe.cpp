#include "bench/BenchDAMDFe.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bench/Medida.h"
#include "bench/PisoPdf.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr int Rodadas = 20;
constexpr double MetaPorPagina = 50000;  // microseconds, as the DACTE's

}  // namespace

void MedirDAMDFe(const std::string& Arquivo) {
    GarantirAplicacaoGrafica();
    mdfe::TMDFe documento;
    mdfe::TMDFeR leitor(documento);
    leitor.Leitor.Arquivo = LerArquivoBytes(Arquivo);
    leitor.LerXml();

    mdfe::TROZuMDFeDAMDFeRL damdfe;
    damdfe.MostraPreview = false;
    damdfe.SetNumCopias(0);  // the PDF only: no printer is set up
    const std::string pasta =
        (std::filesystem::temp_directory_path() / ("talvi-bench-damdfe-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(pasta);
    const std::string arquivo = pasta + "/damdfe.pdf", arquivoPiso = pasta + "/piso.pdf";

    mdfe::TfrlDAMDFeRLRetrato::SalvarPDF(damdfe, documento, arquivo);
    const int paginas = PaginasPdf(arquivo);
    mdfe::TfrlDAMDFeRLRetrato formulario;
    formulario.Preparar(documento, damdfe);
    const TPisoPdf piso(formulario.RLMDFe.Preparar());

    const std::vector<double> m = MedianasIntercaladas(
        {[&] { mdfe::TfrlDAMDFeRLRetrato::SalvarPDF(damdfe, documento, arquivo); }, [&] { piso.Gravar(arquivoPiso); }},
        Rodadas);
    ImprimirTabela("DAMDFE em PDF, por página escrita (mediana de " + std::to_string(Rodadas) +
                       " rodadas intercaladas com o piso)",
                   {{"DAMDFE A4 rodoviário (" + std::to_string(paginas) + " pág.)", m[0] / paginas,
                     "as mesmas páginas direto no QPdfWriter", m[1] / paginas}});
    std::printf("\nDAMDFE A4: %.1f ms por página, %.2fx o piso (meta: menos de 50 ms: %s)\n", m[0] / paginas / 1000,
                m[0] / m[1], m[0] / paginas < MetaPorPagina ? "atende" : "NÃO atende");
    std::filesystem::remove_all(pasta);
}
