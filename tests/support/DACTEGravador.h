#pragma once

#include <string>
#include <vector>

#include "fiscal/cte/ROZuCTeDACTEClass.h"

// A printing component for the tests of the CT-e component: it records each print call, and each PDF call
// writes one small real PDF per document into PathPDF (readable by pdftotext, naming the operation and the
// document) and names the files in ArquivoPDF, one a line. File names: "<key>-cte.pdf" per document,
// "<event Id digits>-procEventoCTe.pdf" per queued event, "<inutilization Id digits>-procInutCTe.pdf"; a set
// NomeDocumento replaces the name. With a null document the linked component's documents, events or request
// are printed.
class TDACTEGravador : public cte::TROZuCTeDACTEClass {
public:
    struct Chamada {
        std::string Operacao;
        const cte::TCTe* CTe = nullptr;
    };
    std::vector<Chamada> Chamadas;

    void ImprimirDACTe(const cte::TCTe* ACTE) override;
    void ImprimirDACTePDF(const cte::TCTe* ACTE) override;
    void ImprimirEVENTO(const cte::TCTe* ACTE) override;
    void ImprimirEVENTOPDF(const cte::TCTe* ACTE) override;
    void ImprimirINUTILIZACAO(const cte::TCTe* ACTE) override;
    void ImprimirINUTILIZACAOPDF(const cte::TCTe* ACTE) override;

private:
    // Writes one PDF per name, each showing the operation and its name, and sets ArquivoPDF.
    void GravarPdfs(const std::string& Operacao, const std::vector<std::string>& Nomes);
};
