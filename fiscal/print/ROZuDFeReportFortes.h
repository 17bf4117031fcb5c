#pragma once

#include <string>

class TRelatorio;
class TFiltroPDF;
class TROZuDFeReport;
class TExpandeLogoMarcaConfig;
struct TControle;
struct TFonte;

// Carries a printing component's settings over to the report layer's objects, so that every printed document
// treats printer, copies, margins, PDF files and logos alike. Class operations only; no state.
class TDFeReportFortes {
public:
    TDFeReportFortes() = delete;

    // Progress display, printer dialog (only with MostraSetup and no preview) and, when NumCopias is above 0,
    // the process's printer: its name, duplex off and the copies. Raises EROZuException when the printer has to
    // change and no print service is registered.
    static void AjustarReport(TRelatorio& FReport, const TROZuDFeReport& AConfig);
    static void AjustarMargem(TRelatorio& FReport, const TROZuDFeReport& AConfig);
    // The layout factor of the component: NovaEscala over the screen's pixels per inch with AlterarEscalaPadrao,
    // else 1.
    static double FatorDeEscala(const TROZuDFeReport& AConfig);
    // Gives the report (and the reports chained to it) the component's settings and margins, then shows the
    // modal preview (MostraPreview) or prints; a PDF saved from there is proposed in the component's PDF folder.
    // Errors of the report or the print service reach the caller.
    static void ExibirOuImprimir(TRelatorio& FReport, TROZuDFeReport& AConfig);
    // The trimmed file name (a bare name goes to the program's folder), its folder created with every missing
    // parent, and the progress display. Raises EROZuException "Erro ao gerar PDF. Arquivo não informado" or
    // "Erro ao gerar PDF. Diretório: <folder> não pode ser criado".
    static void AjustarFiltroPDF(TFiltroPDF& PDFFilter, const TROZuDFeReport& AConfig, const std::string& AFile);
    static void AjustarFiltroStream(TFiltroPDF& PDFFilter, const TROZuDFeReport& AConfig);
    // Loads the logo: a file in any format Qt reads, else the text itself as image bytes (valid UTF-8 is turned
    // back into its Windows-1252 bytes first). False, with an empty picture, when neither works; never raises.
    static bool CarregarLogo(TControle& ALogoImage, const std::string& ALogo);
    // Shrinks the memo's font point by point until its whole text fits its width on one run, never below
    // TamanhoMinimo points (at least 1).
    static void DiminuirFonteSeNecessario(TControle& ARLMemo, int TamanhoMinimo);
    // The text with its "|" marks widened into blanks: the widest form whose drawn width stays below AWidth.
    static std::string EspacejarTextoGrafico(const std::string& AText, int AWidth, const TFonte& AFonte);
    // Scaled and stretched flags and, when any of the four positions is above 0, top, left, height and width.
    static void AjustarLogo(TControle& ALogoImage, const TExpandeLogoMarcaConfig& APropExpandeLogoMarca);
};
