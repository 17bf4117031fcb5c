#pragma once

#include <QFont>

#include <string>
#include <vector>

#include "bench/Medida.h"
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

// A printed document as measured: its name, the pages its PDF has and the medians of writing it and its floor.
struct TImpressao {
    std::string Nome;
    int Paginas = 1;
    double Micros = 0, MicrosPiso = 0;

    TLinhaTabela PorPagina() const;     // the times divided by the pages written
    TLinhaTabela PorDocumento() const;  // the whole document, as it is printed
};

// A printed document's goals: time a page written and, when not zero, the most times its floor.
struct TMetaImpressao {
    double MicrosPorPagina;
    double VezesPiso;
};

// The goal line of a printed case: the case it judges, its time a page and its ratio to the floor, the goals and
// whether it meets them.
void ImprimirMeta(const TImpressao& Caso, const TMetaImpressao& Meta);

std::string Veredito(bool Atende);
