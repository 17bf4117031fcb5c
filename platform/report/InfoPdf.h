#pragma once

#include <string>

// The document information of a PDF: UTF-8 texts, written as UTF-16BE strings.
struct TInformacoesPdf {
    std::string Titulo;
    std::string Criador;
    std::string Produtor;
    std::string PalavrasChave;
};

// Appends, in place, an incremental update to a complete PDF with a classic cross-reference table (as Qt writes
// it): a new information dictionary with the four texts and a creation date, its cross-reference section and a
// trailer pointing to the previous one. Raises EROZuException when the PDF's trailer cannot be read.
void AcrescentarInformacoesPdf(std::string& Pdf, const TInformacoesPdf& Informacoes);
