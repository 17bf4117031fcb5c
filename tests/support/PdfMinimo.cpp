/*
 * Builds small PDF files by hand. PdfMinimo joins five objects, a cross-reference table and a
 * trailer in one string, and GravarPdfsMinimos stores one such document per name. Offsets are read
 * from the string's length as it grows, so the pieces must be appended in file order.
 */
#include "PdfMinimo.h"

#include <cstdio>

#include "platform/rtl/Arquivos.h"

namespace {

// Parentheses delimit a PDF string and the backslash escapes, so "a(b)" becomes "a\(b\)".
std::string EscaparTextoPdf(const std::string& Texto) {
    std::string r;
    for (char c : Texto) {
        if (c == '(' || c == ')' || c == '\\') r += '\\';
        r += c;
    }
    return r;
}

}  // namespace

std::string PdfMinimo(const std::string& Texto) {
    const std::string conteudo = "BT /F1 12 Tf 72 770 Td (" + EscaparTextoPdf(Texto) + ") Tj ET\n";
    const std::string objetos[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(conteudo.size()) + " >>\nstream\n" + conteudo + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    // Six entries: the free entry 0 and the five objects. This count and /Size must follow any
    // change to the list.
    std::string xref = "xref\n0 6\n0000000000 65535 f \n";
    int numero = 0;
    for (const std::string& objeto : objetos) {
        // An entry is exactly 20 bytes, plus the terminating null. The header takes 9 bytes, so
        // the first object gets offset 0000000009.
        char entrada[21];
        std::snprintf(entrada, sizeof entrada, "%010zu 00000 n \n", pdf.size());
        xref += entrada;
        pdf += std::to_string(++numero) + " 0 obj\n" + objeto + "\nendobj\n";
    }
    const size_t inicioXref = pdf.size();
    return pdf + xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(inicioXref) + "\n%%EOF\n";
}

std::string GravarPdfsMinimos(const std::string& Pasta, const std::string& NomeDocumento, const std::string& Operacao,
                              const std::vector<std::string>& Nomes) {
    std::string arquivos;
    for (const std::string& nome : Nomes) {
        const std::string arquivo = NomeArquivoPDF(Pasta, NomeArquivoSeguro(nome), NomeDocumento, ".pdf");
        GravarArquivoAtomico(arquivo, PdfMinimo(Operacao + " " + nome));
        arquivos += (arquivos.empty() ? "" : "\r\n") + arquivo;
    }
    return arquivos;
}
