#pragma once

#include <memory>
#include <string>

struct TDocumentoPreparado;

// The process's printer: its settings outlive every report.
class TImpressora {
public:
    virtual ~TImpressora() = default;
    virtual std::string Nome() const = 0;
    virtual void SetNome(const std::string& Nome) = 0;
    virtual bool SuportaDuplex() const = 0;
    virtual bool Duplex() const = 0;
    virtual void SetDuplex(bool Ligado) = 0;
    virtual int Copias() const = 0;
    virtual void SetCopias(int Copias) = 0;
};

// What a report asks of one print or preview request (the first report's settings for a chain).
struct TTrabalhoImpressao {
    std::string Nome;           // job name: the report's title
    std::string TituloPreview;  // preview window caption
    bool MostrarDialogo = false;
    bool MostrarProgresso = false;
    bool SalvarPDF = true;    // the preview offers saving the document as a PDF file
    std::string NomeArquivo;  // the document's file name; empty: the job name
    std::string Pasta;        // the folder a PDF is proposed in; empty: the working folder
};

// The PDF file name a print or a preview proposes: the job's file name (else its name) without the characters
// a file name cannot hold (":" and the folder separators among them), blanks run together, ending in ".pdf", so
// that no part of it is taken for an extension; "documento.pdf" when nothing is left.
std::string SugestaoArquivoPDF(const TTrabalhoImpressao& Trabalho);
// SugestaoArquivoPDF inside the job's folder, when it names one.
std::string CaminhoSugeridoPDF(const TTrabalhoImpressao& Trabalho);

// Print and preview of prepared documents. The program registers the real one (platform/report/printer),
// tests a recording fake. Main thread only; the preview is modal and returns when it is closed.
class TServicoImpressao {
public:
    virtual ~TServicoImpressao() = default;
    virtual TImpressora& Impressora() = 0;
    virtual void Visualizar(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) = 0;
    // Prints on the process's printer, after the printer dialog when asked (a cancelled dialog prints nothing).
    virtual void Imprimir(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) = 0;
};

// Replaces the registered service (null removes it) and returns the one it replaced.
std::unique_ptr<TServicoImpressao> RegistrarServicoImpressao(std::unique_ptr<TServicoImpressao> Servico);
// The registered service; EROZuException when none is.
TServicoImpressao& ServicoImpressao();
