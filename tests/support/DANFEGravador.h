#pragma once

#include <string>
#include <vector>

#include "fiscal/nfe/ROZuDFeDANFeReport.h"

// A printing component for the tests of the NF-e component: it records each DANFE, event and inutilization
// call, and each PDF call writes one small real PDF per document (readable by pdftotext, naming the operation and
// the document): the file forms into PathPDF as "<key>-nfe.pdf", "<event Id digits>-procEventoNFe.pdf" for each
// queued event and "<inutilization ID digits>-procInutNFe.pdf", naming the files in ArquivoPDF one a line (a set
// NomeDocumento replaces the name); the stream forms into the stream. With a null document the linked
// component's invoices, events or inutilization are printed.
class TDANFEGravador : public nfe::TROZuDFeDANFeReport {
public:
    struct Chamada {
        std::string Operacao;
        const nfe::TNFe* NFe = nullptr;
    };
    std::vector<Chamada> Chamadas;

    void ImprimirDANFE(const nfe::TNFe* ANFe) override;
    void ImprimirDANFEResumido(const nfe::TNFe* ANFe) override;
    void ImprimirDANFEPDF(const nfe::TNFe* ANFe) override;
    void ImprimirDANFEPDF(std::ostream& AStream, const nfe::TNFe* ANFe) override;
    void ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) override;
    void ImprimirDANFEResumidoPDF(std::ostream& AStream, const nfe::TNFe* ANFe) override;
    void ImprimirEVENTO(const nfe::TNFe* ANFe) override;
    void ImprimirEVENTOPDF(const nfe::TNFe* ANFe) override;
    void ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) override;
    void ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe) override;

private:
    // "<key>-nfe.pdf" of the document, or of every invoice of the linked component.
    std::vector<std::string> Nomes(const nfe::TNFe* ANFe) const;
    void GravarPdfs(const std::string& Operacao, const nfe::TNFe* ANFe);
    void GravarPdfs(const std::string& Operacao, const nfe::TNFe* ANFe, const std::vector<std::string>& Nomes);
    void EscreverPdf(std::ostream& AStream, const std::string& Operacao, const nfe::TNFe* ANFe);
};
