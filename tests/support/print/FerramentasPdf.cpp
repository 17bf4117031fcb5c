/*
 * Prepares the test process for Qt's printing code and reads the resulting PDFs back through
 * command-line tools. The PDF functions pass ExecutarPrograma an argument list and return its
 * output or parse it: AcharPalavra searches the words PalavrasPdf extracts, and LerCodigos can
 * read the PNG whose path RenderizarPagina returns. GarantirAplicacaoQt has to come before any
 * code that needs a QGuiApplication. TComServicoGravador keeps a recording print service
 * registered for as long as it lives.
 */
#include "print/FerramentasPdf.h"

#include <gtest/gtest.h>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

#include "Programa.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Owns the application and destroys it when the tests are over, before the process's static and thread objects go
// (Qt's own among them), which a static application would outlive.
class TAmbienteAplicacaoQt : public ::testing::Environment {
public:
    // QGuiApplication keeps a reference to argc and uses argv throughout its life, hence the
    // static variables. The application is made here and not in SetUp, so it exists as soon as
    // GarantirAplicacaoQt returns.
    TAmbienteAplicacaoQt() {
        static int argc = 1;
        static char nome[] = "talvi-testes";
        static char* argv[] = {nome, nullptr};
        aplicacao_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { aplicacao_.reset(); }

private:
    std::unique_ptr<QGuiApplication> aplicacao_;
};

}  // namespace

void GarantirAplicacaoQt() {
    // Done before the early return, so every call pins the settings again, even when the
    // application already exists.
    DefinirConfiguracaoFormato({});
    if (QCoreApplication::instance()) return;
    // The final 0 keeps a platform already chosen in the environment. Qt reads the variable while
    // the application is constructed, so it must be set first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // GoogleTest takes ownership of the environment.
    ::testing::AddGlobalTestEnvironment(new TAmbienteAplicacaoQt);
}

std::string PastaArtefatosImpressao() {
    std::filesystem::path pasta = std::filesystem::path(TALVI_BINARY_DIR) / "artefacts" / "print";
    std::filesystem::create_directories(pasta);
    return pasta.string();
}

std::string TextoPdf(const std::string& Pdf, int Pagina) {
    std::vector<std::string> args = {"pdftotext", "-layout", "-enc", "UTF-8"};
    // Page 2 becomes "-f 2 -l 2", the same first and last page; the closing "-" sends the text to
    // standard output.
    if (Pagina > 0) args.insert(args.end(), {"-f", std::to_string(Pagina), "-l", std::to_string(Pagina)});
    args.insert(args.end(), {Pdf, "-"});
    return ExecutarPrograma(args);
}

std::string InfoPdf(const std::string& Pdf) { return ExecutarPrograma({"pdfinfo", "-enc", "UTF-8", Pdf}); }

std::string FontesPdf(const std::string& Pdf) { return ExecutarPrograma({"pdffonts", Pdf}); }

std::string CampoInfoPdf(const std::string& Pdf, const std::string& Campo) {
    std::istringstream linhas(InfoPdf(Pdf));
    // rfind from position 0 tests only the start of the line, and the colon keeps a shorter name
    // from matching a longer one: "Page" does not find "Pages: 3", while "Pages" gives "3".
    for (std::string linha; std::getline(linhas, linha);)
        if (linha.rfind(Campo + ":", 0) == 0) return Trim(linha.substr(Campo.size() + 1));
    return "";
}

namespace {

std::string DesfazerEntidades(std::string s) {
    s = StringReplace(s, "&lt;", "<");
    s = StringReplace(s, "&gt;", ">");
    s = StringReplace(s, "&quot;", "\"");
    s = StringReplace(s, "&apos;", "'");
    // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and decoding "&amp;" first
    // would let the next replacement turn it into "<".
    return StringReplace(s, "&amp;", "&");
}

}  // namespace

std::vector<TPalavraPdf> PalavrasPdf(const std::string& Pdf) {
    std::string html = ExecutarPrograma({"pdftotext", "-bbox", "-enc", "UTF-8", Pdf, "-"});
    std::vector<TPalavraPdf> palavras;
    static const std::regex pagina("<page ");
    // The text group can stop at the first "<" because one inside a word arrives as "&lt;". One
    // match is taken from each line, as pdftotext writes each word on its own line.
    static const std::regex palavra(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int numero = 0;
    std::istringstream linhas(html);
    for (std::string linha; std::getline(linhas, linha);) {
        // Words carry no page number of their own, so each "<page " line advances the count, and
        // the words of the first page get 1.
        if (std::regex_search(linha, pagina)) ++numero;
        std::smatch m;
        if (std::regex_search(linha, m, palavra))
            palavras.push_back(
                {numero, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), DesfazerEntidades(m[5])});
    }
    return palavras;
}

TPalavraPdf AcharPalavra(const std::vector<TPalavraPdf>& Palavras, const std::string& Texto, int Pagina) {
    for (const auto& p : Palavras)
        if (p.Texto == Texto && (Pagina == 0 || p.Pagina == Pagina)) return p;
    ADD_FAILURE() << "palavra ausente: " << Texto << " (página " << Pagina << ")";
    return {};
}

std::string RenderizarPagina(const std::string& Pdf, int Pagina, int Dpi, const std::string& Nome) {
    const std::string prefixo = PastaArtefatosImpressao() + "/" + Nome;
    // With -singlefile pdftoppm adds no page number to the name, which is why the path returned
    // below is known beforehand. The same Nome overwrites the earlier image.
    ExecutarPrograma({"pdftoppm", "-png", "-singlefile", "-r", std::to_string(Dpi), "-f", std::to_string(Pagina), "-l",
                      std::to_string(Pagina), Pdf, prefixo});
    return prefixo + ".png";
}

std::string LerCodigos(const std::string& Png) { return ExecutarPrograma({"zbarimg", "--quiet", "--raw", Png}); }

TComServicoGravador::TComServicoGravador() {
    auto servico = std::make_unique<TServicoImpressaoGravador>();
    // The pointer is taken before the move, which hands ownership to the registration; FServico
    // only observes the recorder.
    FServico = servico.get();
    RegistrarServicoImpressao(std::move(servico));
}

// A service registered before this object was not remembered, so null is passed instead of putting
// that one back.
TComServicoGravador::~TComServicoGravador() { RegistrarServicoImpressao(nullptr); }
