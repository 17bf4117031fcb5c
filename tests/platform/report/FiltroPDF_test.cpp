/*
 * Writes reports through TFiltroPDF and examines the result from outside: information fields,
 * embedded fonts, extracted text and rendered colours. The first two tests set up the filter
 * themselves because they need its metadata or a bad path, while the colour test uses GravarPdf
 * from the fixture. Preparar lays out the report first, and the filter turns the prepared pages
 * into a PDF.
 */
#include "platform/report/FiltroPDF.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "RelatorioFixture.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

class FiltroPDF : public RelatorioTeste {};

TEST_F(FiltroPDF, WritesTitleCreatorKeywordsAndEmbeddedFonts) {
    TRelatorio r;
    TBanda& banda = r.AdicionarBanda(TTipoBanda::Titulo, "fontes", 200);
    const char* familias[] = {"Times New Roman", "Arial", "Courier New", "Lucida Console"};
    for (int i = 0; i < 4; ++i) {
        TControle c = Rotulo("", std::string("Ação em ") + familias[i], 0, i * 30);
        c.Fonte.Nome = familias[i];
        banda.Adicionar(c);
    }
    TFiltroPDF filtro;
    filtro.NomeArquivo = pasta + "/dacte.pdf";
    // The comma in the mask stands for the thousands separator, not for itself: 1234 comes out as
    // 000.001.234.
    filtro.Titulo = "DACTE - Conhecimento nº " + FormatarNumeroSistema("000,000,000", 1234);
    filtro.PalavrasChave = "Número:" + FormatarNumeroSistema("000,000,000", 1234) +
                           "; Data de emissão: " + FormatarDataSistema("dd/mm/yyyy", EncodeDate(2023, 3, 9));
    filtro.Criador = "TALVI Ação";
    filtro.Gravar(r.Preparar());

    EXPECT_EQ(CampoInfoPdf(filtro.NomeArquivo, "Title"), "DACTE - Conhecimento nº 000.001.234");
    EXPECT_EQ(CampoInfoPdf(filtro.NomeArquivo, "Keywords"), "Número:000.001.234; Data de emissão: 09/03/2023");
    EXPECT_EQ(CampoInfoPdf(filtro.NomeArquivo, "Creator"), "TALVI Ação");
    EXPECT_EQ(CampoInfoPdf(filtro.NomeArquivo, "Pages"), "1");
    EXPECT_NE(TextoPdf(filtro.NomeArquivo).find("Ação em Lucida Console"), std::string::npos);

    std::string fontes = FontesPdf(filtro.NomeArquivo);
    // The families asked for are replaced by these. A name may sit anywhere in the listing, so a
    // prefix before it does not matter.
    for (const char* nome : {"LiberationSerif", "LiberationSans", "LiberationMono", "DejaVuSansMono"})
        EXPECT_NE(fontes.find(nome), std::string::npos) << nome << "\n" << fontes;
    std::istringstream linhas(fontes);
    std::string linha;
    std::getline(linhas, linha);
    std::getline(linhas, linha);  // header and its rule
    int contadas = 0;
    for (; std::getline(linhas, linha); ++contadas) {
        SCOPED_TRACE(linha);
        std::istringstream campos(linha);
        // From the right: generation, object number, uni, sub, emb.
        std::vector<std::string> partes;
        for (std::string p; campos >> p;) partes.push_back(p);
        // Columns are counted from the right because a font type can contain spaces. With six or
        // more parts, index size - 5 exists and something still stands before it.
        ASSERT_GE(partes.size(), 6u);
        EXPECT_EQ(partes[partes.size() - 5], "yes");
        EXPECT_TRUE(linha.find("Liberation") != std::string::npos || linha.find("DejaVu") != std::string::npos);
    }
    // Without this count an empty font listing would pass, since the loop above would check
    // nothing.
    EXPECT_GE(contadas, 4);
    // Nothing but the PDF is left in the folder.
    int arquivos = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pasta)) ++arquivos;
    EXPECT_EQ(arquivos, 1);
}

TEST_F(FiltroPDF, MissingFolderRaisesAndWritesNothing) {
    TRelatorio r;
    r.AdicionarBanda(TTipoBanda::Titulo, "t", 20).Adicionar(Rotulo("", "Texto", 0, 0));
    TFiltroPDF filtro;
    filtro.NomeArquivo = pasta + "/nao/existe/x.pdf";
    EXPECT_THROW(filtro.Gravar(r.Preparar()), EInOutError);
    // Looking for the first missing level instead of the file also shows that no folder was
    // created on the way.
    EXPECT_FALSE(std::filesystem::exists(pasta + "/nao"));
    // A bytes-only PDF keeps its keywords too.
    filtro.PalavrasChave = "Ação";
    // NomeArquivo still points into the missing folder, so this call also shows that Gerar does
    // not depend on that path.
    std::string bytes = filtro.Gerar(r.Preparar());
    // A search with rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    GravarArquivoAtomico(pasta + "/bytes.pdf", bytes);
    EXPECT_EQ(CampoInfoPdf(pasta + "/bytes.pdf", "Keywords"), "Ação");
}

TEST_F(FiltroPDF, TextsKeepTheirColour) {
    const struct {
        const char* Nome;
        unsigned Cor;
        int Cinza;  // the darkest grey level drawn
    } casos[] = {{"preto", 0x000000, 0}, {"cinza", 0x808080, 0x80}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TRelatorio r;
        TControle c = Rotulo("", "HOMOLOGAÇÃO", 0, 0, 700, 60);
        // Large bold strokes contain fully covered pixels; thin ones could show only blended
        // edges, lighter than the colour asked for.
        c.Fonte.Altura = 48;
        c.Fonte.Negrito = true;
        c.Fonte.Cor = caso.Cor;
        r.AdicionarBanda(TTipoBanda::Titulo, "t", 60).Adicionar(c);
        const QImage pagina(QString::fromStdString(
            RenderizarPagina(GravarPdf(r, caso.Nome), 1, 100, std::string("cor-texto-") + caso.Nome)));
        ASSERT_FALSE(pagina.isNull());
        // Starts at white, so a page without text stays at 255 and fails both cases. Grey 0x80 is
        // level 128, and the tolerance accepts 125 to 131.
        int maisEscuro = 255;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x) maisEscuro = std::min(maisEscuro, qGray(pagina.pixel(x, y)));
        EXPECT_NEAR(maisEscuro, caso.Cinza, 3);
    }
}
