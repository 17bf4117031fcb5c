/*
 * Extends a finished PDF without rewriting it: the old bytes stay and the new parts go after them.
 * Three values read from the last trailer decide the new object's number, the document root and
 * the link back to the previous cross-reference section. Text is encoded on the way in, so any
 * characters can be written.
 */
#include "platform/report/InfoPdf.h"

#include <QString>

#include <cstdio>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A text string of the PDF: byte-order mark and UTF-16BE code units, in hexadecimal.
std::string TextoPdf(const std::string& Texto) {
    std::string hex = "<FEFF";
    char par[5];
    // The loop runs over UTF-16 units, so a character outside the basic plane gives two
    // surrogates, eight digits; "A" gives <FEFF0041>.
    for (QChar u : QString::fromStdString(Texto)) {
        std::snprintf(par, sizeof par, "%04X", static_cast<unsigned>(u.unicode()));
        hex += par;
    }
    return hex + ">";
}

bool Branco(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The digits (and, with Referencia, the generation after them: "12 0") that follow the last Chave of the trailer.
std::string NumeroApos(std::string_view trailer, const std::string& chave, bool referencia = false) {
    const auto ilegivel = [&] { return EROZuException("PDF sem " + chave + " legível no trailer"); };
    const size_t pos = trailer.rfind(chave);
    if (pos == std::string_view::npos) throw ilegivel();
    size_t i = pos + chave.size(), fim = 0;
    // For "/Root 12 0 R" the first pass ends after 12 and the second after 0, giving "12 0"; a
    // missing number raises.
    for (int numeros = referencia ? 2 : 1; numeros > 0; --numeros) {
        while (i < trailer.size() && Branco(trailer[i])) ++i;
        fim = i;
        while (fim < trailer.size() && trailer[fim] >= '0' && trailer[fim] <= '9') ++fim;
        if (fim == i) throw ilegivel();
        if (numeros > 1) i = fim;
    }
    const size_t inicio = trailer.find_first_not_of(" \n\r\t", pos + chave.size());
    return std::string(trailer.substr(inicio, fim - inicio));
}

}  // namespace

void AcrescentarInformacoesPdf(std::string& Pdf, const TInformacoesPdf& Informacoes) {
    const size_t posTrailer = Pdf.rfind("trailer");
    if (posTrailer == std::string::npos) throw EROZuException("PDF sem trailer");
    const std::string_view trailer = std::string_view(Pdf).substr(posTrailer);
    // These values are copied out as strings because the appends below may reallocate Pdf and
    // leave the trailer view dangling.
    const std::string tamanho = NumeroApos(trailer, "/Size");
    const std::string raiz = NumeroApos(trailer, "/Root", true);
    const std::string xrefAnterior = NumeroApos(trailer, "startxref");

    if (!Pdf.empty() && Pdf.back() != '\n') Pdf += '\n';
    const size_t posObjeto = Pdf.size();
    // /Size is one more than the highest object number, hence the first free one: with /Size 12
    // the new object is 12 and the new /Size 13.
    Pdf += tamanho + " 0 obj\n<<\n";
    Pdf += "/Title " + TextoPdf(Informacoes.Titulo) + "\n";
    Pdf += "/Creator " + TextoPdf(Informacoes.Criador) + "\n";
    Pdf += "/Producer " + TextoPdf(Informacoes.Produtor) + "\n";
    Pdf += "/Keywords " + TextoPdf(Informacoes.PalavrasChave) + "\n";
    Pdf += "/CreationDate (D:" + FormatDateTime("yyyymmddhhnnss", Now()) + ")\n";
    Pdf += ">>\nendobj\n";

    const size_t posXref = Pdf.size();
    char entrada[32];
    // An entry must take exactly 20 bytes, line end included, hence the padding and the blank
    // before the line feed.
    std::snprintf(entrada, sizeof entrada, "%010zu 00000 n \n", posObjeto);
    Pdf += "xref\n0 1\n0000000000 65535 f \n" + tamanho + " 1\n" + entrada;
    Pdf += "trailer\n<<\n/Size " + std::to_string(std::stol(tamanho) + 1) + "\n/Root " + raiz + " R\n/Info " + tamanho +
           " 0 R\n/Prev " + xrefAnterior + "\n>>\n";
    Pdf += "startxref\n" + std::to_string(posXref) + "\n%%EOF\n";
}
