#include "platform/report/printer/ServicoImpressaoQt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPrinter>

#include <memory>

#include "TestPaths.h"
#include "platform/report/Relatorio.h"
#include "print/FerramentasPdf.h"

namespace {

// The printer windows need a widget application, made before the support's GUI application would be.
void GarantirAplicacaoWidgets() {
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nome[] = "talvi-testes";
        static char* argv[] = {nome, nullptr};
        static std::unique_ptr<QApplication> aplicacao = std::make_unique<QApplication>(argc, argv);
    }
    GarantirAplicacaoQt();
}

}  // namespace

TEST(ServicoImpressaoQt, PrintsThroughQPrinterAndKeepsPrinterSettings) {
    GarantirAplicacaoWidgets();
    const std::string pasta = PastaTemporariaTeste();
    TServicoImpressaoQt servico;
    servico.Printer().setOutputFormat(QPrinter::PdfFormat);
    servico.Printer().setOutputFileName(QString::fromStdString(pasta + "/impresso.pdf"));
    servico.Impressora().SetCopias(2);
    EXPECT_EQ(servico.Impressora().Copias(), 2);
    servico.Impressora().SetDuplex(false);
    EXPECT_FALSE(servico.Impressora().Duplex());

    TRelatorio r;
    r.Titulo = "Impressão de teste";
    TControle rotulo;
    rotulo.Texto = "Impresso-Ação";
    rotulo.Largura = 300;
    r.AdicionarBanda(TTipoBanda::Titulo, "t", 30).Adicionar(rotulo);
    TControle pagina;
    pagina.Tipo = TTipoControle::NumeroPagina;
    pagina.Topo = 20;
    pagina.Largura = 100;
    r.AdicionarBanda(TTipoBanda::Titulo, "p", 40).Adicionar(pagina);
    servico.Imprimir(r.Preparar(), {r.Titulo, "Prévia", false, true});

    const std::string pdf = pasta + "/impresso.pdf";
    std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find("Impresso-Ação"), std::string::npos) << texto;
    EXPECT_NE(texto.find("01/01"), std::string::npos) << texto;
    EXPECT_EQ(CampoInfoPdf(pdf, "Title"), "Impressão de teste");
    TPalavraPdf p = AcharPalavra(PalavrasPdf(pdf), "Impresso-Ação");
    EXPECT_NEAR(p.xMin, 10 / 25.4 * 72, 0.5);  // the page's corner is the origin: only the report's margin
    RenderizarPagina(pdf, 1, 72, "impresso-qprinter");
    EXPECT_EQ(servico.Impressora().Copias(), 2);
}
