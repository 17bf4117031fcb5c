#pragma once

#include <QFont>

#include <string>
#include <vector>

#include "platform/report/DocumentoPreparado.h"

// The floor of a printed document: its laid-out pages painted straight onto Qt's PDF writer of a file, with its
// fonts made beforehand. No bands, no layout, no measurement.
class TPisoPdf {
public:
    explicit TPisoPdf(TDocumentoPreparado Documento);

    void Gravar(const std::string& Arquivo) const;

private:
    TDocumentoPreparado documento_;
    struct TFontePronta {
        QFont Fonte;
        double Ascendente;
    };
    std::vector<TFontePronta> fontes_;  // one per distinct font of the document
    std::vector<size_t> fonteDoItem_;   // the font of each item, in page order
};

// The pages of a PDF file (its page objects).
int PaginasPdf(const std::string& Arquivo);

// Creates the process's QGuiApplication (offscreen unless QT_QPA_PLATFORM says otherwise) when there is none.
void GarantirAplicacaoGrafica();
