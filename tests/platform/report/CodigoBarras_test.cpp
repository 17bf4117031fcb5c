/*
 * Checks barcodes and QR codes at three depths: the widths and matrices the encoders return, the
 * rectangles a prepared report places, and the text a reader gets back from a rendered page. The
 * encoder tests call BarrasCode128 and ModulosQRCode directly, so they can pin exact patterns. The
 * report tests put Simbolo controls in a title band and leave the layout to TRelatorio. The round
 * trip goes from report to PDF to PNG to decoded lines.
 */
#include "platform/report/CodigoBarras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "RelatorioFixture.h"
#include "platform/rtl/Excecoes.h"

namespace {

// Takes the geometry from Rotulo and then changes only the type. The left edge is fixed at 40, and
// the quiet zone test counts on that 40 in its expected positions.
TControle Simbolo(TTipoControle tipo, const std::string& texto, double topo, double largura, double altura) {
    TControle c = Rotulo("", texto, 40, topo, largura, altura);
    c.Tipo = tipo;
    return c;
}

}  // namespace

// Adds nothing to the base; it gives these tests their own suite name while SetUp still supplies
// the Qt application and the folder.
class CodigoBarras : public RelatorioTeste {};

TEST_F(CodigoBarras, SymbolsComeBackFromTheRenderedPage) {
    const std::string chave = "35230311222333000181570010000012341000012345";
    const std::string curta = "123456789012345678901234567890123456";
    const std::string alfanumerica = "35261212ABC34501DE35580010000001231123456781";
    const std::string qr = "https://h.example/cte?chCTe=" + chave + "&tpAmb=2&sign=a+b/c=";
    TRelatorio r;
    TBanda& banda = r.AdicionarBanda(TTipoBanda::Titulo, "codigos", 500);
    // The tops keep the symbols apart: the bars end at 50, 170 and 230, before the next tops at
    // 120, 180 and 240.
    banda.Adicionar({Simbolo(TTipoControle::CodigoBarras, chave, 0, 420, 50),
                     Simbolo(TTipoControle::CodigoBarras, curta, 120, 360, 50),
                     Simbolo(TTipoControle::CodigoBarras, alfanumerica, 180, 500, 50),
                     Simbolo(TTipoControle::QRCode, qr, 240, 200, 160)});
    std::string png = RenderizarPagina(GravarPdf(r, "codigos"), 1, 300, "codigos");
    std::string lidos = LerCodigos(png);
    // The newline ties the match to the end of a decoded line. The QR text also contains chave,
    // but followed by &tpAmb, so it cannot stand in for the bars.
    EXPECT_NE(lidos.find(chave + "\n"), std::string::npos) << lidos;
    EXPECT_NE(lidos.find(curta + "\n"), std::string::npos) << lidos;
    EXPECT_NE(lidos.find(alfanumerica + "\n"), std::string::npos) << lidos;
    EXPECT_NE(lidos.find(qr + "\n"), std::string::npos) << lidos;
}

TEST_F(CodigoBarras, Code128SymbolWidthsAndBadInput) {
    // Start C, one pair, check (105 + 12) % 103 = 14, stop: 11 + 11 + 11 + 13 modules.
    std::vector<int> barras = BarrasCode128("12");
    EXPECT_EQ(std::accumulate(barras.begin(), barras.end(), 0), 46);
    // Start, pair and check have six widths each and the stop has seven: 25 alternating bars and
    // spaces, beginning and ending with a bar.
    EXPECT_EQ(barras.size(), 6u * 3 + 7);
    const std::vector<int> inicio = {2, 1, 1, 2, 3, 2}, par12 = {1, 1, 2, 2, 3, 2}, verificador = {1, 2, 2, 2, 3, 1};
    EXPECT_EQ(std::vector<int>(barras.begin(), barras.begin() + 6), inicio);
    EXPECT_EQ(std::vector<int>(barras.begin() + 6, barras.begin() + 12), par12);
    EXPECT_EQ(std::vector<int>(barras.begin() + 12, barras.begin() + 18), verificador);

    // The sets chosen, seen in the symbol count (11 modules each, the stop 13) and the start symbol; the rendered
    // page above shows that a reader takes them back.
    const std::vector<int> inicioB = {2, 1, 1, 2, 1, 4};
    const struct {
        const char* texto;
        int simbolos;  // start, data and switches, check
        std::vector<int> inicio;
    } sets[] = {
        {"A1", 4, inicioB},                                            // start B, A, 1
        {"1234A", 6, inicio},                                          // start C, 12, 34, to B, A
        {"A123412", 7, inicioB},                                       // start B, A, to C, 12, 34, 12
        {"35261212ABC34501DE35580010000001231123456781", 31, inicio},  // a key with a CNPJ's letters
    };
    for (const auto& c : sets) {
        SCOPED_TRACE(c.texto);
        std::vector<int> b = BarrasCode128(c.texto);
        // For the long key the 31 symbols are start, 4 pairs, a switch, ABC, five symbols for
        // 34501, DE, a switch, 13 pairs and the check, which gives 31 * 11 + 13 = 354 modules.
        EXPECT_EQ(std::accumulate(b.begin(), b.end(), 0), c.simbolos * 11 + 13);
        EXPECT_EQ(std::vector<int>(b.begin(), b.begin() + 6), c.inicio);
    }

    struct Caso {
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {{"", "sem texto"}, {"12\n4", "somente letras, dígitos e sinais"}, {"Ação", "somente letras"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            BarrasCode128(c.texto);
            // Reached only when nothing was thrown; without it a bad text that is accepted would
            // pass unnoticed.
            ADD_FAILURE() << "sem erro";
        } catch (const EROZuException& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
        }
    }
    // Through a report the same error stops the preparation.
    TRelatorio r;
    r.AdicionarBanda(TTipoBanda::Titulo, "b", 60).Adicionar(Simbolo(TTipoControle::CodigoBarras, "Ação", 0, 200, 40));
    EXPECT_THROW(r.Preparar(), EROZuException);
}

TEST_F(CodigoBarras, BarsLeaveTheQuietZoneInsideTheirBox) {
    // "12" has 46 modules; with ten blank modules each side the box holds 66.
    const struct {
        const char* Caso;
        double Largura;
    } casos[] = {{"wide box", 200}, {"narrow box", 66}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        TRelatorio r;
        r.MargemEsquerda = r.MargemSuperior = 0;
        r.AdicionarBanda(TTipoBanda::Titulo, "b", 60)
            .Adicionar(Simbolo(TTipoControle::CodigoBarras, "12", 0, caso.Largura, 40));
        double esquerda = 1e9, direita = -1e9;
        for (const TItemPreparado& item : r.Preparar().Paginas.at(0).Itens) {
            ASSERT_EQ(item.Tipo, TTipoItem::Retangulo);
            esquerda = std::min(esquerda, item.Caixa.left());
            direita = std::max(direita, item.Caixa.right());
        }
        // At 200 wide a module is 200 / 66 = 3.03, so the bars run from about 70.3 to 209.7. At 66
        // wide a module is 1 and they run from 50 to 96.
        const double modulo = caso.Largura / 66;
        EXPECT_NEAR(esquerda, 40 + ZonaSilenciosaCode128 * modulo, 1e-9);
        EXPECT_NEAR(direita, 40 + caso.Largura - ZonaSilenciosaCode128 * modulo, 1e-9);
    }
}

TEST_F(CodigoBarras, QrModulesHaveAOneModuleQuietZone) {
    std::vector<std::vector<bool>> m = ModulosQRCode("Ação");
    // The smallest QR symbol has 21 modules a side, and the border adds one at each end. This is
    // asserted because the loop uses the size for rows and columns alike.
    ASSERT_EQ(m.size(), 21u + 2);
    for (size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(m[0][i]);
        EXPECT_FALSE(m[i][0]);
        EXPECT_FALSE(m.back()[i]);
        EXPECT_FALSE(m[i].back());
    }
    // A dark module here shows that the border is one module wide and not two.
    EXPECT_TRUE(m[1][1]);  // the finder pattern's corner
}
