#include "platform/report/InfoPdf.h"

#include <QString>

#include <cstdio>
#include <regex>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A text string of the PDF: byte-order mark and UTF-16BE code units, in hexadecimal.
std::string TextoPdf(const std::string& Texto) {
    std::string hex = "<FEFF";
    char par[5];
    for (QChar u : QString::fromStdString(Texto)) {
        std::snprintf(par, sizeof par, "%04X", static_cast<unsigned>(u.unicode()));
        hex += par;
    }
    return hex + ">";
}

std::string Capturar(const std::string& texto, const std::regex& padrao, const char* oque) {
    std::smatch m;
    std::string::const_iterator inicio = texto.begin();
    std::string ultimo;
    while (std::regex_search(inicio, texto.end(), m, padrao)) {
        ultimo = m[1].str();
        inicio = m[0].second;
    }
    if (ultimo.empty()) throw EROZuException(std::string("PDF sem ") + oque + " legível no trailer");
    return ultimo;
}

}  // namespace

std::string AcrescentarInformacoesPdf(const std::string& Pdf, const TInformacoesPdf& Informacoes) {
    size_t posTrailer = Pdf.rfind("trailer");
    if (posTrailer == std::string::npos) throw EROZuException("PDF sem trailer");
    const std::string trailer = Pdf.substr(posTrailer);
    const long tamanho = std::stol(Capturar(trailer, std::regex(R"(/Size\s+(\d+))"), "/Size"));
    const std::string raiz = Capturar(trailer, std::regex(R"(/Root\s+(\d+\s+\d+)\s+R)"), "/Root");
    const std::string xrefAnterior = Capturar(trailer, std::regex(R"(startxref\s+(\d+))"), "startxref");

    std::string saida = Pdf;
    if (!saida.empty() && saida.back() != '\n') saida += '\n';
    const size_t posObjeto = saida.size();
    saida += std::to_string(tamanho) + " 0 obj\n<<\n";
    saida += "/Title " + TextoPdf(Informacoes.Titulo) + "\n";
    saida += "/Creator " + TextoPdf(Informacoes.Criador) + "\n";
    saida += "/Producer " + TextoPdf(Informacoes.Produtor) + "\n";
    saida += "/Keywords " + TextoPdf(Informacoes.PalavrasChave) + "\n";
    saida += "/CreationDate (D:" + FormatDateTime("yyyymmddhhnnss", Now()) + ")\n";
    saida += ">>\nendobj\n";

    const size_t posXref = saida.size();
    char entrada[32];
    std::snprintf(entrada, sizeof entrada, "%010zu 00000 n \n", posObjeto);
    saida += "xref\n0 1\n0000000000 65535 f \n" + std::to_string(tamanho) + " 1\n" + entrada;
    saida += "trailer\n<<\n/Size " + std::to_string(tamanho + 1) + "\n/Root " + raiz + " R\n/Info " +
             std::to_string(tamanho) + " 0 R\n/Prev " + xrefAnterior + "\n>>\n";
    saida += "startxref\n" + std::to_string(posXref) + "\n%%EOF\n";
    return saida;
}
