#pragma once

#include <string>
#include <vector>

#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"

// A printing component for the tests of the MDF-e component: it records each print call, and each PDF call
// writes one small real PDF per document into PathPDF (readable by pdftotext, naming the operation and the
// document) and names the files in ArquivoPDF, one a line. File names: "<key>-mdfe.pdf" per manifest and
// "<event Id digits>-procEventoMDFe.pdf" per queued event; a set NomeDocumento replaces the name. With a null
// document the linked component's manifests or events are printed.
class TDAMDFEGravador : public mdfe::TROZuMDFeDAMDFeClass {
public:
    struct Chamada {
        std::string Operacao;
        const mdfe::TMDFe* MDFe = nullptr;
    };
    std::vector<Chamada> Chamadas;

    void ImprimirDAMDFe(const mdfe::TMDFe* AMDFe) override;
    void ImprimirDAMDFePDF(const mdfe::TMDFe* AMDFe) override;
    void ImprimirEVENTO(const mdfe::TMDFe* AMDFe) override;
    void ImprimirEVENTOPDF(const mdfe::TMDFe* AMDFe) override;
};
