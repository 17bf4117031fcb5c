/*
 * Records print calls and, for the PDF forms, writes small files in place of a real printout. Each
 * public method first appends its name and document pointer to Chamadas; a PDF form then collects
 * file names and passes them to GravarPdfs, while a plain form stops there and leaves ArquivoPDF
 * alone.
 */
#include "DACTEGravador.h"

#include "PdfMinimo.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/TextUtil.h"

void TDACTEGravador::GravarPdfs(const std::string& Operacao, const std::vector<std::string>& Nomes) {
    SetArquivoPDF(GravarPdfsMinimos(GetPathPDF(), GetNomeDocumento(), Operacao, Nomes));
}

void TDACTEGravador::ImprimirDACTe(const cte::TCTe* ACTE) { Chamadas.push_back({"ImprimirDACTe", ACTE}); }

void TDACTEGravador::ImprimirDACTePDF(const cte::TCTe* ACTE) {
    Chamadas.push_back({"ImprimirDACTePDF", ACTE});
    std::vector<std::string> nomes;
    // A given document wins over the linked component; with neither, the list stays empty and
    // GravarPdfs still runs.
    if (ACTE)
        nomes.push_back(SomenteDigitos(ACTE->infCTe.Id) + "-cte.pdf");
    else if (ROZuCTE())
        for (const cte::Conhecimento& doc : ROZuCTE()->Conhecimentos())
            nomes.push_back(SomenteDigitos(doc.CTe.infCTe.Id) + "-cte.pdf");
    GravarPdfs("DACTE", nomes);
}

void TDACTEGravador::ImprimirEVENTO(const cte::TCTe* ACTE) { Chamadas.push_back({"ImprimirEVENTO", ACTE}); }

void TDACTEGravador::ImprimirEVENTOPDF(const cte::TCTe* ACTE) {
    Chamadas.push_back({"ImprimirEVENTOPDF", ACTE});
    std::vector<std::string> nomes;
    // ACTE is only recorded here: the names come from the queued events even when a document is
    // given.
    if (ROZuCTE())
        for (const cte::TInfEventoCollectionItem& evento : ROZuCTE()->EventoCTe().Evento)
            nomes.push_back(SomenteDigitos(evento.InfEvento.Id) + "-procEventoCTe.pdf");
    GravarPdfs("EVENTO", nomes);
}

void TDACTEGravador::ImprimirINUTILIZACAO(const cte::TCTe* ACTE) { Chamadas.push_back({"ImprimirINUTILIZACAO", ACTE}); }

void TDACTEGravador::ImprimirINUTILIZACAOPDF(const cte::TCTe* ACTE) {
    Chamadas.push_back({"ImprimirINUTILIZACAOPDF", ACTE});
    std::vector<std::string> nomes;
    if (ROZuCTE()) nomes.push_back(SomenteDigitos(ROZuCTE()->InutCTe().ID) + "-procInutCTe.pdf");
    GravarPdfs("INUTILIZACAO", nomes);
}
