/*
 * Checks the TDFeReportFortes helpers that carry a print configuration onto a report, a PDF filter
 * or a single control. The fixture gives every test a fresh config and a temporary folder; a test
 * sets config, calls a static helper and reads the result from the object it passed in. Printer
 * settings are read from a recording print service instead, and margins from the words of a PDF
 * written to disk. Case tables that use config share it across their turns, so each turn sets the
 * fields it depends on again.
 */
#include "fiscal/print/ROZuDFeReportFortes.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "TestPaths.h"
#include "fiscal/print/base/ROZuDFeReport.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Medidas.h"
#include "platform/report/Relatorio.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"
#include "print/FerramentasPdf.h"

namespace rozu_dfe_report_fortes_test {

namespace {

// Encodes a red image in memory. The result is raw bytes that may hold zeros, so it has to travel
// as a std::string with its length and not as a C string. The default 8 x 4 size is what the logo
// tests recognise a loaded image by.
std::string BytesDaImagem(const char* formato, QSize tamanho = QSize(8, 4)) {
    QImage imagem(tamanho, QImage::Format_RGB32);
    // A QImage built from a size and a format starts with undefined pixels, so it is filled before
    // it is encoded.
    imagem.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    return bytes.toStdString();
}

// Points the program's folder at a test folder for one test.
class ComPastaDoPrograma {
public:
    explicit ComPastaDoPrograma(const std::string& Pasta) {
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* v = std::getenv("TALVI_PROGRAM_DIR")) antiga = v, tinha = true;
        setenv("TALVI_PROGRAM_DIR", Pasta.c_str(), 1);
    }
    // Puts the variable back even when a failed assertion leaves the test early, so later tests in
    // the same process see the folder they started with.
    ~ComPastaDoPrograma() {
        if (tinha)
            setenv("TALVI_PROGRAM_DIR", antiga.c_str(), 1);
        else
            unsetenv("TALVI_PROGRAM_DIR");
    }

private:
    std::string antiga;
    // Tells a variable that was set but empty from one that was not set; the first is restored as
    // empty, the second removed.
    bool tinha = false;
};

}  // namespace

class ROZuDFeReportFortes : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before fonts can be measured or drawn.
        GarantirAplicacaoQt();
        pasta = PastaTemporariaTeste();
    }
    std::string pasta;
    TROZuDFeReport config;
};

// The fields ending in Final, and dialogo, are the expected outcome. Zero copies leave the printer
// alone although "Y" is named, and only the progress flag follows. An empty printer name keeps
// "Padrao". Duplex is switched off where the printer supports it and left as it was otherwise. The
// setup dialog is asked for only when there is no preview.
TEST_F(ROZuDFeReportFortes, AjustarReportCarriesDialogProgressAndPrinter) {
    struct Caso {
        const char* nome;
        int copias;
        std::string impressora;
        bool suportaDuplex, preview, setup, status;
        std::string nomeFinal;
        bool duplexFinal;
        int copiasFinal;
        bool dialogo;
    };
    const Caso casos[] = {
        {"sem cópias nada muda", 0, "Y", true, true, false, true, "Padrao", true, 1, false},
        {"duas cópias duplex", 2, "Y", true, true, false, false, "Y", false, 2, false},
        {"sem duplex", 2, "", false, false, false, true, "Padrao", true, 2, false},
        {"setup com preview", 1, "", false, true, true, true, "Padrao", true, 1, false},
        {"setup sozinho", 1, "", false, false, true, true, "Padrao", true, 1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new recording service on every turn starts from the same printer state, so changes
        // recorded for one case do not reach the next.
        TComServicoGravador servico;
        servico->ImpressoraGravada.FSuportaDuplex = c.suportaDuplex;
        config.SetNumCopias(c.copias);
        config.Impressora = c.impressora;
        config.MostraPreview = c.preview;
        config.MostraSetup = c.setup;
        config.MostraStatus = c.status;
        TRelatorio r;
        TDFeReportFortes::AjustarReport(r, config);
        EXPECT_EQ(servico->ImpressoraGravada.FNome, c.nomeFinal);
        EXPECT_EQ(servico->ImpressoraGravada.FDuplex, c.duplexFinal);
        EXPECT_EQ(servico->ImpressoraGravada.FCopias, c.copiasFinal);
        EXPECT_EQ(r.MostrarDialogo, c.dialogo);
        EXPECT_EQ(r.MostrarProgresso, c.status);
        // Equal values alone would not show a setting rewritten with what it already held; an
        // empty list of changes does.
        if (c.copias == 0) {
            EXPECT_TRUE(servico->ImpressoraGravada.Alteracoes.empty());
        }
    }
}

TEST_F(ROZuDFeReportFortes, AjustarMargemMovesTheText) {
    config.MargemEsquerda = 20;
    config.MargemSuperior = 15;
    TRelatorio r;
    TControle rotulo;
    rotulo.Texto = "Margem";
    rotulo.Largura = 200;
    r.AdicionarBanda(TTipoBanda::Titulo, "t", 20).Adicionar(rotulo);
    TDFeReportFortes::AjustarMargem(r, config);
    // The test sets neither the bottom nor the right margin, so 8 and 5.1 are what an untouched
    // configuration yields.
    EXPECT_DOUBLE_EQ(r.MargemInferior, 8);
    EXPECT_DOUBLE_EQ(r.MargemDireita, 5.1);
    TFiltroPDF filtro;
    filtro.NomeArquivo = pasta + "/margem.pdf";
    filtro.Gravar(r.Preparar());
    TPalavraPdf p = AcharPalavra(PalavrasPdf(filtro.NomeArquivo), "Margem");
    // 20 mm are 20 / 25.4 * 72 = 56.7 points, and the 15 mm on top come to about 42.5. The label
    // has no offset of its own, so its place is the margin.
    EXPECT_NEAR(p.xMin, 56.7, 0.1);
    EXPECT_NEAR(p.yMin, 15 / 25.4 * 72, 1.5);
}

TEST_F(ROZuDFeReportFortes, AjustarFiltroPdfNamesAndCreatesTheFolder) {
    // A plain file stands where the second case needs a folder, which makes creating the folder
    // below it fail.
    GravarArquivoAtomico(pasta + "/arquivo", "x");
    // The folder "programa" does not exist yet. The case " dacte.pdf " is trimmed, resolved
    // against it and expects it to be created.
    ComPastaDoPrograma programa(pasta + "/programa");
    struct Caso {
        std::string arquivo, erro, esperado;
    };
    const Caso casos[] = {
        {"  ", "Erro ao gerar PDF. Arquivo não informado", ""},
        {pasta + "/arquivo/sub/dacte.pdf",
         "Erro ao gerar PDF. Diretório: " + pasta + "/arquivo/sub/ não pode ser criado", ""},
        {" dacte.pdf ", "", pasta + "/programa/dacte.pdf"},
        {pasta + "/a/b/Ação/dacte.pdf", "", pasta + "/a/b/Ação/dacte.pdf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        TFiltroPDF filtro;
        config.MostraStatus = false;
        try {
            TDFeReportFortes::AjustarFiltroPDF(filtro, config, c.arquivo);
            // Reached only when nothing was thrown, so a case that expects an error fails here.
            EXPECT_EQ(c.erro, "");
            EXPECT_EQ(filtro.NomeArquivo, c.esperado);
            EXPECT_FALSE(filtro.MostrarProgresso);
            EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(c.esperado).parent_path()));
            // The helper prepares the folder and the name; the file itself appears only when the
            // filter writes.
            EXPECT_FALSE(std::filesystem::exists(c.esperado));
        } catch (const EROZuException& e) {
            EXPECT_EQ(e.what(), c.erro);
            // After an error the filter is left without a file name.
            EXPECT_EQ(filtro.NomeArquivo, "");
        }
    }
    TFiltroPDF filtro;
    config.MostraStatus = true;
    // Writing to a stream takes no file name, so only the progress flag is carried over.
    TDFeReportFortes::AjustarFiltroStream(filtro, config);
    EXPECT_TRUE(filtro.MostrarProgresso);
}

TEST_F(ROZuDFeReportFortes, CarregarLogoReadsFilesAndImageTextsAndNeverRaises) {
    // The blank and the accents in the name check that the path survives its conversion on the way
    // to the file.
    const std::string png = pasta + "/logo Ação.png";
    GravarArquivoAtomico(png, BytesDaImagem("PNG"));
    const std::string bmp = BytesDaImagem("BMP");
    struct Caso {
        const char* nome;
        std::string logo;
        bool carregou;
    };
    // The same setting may hold a path or the image itself, as raw bytes or as those bytes
    // converted to UTF-8 text, which have to be turned back before decoding. Failures give false,
    // not an exception.
    const Caso casos[] = {
        {"arquivo PNG", png, true},
        {"bytes BMP", bmp, true},
        {"bytes BMP como texto", AnsiParaUtf8(bmp), true},
        {"caminho inexistente", pasta + "/nao-existe.png", false},
        {"vazio", "   ", false},
        {"arquivo que não é imagem", pasta + "/texto.txt", false},
    };
    GravarArquivoAtomico(pasta + "/texto.txt", "Ação");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TControle imagem;
        // Starts with a 2 x 2 image, so a failed load must clear what was there and a successful
        // one must replace it.
        imagem.Imagem = QImage(2, 2, QImage::Format_RGB32);
        bool carregou = false;
        EXPECT_NO_THROW(carregou = TDFeReportFortes::CarregarLogo(imagem, c.logo));
        EXPECT_EQ(carregou, c.carregou);
        EXPECT_EQ(imagem.Imagem.isNull(), !c.carregou);
        if (c.carregou) {
            EXPECT_EQ(imagem.Imagem.size(), QSize(8, 4));
        }
    }
}

TEST_F(ROZuDFeReportFortes, CarregarLogoReadsAFileAgainOnceItChangesOrGoes) {
    const std::string png = pasta + "/logo.png";
    // Uses a new control on every call and returns an invalid QSize on failure, so one comparison
    // covers both the result and the size.
    const auto carregar = [&] {
        TControle imagem;
        return TDFeReportFortes::CarregarLogo(imagem, png) ? imagem.Imagem.size() : QSize();
    };
    GravarArquivoAtomico(png, BytesDaImagem("PNG"));
    EXPECT_EQ(carregar(), QSize(8, 4));
    EXPECT_EQ(carregar(), QSize(8, 4));
    GravarArquivoAtomico(png, BytesDaImagem("PNG", QSize(6, 6)));
    // The path is unchanged while the content is new; a result remembered by path alone would
    // still be 8 x 4.
    EXPECT_EQ(carregar(), QSize(6, 6));
    std::filesystem::remove(png);
    EXPECT_EQ(carregar(), QSize());
    EXPECT_EQ(carregar(), QSize());
}

TEST_F(ROZuDFeReportFortes, AjustarLogoAppliesPositionsOnlyWhenOneIsPositive) {
    TControle logo;
    logo.Topo = 5, logo.Esquerda = 6, logo.Altura = 70, logo.Largura = 80;
    TExpandeLogoMarcaConfig& c = config.ExpandeLogoMarcaConfig();
    TDFeReportFortes::AjustarLogo(logo, c);
    EXPECT_TRUE(logo.Esticar);
    EXPECT_FALSE(logo.Dimensionar);
    // With no positive position configured the control keeps its own, and the sum stays 161.
    EXPECT_EQ(logo.Topo + logo.Esquerda + logo.Altura + logo.Largura, 5 + 6 + 70 + 80);
    c.Largura = 100;
    c.Dimensionar = true;
    TDFeReportFortes::AjustarLogo(logo, c);
    // One positive value is enough for the four to be copied together, so the zeros overwrite the
    // control's top, left and height too.
    EXPECT_EQ(logo.Topo, 0);
    EXPECT_EQ(logo.Esquerda, 0);
    EXPECT_EQ(logo.Altura, 0);
    EXPECT_EQ(logo.Largura, 100);
    EXPECT_TRUE(logo.Dimensionar);
}

TEST_F(ROZuDFeReportFortes, DiminuirFonteSeNecessarioShrinksToFitOrToTheMinimum) {
    struct Caso {
        const char* nome;
        double largura;
        int minimo;
        double esperado;  // points; < 0: fits between 1 and the start
    };
    // A width of 2000 needs no change and a width of 1 can never be met, so the size stops at 1 or
    // at the given minimum. At 120 the result depends on the font and is checked by measuring.
    const Caso casos[] = {
        {"já cabe", 2000, 0, 12},
        {"nunca abaixo de 1", 1, 0, 1},
        {"mínimo 6", 1, 6, 6},
        {"encolhe até caber", 120, 0, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TControle memo;
        memo.Tipo = TTipoControle::Memo;
        memo.Texto = "Ação de transporte\r\nsegunda linha";
        memo.Largura = c.largura;
        memo.Fonte.SetTamanho(12);
        TDFeReportFortes::DiminuirFonteSeNecessario(memo, c.minimo);
        if (c.esperado > 0) {
            EXPECT_NEAR(memo.Fonte.Tamanho(), c.esperado, 1e-9);
        } else {
            EXPECT_LT(memo.Fonte.Tamanho(), 12);
            // The line break counts as one blank: the whole text is measured as a single line.
            EXPECT_LE(LarguraTexto(memo.Fonte, "Ação de transporte segunda linha"), c.largura);
            TFonte maior = memo.Fonte;
            maior.SetTamanho(memo.Fonte.Tamanho() + 1);
            // One point more no longer fits, so the font was not shrunk further than needed.
            EXPECT_GT(LarguraTexto(maior, "Ação de transporte segunda linha"), c.largura);
        }
    }
}

TEST_F(ROZuDFeReportFortes, EspacejarTextoGraficoWidensTheMarks) {
    TFonte fonte;
    const std::string texto = "A|Ação|B";
    std::string r = TDFeReportFortes::EspacejarTextoGrafico(texto, 200, fonte);
    EXPECT_LT(LarguraTexto(fonte, r), 200);
    EXPECT_EQ(r.find('|'), std::string::npos);
    EXPECT_EQ(r.substr(0, 2), "A ");
    // One character more reaches the 200 limit, so the result is the longest spacing that stays
    // below it.
    std::string umMais = DistribuirEspacos(texto, Utf8Length(r) + 1, "|");
    EXPECT_GE(LarguraTexto(fonte, umMais), 200);
    // The text has 8 characters. With no room at all the result is the spacing for 7, one less
    // than its own length.
    EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico(texto, 0, fonte), DistribuirEspacos(texto, 7, "|"));
}

}  // namespace rozu_dfe_report_fortes_test
