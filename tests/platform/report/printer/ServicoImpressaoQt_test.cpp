#include "platform/report/printer/ServicoImpressaoQt.h"

#include <gtest/gtest.h>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

#include <memory>

#include "TestPaths.h"
#include "platform/report/Relatorio.h"
#include "platform/report/printer/CaixaArquivo.h"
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

// The preview's toolbar, left to right, before the "Salvar PDF" it may end with.
const QStringList TextosBarra = {"Ajustar à largura",
                                 "Ajustar à página",
                                 "Reduzir",
                                 "Ampliar",
                                 "Retrato",
                                 "Paisagem",
                                 "Primeira página",
                                 "Página anterior",
                                 "Próxima página",
                                 "Última página",
                                 "Mostrar uma página",
                                 "Mostrar páginas lado a lado",
                                 "Mostrar todas as páginas",
                                 "Configurar página",
                                 "Imprimir"};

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
    // Between jobs the printer's document name is what the printer dialog proposes for printing to a file (on X11;
    // the offscreen dialog proposes no name, so the name is checked here).
    EXPECT_EQ(servico.Printer().docName().toStdString(), "Impressão de teste.pdf");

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

// A preview asked to offer PDF saves the document where the file question answers, proposing the document's file
// name in the job's folder (the printer dialog proposes the name); a save that fails is raised once the preview is
// closed. Every preview opens with the whole page in view and its toolbar in Portuguese.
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
    const std::string NomeArquivo = "35230311222333000181570010000012341102030406-cte.pdf";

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
        QStringList textos;
        QString nomeImpressora;
        QTimer::singleShot(0, [&] {
            QWidget* janela = QApplication::activeModalWidget();
            ASSERT_NE(janela, nullptr);
            zoom = janela->findChild<QPrintPreviewWidget*>()->zoomMode();
            nomeImpressora = servico.Printer().docName();
            for (QAction* acao : janela->findChild<QToolBar*>()->actions())
                if (!acao->text().isEmpty()) textos << acao->text();
            janela->resize(1000, 700);
            janela->grab().save(QString::fromStdString(PastaArtefatosImpressao() + "/visualizacao.png"));
            if (auto* salvar = janela->findChild<QAction*>("actSalvarPDF")) {
                temAcao = true;
                salvar->trigger();
            }
            janela->close();
        });
        TTrabalhoImpressao trabalho;
        trabalho.Nome = r.Titulo;
        trabalho.NomeArquivo = NomeArquivo;
        trabalho.Pasta = pasta + "/pdf";
        trabalho.SalvarPDF = c.salvarPdf;
        if (c.falha)
            EXPECT_THROW(servico.Visualizar(documento, trabalho), EInOutError);
        else
            servico.Visualizar(documento, trabalho);
        EXPECT_EQ(temAcao, c.salvarPdf);
        EXPECT_EQ(zoom, QPrintPreviewWidget::FitInView);
        EXPECT_EQ(sugestoes,
                  c.salvarPdf ? std::vector<std::string>{pasta + "/pdf/" + NomeArquivo} : std::vector<std::string>{});
        EXPECT_EQ(nomeImpressora.toStdString(), NomeArquivo);
        QStringList esperados = TextosBarra;
        if (c.salvarPdf) esperados << "Salvar PDF";
        EXPECT_EQ(textos.join(" | ").toStdString(), esperados.join(" | ").toStdString());
        if (!c.arquivo.empty() && !c.falha) EXPECT_NE(TextoPdf(c.arquivo).find("Visualização-Ação"), std::string::npos);
    }
}

// The program's file dialogs list sizes and dates in Portuguese, whatever the workstation's locale; names pass as
// they are.
TEST(CaixaArquivo, TamanhosEDatasEmPortugues) {
    GarantirAplicacaoWidgets();
    const QString pasta = QString::fromStdString(PastaTemporariaTeste());
    const QString nome = pasta + QString::fromUtf8("/Ação.pdf");
    QFile arquivo(nome);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray(5000, 'x'));
    arquivo.close();  // written out, so that the time set next stays
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2030, 10, 1), QTime(14, 5, 9)), QFileDevice::FileModificationTime));
    arquivo.close();

    QFileDialog caixa(nullptr, "Salvar PDF", pasta);
    PrepararCaixaArquivo(caixa);
    EXPECT_TRUE(caixa.testOption(QFileDialog::DontUseNativeDialog));
    QAbstractProxyModel* lista = caixa.proxyModel();
    ASSERT_NE(lista, nullptr);
    auto* arquivos = qobject_cast<QFileSystemModel*>(lista->sourceModel());
    ASSERT_NE(arquivos, nullptr);
    // The model reads the folder on a thread of its own: the wait ends when it says it is done.
    QEventLoop espera;
    QObject::connect(arquivos, &QFileSystemModel::directoryLoaded, &espera, &QEventLoop::quit);
    QTimer::singleShot(30000, &espera, &QEventLoop::quit);
    if (!arquivos->index(nome).isValid() || arquivos->size(arquivos->index(nome)) == 0) espera.exec();
    const QModelIndex linha = lista->mapFromSource(arquivos->index(nome));
    ASSERT_TRUE(linha.isValid());
    EXPECT_EQ(linha.siblingAtColumn(0).data().toString(), QString::fromUtf8("Ação.pdf"));
    EXPECT_EQ(linha.siblingAtColumn(1).data().toString(), QString::fromUtf8("4,88 KiB"));
    EXPECT_EQ(linha.siblingAtColumn(3).data().toString(), QString::fromUtf8("01/10/2030 14:05"));
}
