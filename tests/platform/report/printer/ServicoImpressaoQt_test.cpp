#include "platform/report/printer/ServicoImpressaoQt.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <memory>

#include "TestPaths.h"
#include "platform/report/Relatorio.h"
#include "platform/rtl/Excecoes.h"
#include "print/FerramentasPdf.h"

namespace {

// Owns the widget application and destroys it when the tests are over, before the process's static objects go:
// Qt's own clean-up routines would be gone by the time a static QApplication ran its destructor.
class TAmbienteWidgets : public ::testing::Environment {
public:
    TAmbienteWidgets() {
        static int argc = 1;
        static char nome[] = "talvi-testes";
        static char* argv[] = {nome, nullptr};
        aplicacao_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { aplicacao_.reset(); }

private:
    std::unique_ptr<QApplication> aplicacao_;
};

// The printer windows need a widget application, made before the support's GUI application would be.
void GarantirAplicacaoWidgets() {
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // GoogleTest takes ownership of the environment.
        ::testing::AddGlobalTestEnvironment(new TAmbienteWidgets);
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

// A preview asked to offer PDF saves the document where the file question answers; a save that fails is raised
// once the preview is closed. Every preview opens with the whole page in view.
TEST(ServicoImpressaoQt, PreviewOffersPdf) {
    GarantirAplicacaoWidgets();
    const std::string pasta = PastaTemporariaTeste();
    TRelatorio r;
    r.Titulo = "Recibo de teste";
    TControle rotulo;
    rotulo.Texto = "Visualização-Ação";
    rotulo.Largura = 300;
    r.AdicionarBanda(TTipoBanda::Titulo, "t", 30).Adicionar(rotulo);
    const TDocumentoPreparado documento = r.Preparar();

    struct Caso {
        const char* nome;
        bool salvarPdf;
        std::string arquivo;  // the file question's answer; empty: cancelled
        bool falha;
    } casos[] = {
        {"salva", true, pasta + "/salvo.pdf", false},
        {"sem salvar", false, "", false},
        {"cancelado", true, "", false},
        {"pasta ausente", true, pasta + "/sem-pasta/salvo.pdf", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TServicoImpressaoQt servico;
        std::vector<std::string> sugestoes;
        servico.EscolherArquivoPDF = [&](QWidget*, const std::string& Sugestao) {
            sugestoes.push_back(Sugestao);
            return c.arquivo;
        };
        bool temAcao = false;
        QPrintPreviewWidget::ZoomMode zoom{};
        QTimer::singleShot(0, [&] {
            QWidget* janela = QApplication::activeModalWidget();
            ASSERT_NE(janela, nullptr);
            zoom = janela->findChild<QPrintPreviewWidget*>()->zoomMode();
            if (auto* salvar = janela->findChild<QAction*>("actSalvarPDF")) {
                temAcao = true;
                salvar->trigger();
            }
            janela->close();
        });
        TTrabalhoImpressao trabalho;
        trabalho.Nome = r.Titulo;
        trabalho.SalvarPDF = c.salvarPdf;
        if (c.falha)
            EXPECT_THROW(servico.Visualizar(documento, trabalho), EInOutError);
        else
            servico.Visualizar(documento, trabalho);
        EXPECT_EQ(temAcao, c.salvarPdf);
        EXPECT_EQ(zoom, QPrintPreviewWidget::FitInView);
        EXPECT_EQ(sugestoes,
                  c.salvarPdf ? std::vector<std::string>{"Recibo de teste.pdf"} : std::vector<std::string>{});
        if (!c.arquivo.empty() && !c.falha) EXPECT_NE(TextoPdf(c.arquivo).find("Visualização-Ação"), std::string::npos);
    }
}
