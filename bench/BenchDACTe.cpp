/*
 * Times the writing of a CT-e's printed documents to PDF beside a floor for the same pages.
 * MedirDACTe builds its cases through DACTe and Evento, which lay the pages out once for the floor
 * and return a closure that does the full write. Its medir lambda then runs writes and floors in
 * interleaved rounds and turns the medians into the printed tables and goals. The closures hold
 * references to the documents, the settings and the layout factories, so those locals must outlive
 * the cases. Results are picked by position, so the order of the case lists matters.
 */
#include "bench/BenchDACTe.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/Medida.h"
#include "bench/PisoPdf.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"
#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The model with every band of page 1 that a road CT-e can fill.
cte::TCTe PaginaCheia(cte::TCTe c) {
    c.exped = {c.rem.CNPJCPF, c.rem.IE, "EXPEDIDOR DA CARGA LTDA", c.rem.fone, c.rem.enderReme, ""};
    c.receb = {c.dest.CNPJCPF, c.dest.IE, "RECEBEDOR DA CARGA LTDA", c.dest.fone, c.dest.enderDest, ""};
    // Cleared first so that the model's own components don't add to the twelve below, worth 10, 20
    // and so on up to 120. The totals in vPrest stay as the model had them.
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
    // Adding 100000000 and dropping the first digit pads the number with zeros: i = 7 gives
    // 100000007, then 00000007. The keys differ in that part alone.
    for (int i = 1; i <= 20; ++i)
        nfes.New().chave = "3523031122233300018155001" + std::to_string(100000000 + i).substr(1) + "1000000010";
    return c;
}

// Reports chained in one batch case. The batch names below spell out 100 in their text, so a
// change here must be made there too.
constexpr int Lote = 100;

struct TCasoImpresso {
    std::string Nome;
    // Called once untimed and then once a round on the same path, so it must be repeatable.
    std::function<void(const std::string& Arquivo)> Gravar;
    TDocumentoPreparado Paginas;  // what it writes, laid out once, for its floor
};

// Forms of a DACTE layout for the CT-e, as many as asked, their reports chained behind the first one with the
// component's margins, as a job of several CT-e runs.
std::vector<std::unique_ptr<cte::TfrmDACTeRL>> FormulariosDACTe(const cte::TfrmDACTeRL::TFabricaLayout& Layout,
                                                                const cte::TCTe& Documento, cte::TROZuCTeDACTeRL& DACTe,
                                                                int Quantidade) {
    std::vector<std::unique_ptr<cte::TfrmDACTeRL>> formularios;
    for (int i = 0; i < Quantidade; ++i) {
        std::unique_ptr<cte::TfrmDACTeRL> f = Layout();
        f->fpCTe = &Documento;
        f->fpDACTe = &DACTe;
        // Links the previous report to this one. The vector holds pointers, so its growth moves no
        // form and the address stored here stays valid.
        if (!formularios.empty()) formularios.back()->RLCTe.Proximo = &f->RLCTe;
        formularios.push_back(std::move(f));
    }
    // Needs a Quantidade of at least 1, as front() of an empty vector is undefined. The margins
    // are set on the head of the chain alone.
    TDFeReportFortes::AjustarMargem(formularios.front()->RLCTe, DACTe);
    return formularios;
}

TCasoImpresso DACTe(const std::string& Nome, const cte::TfrmDACTeRL::TFabricaLayout& Layout, const cte::TCTe& Documento,
                    cte::TROZuCTeDACTeRL& DACTe, int Quantidade) {
    // Layout, Documento and DACTe are kept by reference and used long after this function returns,
    // so callers must pass named objects, not temporaries.
    const auto gravar = [&Layout, &Documento, &DACTe, Quantidade](const std::string& Arquivo) {
        if (Quantidade == 1) return cte::TfrmDACTeRL::SalvarPDF(Layout, DACTe, Documento, Arquivo);
        // The forms are built again inside the timed call, so a batch's time includes making its
        // forms as well as writing them. They must stay alive until the write below returns,
        // because the chain points into them.
        std::vector<std::unique_ptr<cte::TfrmDACTeRL>> formularios =
            FormulariosDACTe(Layout, Documento, DACTe, Quantidade);
        cte::TfrmDACTeRL& primeiro = *formularios.front();
        cte::GravarRelatorioPDF(primeiro.RLCTe, primeiro.RLPDFFilter1, DACTe, &Documento, "DACTE - Conhecimento nº ",
                                Arquivo);
    };
    // Laid out while the case is being built, outside the timed rounds. The forms end with this
    // statement, and the case keeps the prepared pages.
    return {Nome, gravar, FormulariosDACTe(Layout, Documento, DACTe, Quantidade).front()->RLCTe.Preparar()};
}

// The form made here serves the floor alone; the timed write goes through SalvarPDF with the same
// event, document and settings. The closure keeps references to the arguments, not to this local
// form.
TCasoImpresso Evento(const cte::TInfEventoCollectionItem& Evento, const cte::TCTe& Documento,
                     cte::TROZuCTeDACTeRL& DACTe) {
    cte::TfrmCTeDAEventoRLRetrato form;
    form.fpDACTe = &DACTe;
    form.fpEventoCTe = &Evento;
    form.fpCTe = &Documento;
    TDFeReportFortes::AjustarMargem(form.RLCTeEvento, DACTe);
    return {"evento (cancelamento)",
            [&](const std::string& Arquivo) {
                cte::TfrmCTeDAEventoRLRetrato::SalvarPDF(DACTe, Evento, &Documento, Arquivo);
            },
            form.RLCTeEvento.Preparar()};
}

// The registered cancellation of the CT-e.
cte::TInfEventoCollectionItem Cancelamento(const cte::TCTe& Documento) {
    cte::TInfEventoCollectionItem item;
    cte::TInfEvento& ev = item.InfEvento;
    ev.tpEvento = teCancelamento;
    ev.tpAmb = Documento.ide.tpAmb;
    ev.CNPJ = Documento.emit.CNPJ;
    ev.chCTe = SomenteDigitos(Documento.infCTe.Id);
    ev.dhEvento = Documento.ide.dhEmi + 1;
    ev.nSeqEvento = 1;
    // Built from the type and key set above, so it must follow them. The final 01 is nSeqEvento in
    // two digits and has to change with it.
    ev.Id = "ID" + ev.TipoEvento() + ev.chCTe + "01";
    ev.detEvento.nProt = "135230000012345";
    ev.detEvento.xJust = "Servico nao foi prestado";
    ev.detEvento.descEvento = ev.DescEvento();
    // The answer repeats the request's environment, key, type and sequence, so the two halves
    // describe one event.
    cte::TRetInfEvento& ret = item.RetInfEvento;
    ret.tpAmb = ev.tpAmb;
    ret.cStat = 135;
    ret.xMotivo = "Evento registrado e vinculado a CT-e";
    ret.chCTe = ev.chCTe;
    ret.tpEvento = teCancelamento;
    ret.nSeqEvento = 1;
    ret.dhRegEvento = ev.dhEvento;
    ret.nProt = "135230000099999";
    return item;
}

// The DACTE's goals: under 10 ms a page written and within 3x its floor.
const TMetaImpressao MetaDACTe{10000, 3};

}  // namespace

void MedirDACTe(const cte::TCTe& Modelo) {
    // Must come before any case is built, since laying out text with Qt's fonts needs the
    // application object.
    GarantirAplicacaoGrafica();
    // A filled copy; Modelo stays untouched for the fourth case, which prints it as it came.
    const cte::TCTe documento = PaginaCheia(Modelo);
    cte::TROZuCTeDACTeRL dacte;
    dacte.MostraPreview = false;
    dacte.SetNumCopias(0);  // the PDF only: no printer is set up
    const cte::TInfEventoCollectionItem cancelamento = Cancelamento(documento);
    // Named variables because the cases keep references to them; passing Criar directly would bind
    // those references to a temporary.
    const cte::TfrmDACTeRL::TFabricaLayout a4 = cte::TfrmDACTeRLRetrato::Criar, a5 = cte::TfrmDACTeRLRetratoA5::Criar;
    // The process id keeps two benches running at once out of each other's files.
    const std::string pasta =
        (std::filesystem::temp_directory_path() / ("talvi-bench-impressao-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(pasta);

    // The tables and goals below use these positions: 0 for the full A4, 1 for the A5, 2 for the
    // event and 3 for the plain model.
    const std::vector<TCasoImpresso> avulsos = {
        DACTe("DACTE A4, página 1 cheia (a 2ª só com o cabeçalho)", a4, documento, dacte, 1),
        DACTe("DACTE A5, mesmos dados", a5, documento, dacte, 1),
        Evento(cancelamento, documento, dacte),
        DACTe("DACTE A4 do CT-e do bench, como o balcão imprime", a4, Modelo, dacte, 1),
    };
    // Same layout order as the first two single cases, because the final loop compares batch i
    // with single case i.
    const std::vector<TCasoImpresso> lotes = {
        DACTe("lote de 100 DACTE A4 encadeados", a4, documento, dacte, Lote),
        DACTe("lote de 100 DACTE A5 encadeados", a5, documento, dacte, Lote),
    };
    // Per page of each case: its median and its floor's, both over the pages the PDF really has.
    const auto medir = [&](const std::vector<TCasoImpresso>& casos, int Rodadas) {
        std::vector<std::function<void()>> trabalhos;
        std::vector<std::unique_ptr<TPisoPdf>> pisos;
        std::vector<TImpressao> impressoes;
        for (size_t i = 0; i < casos.size(); ++i) {
            const std::string arquivo = pasta + "/caso" + std::to_string(i) + ".pdf";
            const std::string arquivoPiso = pasta + "/piso" + std::to_string(i) + ".pdf";
            // An untimed first write, so that the file exists when its pages are counted on the
            // next line.
            casos[i].Gravar(arquivo);
            impressoes.push_back({casos[i].Nome, PaginasPdf(arquivo)});
            pisos.push_back(std::make_unique<TPisoPdf>(casos[i].Paginas));
            trabalhos.push_back([&caso = casos[i], arquivo] { caso.Gravar(arquivo); });
            // Pushed right after its case's write, which gives two jobs per case. The raw pointer
            // stays valid as pisos grows, since the vector moves the owners and not the floors.
            trabalhos.push_back([piso = pisos.back().get(), arquivoPiso] { piso->Gravar(arquivoPiso); });
        }
        const std::vector<double> m = MedianasIntercaladas(trabalhos, Rodadas);
        for (size_t i = 0; i < casos.size(); ++i) {
            // Case i has its write at 2i and its floor at 2i + 1, so case 1 reads m[2] and m[3].
            impressoes[i].Micros = m[2 * i];
            impressoes[i].MicrosPiso = m[2 * i + 1];
        }
        return impressoes;
    };
    constexpr int rodadas = 30, rodadasLote = 5;
    const std::vector<TImpressao> avulso = medir(avulsos, rodadas);
    // Reuses the names caso0 and caso1, overwriting files whose measurements are already finished.
    const std::vector<TImpressao> lote = medir(lotes, rodadasLote);
    ImprimirTabela("Impressão em PDF, por página escrita (mediana de " + std::to_string(rodadas) +
                       " rodadas intercaladas com os pisos; lotes: " + std::to_string(rodadasLote) + ")",
                   {avulso[0].PorPagina(), avulso[1].PorPagina(), avulso[2].PorPagina(), lote[0].PorPagina(),
                    lote[1].PorPagina()});
    ImprimirTabela("Impressão em PDF, por documento como o balcão imprime (mesmas rodadas)",
                   {avulso[3].PorDocumento(), avulso[2].PorDocumento()});
    std::printf("\n");
    ImprimirMeta(avulso[3], MetaDACTe);
    ImprimirMeta(avulso[0], MetaDACTe);
    for (size_t i = 0; i < lotes.size(); ++i) {
        // Compares time per page, so the batch's length cancels out: 5500 µs a page in the batch
        // against 5000 µs alone gives 1.10, within the 1.2 bound.
        const double razao = lote[i].PorPagina().Micros / avulso[i].PorPagina().Micros;
        std::printf("%s: %.2fx o custo de %d páginas avulsas de \"%s\" (meta: até 1,2x: %s)\n", lotes[i].Nome.c_str(),
                    razao, Lote, avulsos[i].Nome.c_str(), Veredito(razao <= 1.2).c_str());
    }
    std::filesystem::remove_all(pasta);
}
