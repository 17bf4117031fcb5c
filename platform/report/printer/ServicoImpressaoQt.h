#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/report/ServicoImpressao.h"

class QPrinter;
class QWidget;

// The real print service: one QPrinter for the whole process (its name, duplex and copies stay between
// reports), the Qt printer dialog, a modal print preview (opening with the whole page in view, its toolbar in
// Portuguese) and a progress window while pages are sent. Needs a QApplication; main thread only. The program
// registers it at start-up with RegistrarServicoImpressao.
//
// A preview asked to offer PDF has a "Salvar PDF" action (object name "actSalvarPDF") that writes the document
// through TFiltroPDF to the file EscolherArquivoPDF names; a failure there is raised once the preview is closed.
// That question proposes CaminhoSugeridoPDF of the job, the printer dialog's "print to file" its
// SugestaoArquivoPDF; a file chosen in the printer dialog serves that job only.
class TServicoImpressaoQt : public TServicoImpressao {
public:
    TServicoImpressaoQt();
    ~TServicoImpressaoQt() override;

    TImpressora& Impressora() override;
    void Visualizar(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) override;
    void Imprimir(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) override;

    // The underlying printer (tests send it to a PDF file).
    QPrinter& Printer();

    // Where the preview saves its PDF, Sugestao being the proposed name; an empty answer saves nothing. By
    // default the save dialog ("Documento PDF (*.pdf)"), ".pdf" added to a name without it.
    std::function<std::string(QWidget* Pai, const std::string& Sugestao)> EscolherArquivoPDF;

private:
    class TImpressoraQt;
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<TImpressoraQt> FImpressora;
};
