#include "fiscal/print/ROZuCTeDACTeRLClass.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The layout of the paper size. The A5 layout is not there yet: every size prints the A4 layout, one copy per
// document (the printer's copies follow NumCopias).
TfrmDACTeRL::TFabricaLayout LayoutDoPapel(TpcnTamanhoPapel /*Papel*/) { return TfrmDACTeRLRetrato::Criar; }

}  // namespace

std::vector<const TCTe*> TROZuCTeDACTeRL::DocumentosDaLista() {
    // Reading the list of a component that is not there would be undefined: refuse instead.
    if (!ROZuCTE()) throw EROZuException("Componente ROZuCTE não associado.");
    std::vector<const TCTe*> documentos;
    const TConhecimentos& lista = ROZuCTE()->Conhecimentos();
    for (int i = 0; i < lista.Count(); ++i) documentos.push_back(&lista.Items(i).CTe);
    return documentos;
}

std::string TROZuCTeDACTeRL::NomeArquivoDACTe(const TCTe& ACTE) {
    return MontarNomeArquivo(GetPathPDF(), SomenteDigitos(ACTE.infCTe.Id) + "-cte.pdf", GetNomeDocumento(), ".pdf");
}

void TROZuCTeDACTeRL::ImprimirDACTe(const TCTe* ACTE) {
    TfrmDACTeRL::Imprimir(LayoutDoPapel(TamanhoPapel), *this,
                          ACTE ? std::vector<const TCTe*>{ACTE} : DocumentosDaLista());
}

void TROZuCTeDACTeRL::ImprimirDACTePDF(const TCTe* ACTE) {
    if (ACTE) {
        SetArquivoPDF("");
        const std::string arquivo = NomeArquivoDACTe(*ACTE);
        TfrmDACTeRL::SalvarPDF(LayoutDoPapel(TamanhoPapel), *this, *ACTE, arquivo);
        SetArquivoPDF(arquivo);
        return;
    }
    const std::vector<const TCTe*> documentos = DocumentosDaLista();
    SetArquivoPDF("");
    for (size_t i = 0; i < documentos.size(); ++i) {
        const std::string arquivo = NomeArquivoDACTe(*documentos[i]);
        TfrmDACTeRL::SalvarPDF(LayoutDoPapel(TamanhoPapel), *this, *documentos[i], arquivo);
        SetArquivoPDF(arquivo);
        ROZuCTE()->Conhecimentos().Items(static_cast<int>(i)).NomeArqPDF = arquivo;
    }
}

}  // namespace cte
