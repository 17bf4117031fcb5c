#pragma once

#include <string>
#include <vector>

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/ServicoImpressao.h"

// Support of the printed-document tests: a Qt GUI application under the offscreen platform with the format
// settings pinned to the Brazilian ones, poppler's tools and zbarimg run with argument lists, and a recording
// print service.

// Creates the process's QGuiApplication once (QT_QPA_PLATFORM defaults to offscreen) and pins the Brazilian
// number and date settings.
void GarantirAplicacaoQt();

// build/artefacts/print/, created: where tests leave the PNGs of the pages they checked.
std::string PastaArtefatosImpressao();

// pdftotext -layout of one page (0: all), pdfinfo and pdffonts outputs.
std::string TextoPdf(const std::string& Pdf, int Pagina = 0);
std::string InfoPdf(const std::string& Pdf);
std::string FontesPdf(const std::string& Pdf);
// The value of one "Campo:" line of pdfinfo, trimmed; empty when absent.
std::string CampoInfoPdf(const std::string& Pdf, const std::string& Campo);

// A word of pdftotext -bbox, in points from the page's top-left corner.
struct TPalavraPdf {
    int Pagina;
    double xMin, yMin, xMax, yMax;
    std::string Texto;
};
std::vector<TPalavraPdf> PalavrasPdf(const std::string& Pdf);
// The first word with that text (on that page when Pagina > 0); ADD_FAILURE and a zero word when absent.
TPalavraPdf AcharPalavra(const std::vector<TPalavraPdf>& Palavras, const std::string& Texto, int Pagina = 0);

// Renders a page with pdftoppm at Dpi into the artefacts folder as <Nome>.png and returns its path.
std::string RenderizarPagina(const std::string& Pdf, int Pagina, int Dpi, const std::string& Nome);
// The raw texts zbarimg decodes in a PNG, one per line.
std::string LerCodigos(const std::string& Png);

// A print service that records what it is asked and prints nothing.
class TServicoImpressaoGravador : public TServicoImpressao {
public:
    struct TImpressoraGravadora : TImpressora {
        std::string FNome = "Padrao";
        bool FSuportaDuplex = false;
        bool FDuplex = true;
        int FCopias = 1;
        std::vector<std::string> Alteracoes;  // "nome", "duplex", "copias" in the order they were set

        std::string Nome() const override { return FNome; }
        void SetNome(const std::string& Nome) override { FNome = Nome, Alteracoes.push_back("nome"); }
        bool SuportaDuplex() const override { return FSuportaDuplex; }
        bool Duplex() const override { return FDuplex; }
        void SetDuplex(bool Ligado) override { FDuplex = Ligado, Alteracoes.push_back("duplex"); }
        int Copias() const override { return FCopias; }
        void SetCopias(int Copias) override { FCopias = Copias, Alteracoes.push_back("copias"); }
    };
    struct TPedido {
        std::string Tipo;  // "visualizar" or "imprimir"
        TTrabalhoImpressao Trabalho;
        TDocumentoPreparado Documento;
    };

    TImpressoraGravadora ImpressoraGravada;
    std::vector<TPedido> Pedidos;

    TImpressora& Impressora() override { return ImpressoraGravada; }
    void Visualizar(const TDocumentoPreparado& D, const TTrabalhoImpressao& T) override {
        Pedidos.push_back({"visualizar", T, D});
    }
    void Imprimir(const TDocumentoPreparado& D, const TTrabalhoImpressao& T) override {
        Pedidos.push_back({"imprimir", T, D});
    }
};

// Registers a fresh recorder for one test and removes it afterwards.
class TComServicoGravador {
public:
    TComServicoGravador();
    ~TComServicoGravador();
    TServicoImpressaoGravador& operator*() { return *FServico; }
    TServicoImpressaoGravador* operator->() { return FServico; }

private:
    TServicoImpressaoGravador* FServico;
};
