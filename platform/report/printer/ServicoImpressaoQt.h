#pragma once

#include <memory>

#include "platform/report/ServicoImpressao.h"

class QPrinter;

// The real print service: one QPrinter for the whole process (its name, duplex and copies stay between
// reports), the Qt printer dialog, a modal print preview and a progress window while pages are sent. Needs a
// QApplication; main thread only. The program registers it at start-up with RegistrarServicoImpressao.
class TServicoImpressaoQt : public TServicoImpressao {
public:
    TServicoImpressaoQt();
    ~TServicoImpressaoQt() override;

    TImpressora& Impressora() override;
    void Visualizar(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) override;
    void Imprimir(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) override;

    // The underlying printer (tests send it to a PDF file).
    QPrinter& Printer();

private:
    class TImpressoraQt;
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<TImpressoraQt> FImpressora;
};
