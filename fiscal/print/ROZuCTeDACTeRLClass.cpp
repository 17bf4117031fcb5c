/*
 * Turns a print or PDF request into a run of a report form, to which the component passes itself
 * as the source of settings. The paper size picks the A4 or A5 form for a DACTE; events and
 * inutilizations have one form each. The PDF requests build the file name first, hand it to the
 * form and publish it through ArquivoPDF, and the moment of publishing decides what that property
 * holds after an error.
 */
#include "fiscal/print/ROZuCTeDACTeRLClass.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"
#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"
#include "fiscal/print/ROZuCTeDAInutRLRetrato.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The layout of the paper size: A5 for tpA5, else the A4 layout, one copy per document (the printer's copies
// follow NumCopias).
TfrmDACTeRL::TFabricaLayout LayoutDoPapel(TpcnTamanhoPapel Papel) {
    return Papel == tpA5 ? TfrmDACTeRLRetratoA5::Criar : TfrmDACTeRLRetrato::Criar;
}

}  // namespace

TROZuCTe& TROZuCTeDACTeRL::CTeAssociado() {
    // Reading the lists of a component that is not there would be undefined: refuse instead.
    if (!ROZuCTE()) throw EROZuException("Componente ROZuCTE não associado.");
    return *ROZuCTE();
}

// The pointers lead into the linked component's own list and own nothing, so that list must not
// change while the result is in use. An empty list gives an empty result, not an error.
std::vector<const TCTe*> TROZuCTeDACTeRL::DocumentosDaLista() {
    std::vector<const TCTe*> documentos;
    const TConhecimentos& lista = CTeAssociado().Conhecimentos();
    for (int i = 0; i < lista.Count(); ++i) documentos.push_back(&lista.Items(i).CTe);
    return documentos;
}

std::string TROZuCTeDACTeRL::NomeDACTe(const TCTe& ACTE) { return SomenteDigitos(ACTE.infCTe.Id) + "-cte.pdf"; }

std::string TROZuCTeDACTeRL::NomeEvento(const TInfEventoCollectionItem& AEvento) {
    return SomenteDigitos(AEvento.InfEvento.Id) + "-procEventoCTe.pdf";
}

std::string TROZuCTeDACTeRL::NomeArquivoDACTe(const TCTe& ACTE) {
    return MontarNomeArquivo(GetPathPDF(), NomeDACTe(ACTE), GetNomeDocumento(), ".pdf");
}

std::string TROZuCTeDACTeRL::NomeArquivoEvento(const TInfEventoCollectionItem& AEvento) {
    return MontarNomeArquivo(GetPathPDF(), NomeEvento(AEvento), GetNomeDocumento(), ".pdf");
}

std::string TROZuCTeDACTeRL::NomeArquivoInutilizacao(const TinutCTe& AInutCTe) {
    return MontarNomeArquivo(GetPathPDF(), SomenteDigitos(AInutCTe.ID) + "-procInutCTe.pdf", GetNomeDocumento(),
                             ".pdf");
}

// With Sempre or an empty list the result is ACTE as it came, which may be null. Otherwise the
// list alone decides and ACTE is no fallback: the first item with the same key digits wins, and no
// match gives null.
const TCTe* TROZuCTeDACTeRL::CTeDoEvento(const TInfEventoCollectionItem& AEvento, const TCTe* ACTE, bool Sempre) {
    const TConhecimentos& lista = CTeAssociado().Conhecimentos();
    if (Sempre || lista.Count() == 0) return ACTE;
    // Keys are compared by their digits, so that an event keeps its CT-e whatever form its key was stored in.
    const std::string chave = SomenteDigitos(AEvento.InfEvento.chCTe);
    for (int i = 0; i < lista.Count(); ++i)
        if (SomenteDigitos(lista.Items(i).CTe.infCTe.Id) == chave) return &lista.Items(i).CTe;
    return nullptr;
}

void TROZuCTeDACTeRL::ImprimirDACTe(const TCTe* ACTE) {
    TfrmDACTeRL::Imprimir(LayoutDoPapel(TamanhoPapel), *this,
                          ACTE ? std::vector<const TCTe*>{ACTE} : DocumentosDaLista());
}

void TROZuCTeDACTeRL::ImprimirDACTePDF(const TCTe* ACTE) {
    if (ACTE) {
        // Emptied before the work and set after it, so a failed write leaves ArquivoPDF empty
        // instead of naming a file of an earlier run.
        SetArquivoPDF("");
        const std::string arquivo = NomeArquivoDACTe(*ACTE);
        TfrmDACTeRL::SalvarPDF(LayoutDoPapel(TamanhoPapel), *this, *ACTE, arquivo);
        SetArquivoPDF(arquivo);
        return;
    }
    // The list is read before ArquivoPDF is emptied, so the link error leaves the property
    // untouched.
    const std::vector<const TCTe*> documentos = DocumentosDaLista();
    SetArquivoPDF("");
    for (size_t i = 0; i < documentos.size(); ++i) {
        const std::string arquivo = NomeArquivoDACTe(*documentos[i]);
        TfrmDACTeRL::SalvarPDF(LayoutDoPapel(TamanhoPapel), *this, *documentos[i], arquivo);
        SetArquivoPDF(arquivo);
        // Index i means the same CT-e in both places because DocumentosDaLista keeps the list's
        // order; it has also checked the link, so ROZuCTE() is not null here.
        ROZuCTE()->Conhecimentos().Items(static_cast<int>(i)).NomeArqPDF = arquivo;
    }
}

void TROZuCTeDACTeRL::ImprimirEVENTO(const TCTe* ACTE) {
    const TInfEventoCollection& eventos = CTeAssociado().EventoCTe().Evento;
    for (int i = 0; i < eventos.Count(); ++i)
        TfrmCTeDAEventoRLRetrato::Imprimir(*this, eventos.Items(i), CTeDoEvento(eventos.Items(i), ACTE, false));
}

void TROZuCTeDACTeRL::ImprimirEVENTOPDF(const TCTe* ACTE) {
    const TInfEventoCollection& eventos = CTeAssociado().EventoCTe().Evento;
    SetArquivoPDF("");
    std::string arquivos;
    for (int i = 0; i < eventos.Count(); ++i) {
        const TInfEventoCollectionItem& evento = eventos.Items(i);
        const std::string arquivo = NomeArquivoEvento(evento);
        // Sempre is true as soon as the caller gives a CT-e, so the list is not searched;
        // ImprimirEVENTO passes false and lets a filled list prevail.
        TfrmCTeDAEventoRLRetrato::SalvarPDF(*this, evento, CTeDoEvento(evento, ACTE, ACTE != nullptr), arquivo);
        // The separator goes before every name but the first, so none trails. Publishing after
        // each file means that an error on the third event still leaves the first two files named.
        arquivos += (arquivos.empty() ? "" : "\r\n") + arquivo;
        SetArquivoPDF(arquivos);
    }
}

void TROZuCTeDACTeRL::ImprimirINUTILIZACAO(const TCTe* ACTE) {
    TfrmCTeDAInutRLRetrato::Imprimir(*this, CTeAssociado().InutCTe(), ACTE);
}

void TROZuCTeDACTeRL::ImprimirINUTILIZACAOPDF(const TCTe* ACTE) {
    const TinutCTe& inutilizacao = CTeAssociado().InutCTe();
    const std::string arquivo = NomeArquivoInutilizacao(inutilizacao);
    // Set before the write, unlike in the other PDF operations, so the name stays in ArquivoPDF
    // even when writing fails.
    SetArquivoPDF(arquivo);
    TfrmCTeDAInutRLRetrato::SalvarPDF(*this, inutilizacao, ACTE, arquivo);
}

}  // namespace cte
