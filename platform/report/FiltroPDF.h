#pragma once

#include <string>

struct TDocumentoPreparado;

// Writes prepared pages as a PDF with its document information (title, creator, keywords; Qt has no call for
// keywords, so they go in through an incremental update of the information dictionary). The file is written
// under a temporary name in its folder and renamed over the old one, so a failure never leaves a cut-short
// PDF; the folder must exist. Raises EInOutError when the file cannot be written and EROZuException when the
// pages cannot be painted.
class TFiltroPDF {
public:
    std::string NomeArquivo;
    std::string NomeExibicao = "Documento PDF";
    bool MostrarProgresso = false;  // carried for the print service; writing a PDF shows nothing by itself
    std::string Titulo;             // empty: the document's title
    std::string Criador = "TALVI";
    std::string PalavrasChave;

    void Gravar(const TDocumentoPreparado& Documento) const;
    // The whole PDF as bytes (for a stream).
    std::string Gerar(const TDocumentoPreparado& Documento) const;
};
