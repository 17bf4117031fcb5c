#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/report/Banda.h"
#include "platform/report/DocumentoPreparado.h"

class TTabelaMemoria;

// A banded report: page size and margins in millimetres, bands in kind order (page headers, title, column
// headers, details, column footers, summary, page footer) and, for detail bands, an in-memory table whose rows
// they print once each. Pages are laid out first (Preparar) and painted afterwards, so every page knows the
// count of its report.
//
// Page headers open every page, the title follows them on the first page, column headers and footers frame
// each page's detail rows, the summary follows the last row (or sits at the bottom of the last page) and page
// footers close every page at its bottom. A band that no longer fits moves to the next page; one taller than a
// page starts where the page stands and is split between memo lines, so no text is dropped. Page headers too: one that
// no longer fits goes on, with the headers after it, below the next page's own headers, as measured where it did not
// fit. A report ends when its last band is placed and no after-print step asked for another page.
//
// Chaining: Proximo (not owned) follows this report in the same job; every report of a chain numbers its pages
// from 1 and takes the margins and job settings of the first. Margins that leave no room on the page raise
// EROZuException. Main thread only; needs a QGuiApplication.
class TRelatorio {
public:
    TRelatorio() = default;
    TRelatorio(const TRelatorio&) = delete;
    TRelatorio& operator=(const TRelatorio&) = delete;

    double LarguraPaginaMM = 210;
    double AlturaPaginaMM = 297;
    double MargemSuperior = 10;
    double MargemInferior = 10;
    double MargemEsquerda = 10;
    double MargemDireita = 10;
    double Fator = 1;  // layout scale: every band and control is enlarged by it
    // The width the bands are drawn for, in design pixels (0: the width the margins leave). When the margins leave
    // less than this width times Fator (by more than a pixel and a half), the pages are scaled down to fit it, so
    // nothing falls off the paper.
    double LarguraLayout = 0;
    std::string Titulo;
    std::string TituloPreview;
    std::string NomeArquivo;   // the file a print or a preview proposes for saving as PDF; empty: from the title
    std::string PastaArquivo;  // the folder that file is proposed in; empty: the working folder
    bool MostrarProgresso = false;
    bool MostrarDialogo = false;                 // printer dialog before printing
    TTabelaMemoria* Tabela = nullptr;            // rows of the detail bands; not owned
    TRelatorio* Proximo = nullptr;               // chained report; not owned
    std::function<void(TRelatorio&)> AoIniciar;  // runs once before the first page is laid out

    TBanda& AdicionarBanda(TTipoBanda Tipo, const std::string& Nome, double Altura);
    // The band of that name; std::out_of_range when there is none.
    TBanda& Banda(const std::string& Nome);
    const std::deque<TBanda>& Bandas() const { return FBandas; }

    // While pages are laid out: the current page of this report (from 1), and a forced page break after the
    // band being placed (the same as its after-print step setting NovaPagina); asked from a band's before-print
    // step, the break comes before that band.
    int PaginaAtual() const { return FPaginaAtual; }
    void NovaPagina() { FNovaPaginaPedida = true; }
    // From a band's before-print step: the height left on the page for that band and the ones after it, in
    // design pixels, once the bands placed so far and those carried over from the previous page are set aside.
    double AlturaLivre() const { return FAlturaLivre; }

    // Lays out this report and the reports chained after it.
    TDocumentoPreparado Preparar();
    // Prepares the chain and sends it to the registered print service (ServicoImpressao.h).
    void Visualizar();
    void Imprimir();

private:
    friend class TPaginador;
    std::deque<TBanda> FBandas;
    int FPaginaAtual = 0;
    bool FNovaPaginaPedida = false;
    double FAlturaLivre = 0;
};
