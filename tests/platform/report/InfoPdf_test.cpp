/*
 * Exercises AcrescentarInformacoesPdf on a tiny PDF held in a string. The function works in place
 * as an incremental update: the old bytes stay, and a new information object, cross-reference
 * section and trailer follow them. One test pins that addition piece by piece; the other damages
 * the old ending and expects an exception.
 */
#include "platform/report/InfoPdf.h"

#include <gtest/gtest.h>

#include "platform/rtl/Excecoes.h"

namespace {

// The tail of a PDF as Qt writes it: its information object, cross-reference section and trailer.
const std::string PdfQt =
    "%PDF-1.4\n1 0 obj\n<<\n/Title <FEFF>\n>>\nendobj\n2 0 obj\n<<\n/Type /Catalog\n>>\nendobj\nxref\n0 3\n"
    "0000000000 65535 f \n0000000009 00000 n \n0000000045 00000 n \ntrailer\n<<\n/Size 3\n/Info 1 0 R\n"
    "/Root 2 0 R\n>>\nstartxref\n80\n%%EOF\n";

}  // namespace

TEST(InfoPdf, AppendsTheDictionaryItsSectionAndATrailerThatChainsToThePrevious) {
    std::string pdf = PdfQt;
    AcrescentarInformacoesPdf(pdf, {"Título", "TALVI", "Qt", "Número:1"});
    ASSERT_EQ(pdf.compare(0, PdfQt.size(), PdfQt), 0);
    const std::string acrescimo = pdf.substr(PdfQt.size());
    // Object 3 is the first free number, as the old /Size 3 covers 0 to 2. Text is UTF-16BE in
    // hexadecimal after the FEFF mark: T is 0054, í is 00ED.
    EXPECT_EQ(acrescimo.rfind("3 0 obj\n<<\n/Title <FEFF005400ED0074", 0), 0u) << acrescimo;
    EXPECT_NE(acrescimo.find("/Keywords <FEFF004E00FA006D00650072006F003A0031>"), std::string::npos);
    char entrada[32];
    // The entry's offset is the old length, since the new object begins right after the old last
    // byte.
    std::snprintf(entrada, sizeof entrada, "3 1\n%010zu 00000 n \n", PdfQt.size());
    EXPECT_NE(acrescimo.find(entrada), std::string::npos) << acrescimo;
    const std::string trailer = acrescimo.substr(acrescimo.find("trailer"));
    // The old startxref value of 80 becomes /Prev, so a reader can still reach objects 1 and 2.
    EXPECT_EQ(trailer.substr(0, trailer.find(">>")), "trailer\n<<\n/Size 4\n/Root 2 0 R\n/Info 3 0 R\n/Prev 80\n");
    EXPECT_EQ(trailer.substr(trailer.find("startxref")),
              "startxref\n" + std::to_string(PdfQt.size() + acrescimo.find("xref\n")) + "\n%%EOF\n");
}

TEST(InfoPdf, AnUnreadableTrailerRaisesAndLeavesThePdfAlone) {
    const struct {
        const char* Caso;
        std::string De, Para;
    } casos[] = {
        {"sem trailer", "trailer", "fim"},
        {"sem /Size", "/Size 3", "/Tamanho 3"},
        {"/Root sem geração", "/Root 2 0 R", "/Root 2"},
        {"sem startxref", "startxref\n80", "startxref\nxx"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        std::string pdf = PdfQt;
        // If De were not found, replace would throw out_of_range, so a case cannot pass with the
        // PDF undamaged.
        pdf.replace(pdf.find(c.De), c.De.size(), c.Para);
        const std::string antes = pdf;
        EXPECT_THROW(AcrescentarInformacoesPdf(pdf, {"a", "b", "c", "d"}), EROZuException);
        EXPECT_EQ(pdf, antes);
    }
}
