/*
 * Logs the NF-e print calls and produces small PDFs for the tests to read back. The plain forms
 * only append to Chamadas. The file forms go through GravarPdfs, which logs the call, writes the
 * files and sets ArquivoPDF; the stream forms go through EscreverPdf, which logs too but leaves
 * ArquivoPDF as it was. Since these helpers do the logging, a PDF method must not push to Chamadas
 * itself, or the call would count twice.
 */
#include "DANFEGravador.h"

#include <ostream>

#include "PdfMinimo.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/TextUtil.h"

std::vector<std::string> TDANFEGravador::Nomes(const nfe::TNFe* ANFe) const {
    std::vector<std::string> nomes;
    // A given document hides the linked invoices; with neither source the result is empty.
    if (ANFe)
        nomes.push_back(SomenteDigitos(ANFe->infNFe.ID) + "-nfe.pdf");
    else if (ROZuNFe())
        for (const nfe::NotaFiscal& nota : ROZuNFe()->NotasFiscais())
            nomes.push_back(SomenteDigitos(nota.NFe.infNFe.ID) + "-nfe.pdf");
    return nomes;
}

void TDANFEGravador::GravarPdfs(const std::string& Operacao, const nfe::TNFe* ANFe) {
    GravarPdfs(Operacao, ANFe, Nomes(ANFe));
}

void TDANFEGravador::GravarPdfs(const std::string& Operacao, const nfe::TNFe* ANFe,
                                const std::vector<std::string>& NomesPdf) {
    // The pointer is stored, not the document, so a test may follow it only while the document
    // lives.
    Chamadas.push_back({Operacao, ANFe});
    SetArquivoPDF(GravarPdfsMinimos(GetPathPDF(), GetNomeDocumento(), Operacao, NomesPdf));
}

void TDANFEGravador::EscreverPdf(std::ostream& AStream, const std::string& Operacao, const nfe::TNFe* ANFe) {
    Chamadas.push_back({Operacao, ANFe});
    // All names go into one PDF: linked invoices with the keys 11 and 22 give the text
    // "ImprimirDANFEPDF 11-nfe.pdf 22-nfe.pdf".
    std::string texto = Operacao;
    for (const std::string& nome : Nomes(ANFe)) texto += " " + nome;
    AStream << PdfMinimo(texto);
}

void TDANFEGravador::ImprimirDANFE(const nfe::TNFe* ANFe) { Chamadas.push_back({"ImprimirDANFE", ANFe}); }

void TDANFEGravador::ImprimirDANFEResumido(const nfe::TNFe* ANFe) {
    Chamadas.push_back({"ImprimirDANFEResumido", ANFe});
}

void TDANFEGravador::ImprimirDANFEPDF(const nfe::TNFe* ANFe) { GravarPdfs("ImprimirDANFEPDF", ANFe); }

void TDANFEGravador::ImprimirDANFEPDF(std::ostream& AStream, const nfe::TNFe* ANFe) {
    EscreverPdf(AStream, "ImprimirDANFEPDF", ANFe);
}

void TDANFEGravador::ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) { GravarPdfs("ImprimirDANFEResumidoPDF", ANFe); }

void TDANFEGravador::ImprimirDANFEResumidoPDF(std::ostream& AStream, const nfe::TNFe* ANFe) {
    EscreverPdf(AStream, "ImprimirDANFEResumidoPDF", ANFe);
}

void TDANFEGravador::ImprimirEVENTO(const nfe::TNFe* ANFe) { Chamadas.push_back({"ImprimirEVENTO", ANFe}); }

void TDANFEGravador::ImprimirEVENTOPDF(const nfe::TNFe* ANFe) {
    std::vector<std::string> nomes;
    // ANFe reaches the record but not the names, which depend on the queued events alone.
    if (ROZuNFe())
        for (const nfe::TInfEventoCollectionItem& evento : ROZuNFe()->EventoNFe().Evento)
            nomes.push_back(SomenteDigitos(evento.InfEvento.id) + "-procEventoNFe.pdf");
    GravarPdfs("ImprimirEVENTOPDF", ANFe, nomes);
}

void TDANFEGravador::ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) { Chamadas.push_back({"ImprimirINUTILIZACAO", ANFe}); }

void TDANFEGravador::ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe) {
    std::vector<std::string> nomes;
    if (ROZuNFe()) nomes.push_back(SomenteDigitos(ROZuNFe()->InutNFe().ID) + "-procInutNFe.pdf");
    GravarPdfs("ImprimirINUTILIZACAOPDF", ANFe, nomes);
}
