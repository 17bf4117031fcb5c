#include "bench/BenchDACTe.h"

#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/Medida.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"

namespace {

void GarantirAplicacao() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char nome[] = "talvi-bench";
    static char* argv[] = {nome, nullptr};
    static std::unique_ptr<QGuiApplication> aplicacao = std::make_unique<QGuiApplication>(argc, argv);
}

// The model with every band of page 1 that a road CT-e can fill.
cte::TCTe PaginaCheia(cte::TCTe c) {
    c.exped = {c.rem.CNPJCPF, c.rem.IE, "EXPEDIDOR DA CARGA LTDA", c.rem.fone, c.rem.enderReme, ""};
    c.receb = {c.dest.CNPJCPF, c.dest.IE, "RECEBEDOR DA CARGA LTDA", c.dest.fone, c.dest.enderDest, ""};
    c.vPrest.Comp.Clear();
    for (int i = 1; i <= 12; ++i) c.vPrest.Comp.New() = {"COMPONENTE " + std::to_string(i), 10.0 * i};
    c.compl_.xObs =
        "Entrega agendada com o destinatário;Conferir os lacres na chegada;Carga frágil, manusear com "
        "cuidado;Descarga somente em horário comercial";
    c.compl_.ObsCont.New() = {"Pedido", "PED-2023-0001"};
    c.compl_.ObsCont.New() = {"Contrato", "Transporte dedicado, tabela de março"};
    c.compl_.ObsFisco.New() = {"Regime", "Substituição tributária conforme convênio"};
    cte::TInfNFeCollection& nfes = c.infCTeNorm.infDoc.infNFe;
    nfes.Clear();
    for (int i = 1; i <= 20; ++i)
        nfes.New().chave = "3523031122233300018155001" + std::to_string(100000000 + i).substr(1) + "1000000010";
    return c;
}

}  // namespace

void MedirDACTe(const cte::TCTe& Modelo) {
    GarantirAplicacao();
    const cte::TCTe documento = PaginaCheia(Modelo);
    cte::TROZuCTeDACTeRL dacte;
    dacte.MostraPreview = false;
    dacte.SetNumCopias(0);  // the PDF only: no printer is set up
    const struct {
        const char* Descricao;
        cte::TfrmDACTeRL::TFabricaLayout Layout;
    } layouts[] = {
        {"DACTE A4 em PDF com a página 1 cheia (partes, 12 componentes, observações, notas, 10 linhas de documentos)",
         cte::TfrmDACTeRLRetrato::Criar},
        {"DACTE A5 em PDF com os mesmos dados (4 linhas de documentos por página)", cte::TfrmDACTeRLRetratoA5::Criar},
    };
    const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("talvi-bench-dacte-" + std::to_string(getpid()) + ".pdf")).string();
    for (const auto& l : layouts) {
        std::unique_ptr<cte::TfrmDACTeRL> form = l.Layout();
        form->fpCTe = &documento;
        form->fpDACTe = &dacte;
        const size_t paginas = form->RLCTe.Preparar().Paginas.size();
        const double micros = Mediana([&] { cte::TfrmDACTeRL::SalvarPDF(l.Layout, dacte, documento, arquivo); }, 30);
        std::printf("\n%s: %.1f ms por página (%zu página(s); meta: menos de 50 ms)\n", l.Descricao,
                    micros / 1000 / static_cast<double>(paginas), paginas);
    }
    std::filesystem::remove(arquivo);
}
