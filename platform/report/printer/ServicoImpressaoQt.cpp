/*
 * Prints and previews prepared documents through one QPrinter that lives as long as the service,
 * so settings made through TImpressoraQt or a dialog carry over to later jobs. Visualizar and
 * Imprimir first set the printer's document name to the proposed file name, then paint through
 * Pintar, which swaps in the job name and puts the proposal back. Errors raised inside the
 * preview's signal handlers are held until its event loop has ended.
 */
#include "platform/report/printer/ServicoImpressaoQt.h"

#include <exception>
#include <utility>

#include <QAction>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QToolBar>

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Pintura.h"
#include "platform/report/printer/CaixaArquivo.h"
#include "platform/rtl/Excecoes.h"

// Forwards to the service's own QPrinter by reference and keeps no copy of a setting, so a change
// made in the printer dialog shows here at once.
class TServicoImpressaoQt::TImpressoraQt : public TImpressora {
public:
    explicit TImpressoraQt(QPrinter& printer) : p(printer) {}

    std::string Nome() const override { return p.printerName().toStdString(); }
    void SetNome(const std::string& Nome) override { p.setPrinterName(QString::fromStdString(Nome)); }
    bool SuportaDuplex() const override {
        QPrinterInfo info(p);
        // A printer that lists a single mode leaves nothing to choose, so it counts as having no
        // duplex.
        return info.supportedDuplexModes().size() > 1;
    }
    // Long-side and short-side modes chosen in a dialog also read as on; SetDuplex(true) replaces
    // them with the automatic mode.
    bool Duplex() const override { return p.duplex() != QPrinter::DuplexNone; }
    void SetDuplex(bool Ligado) override { p.setDuplex(Ligado ? QPrinter::DuplexAuto : QPrinter::DuplexNone); }
    int Copias() const override { return p.copyCount(); }
    void SetCopias(int Copias) override { p.setCopyCount(Copias); }

private:
    QPrinter& p;
};

namespace {

// Paints the document with the job's name as the printer's document name, which a PDF takes for its title; between
// jobs the name is the file the printer dialog proposes, which it reads from there.
void Pintar(const TDocumentoPreparado& documento, QPrinter& printer, const TTrabalhoImpressao& trabalho,
            bool progresso) {
    const QString sugestao = printer.docName();
    printer.setDocName(QString::fromStdString(trabalho.Nome));
    // Places the origin at the paper's corner instead of the printable area's.
    printer.setFullPage(true);
    std::unique_ptr<QProgressDialog> janela;
    if (progresso) {
        // The null label leaves out the cancel button, so the user cannot stop the job from this
        // window.
        janela = std::make_unique<QProgressDialog>(QString::fromUtf8("Imprimindo..."), QString(), 0,
                                                   static_cast<int>(documento.Paginas.size()));
        janela->setWindowModality(Qt::ApplicationModal);
        // Shows the window at once; by default Qt waits a few seconds first, and a short job would
        // end unseen.
        janela->setMinimumDuration(0);
    }
    // On a modal progress dialog setValue also processes events, which keeps the window painted
    // while this thread is busy printing.
    bool ok = PintarDocumento(documento, printer, [&](int pagina, int) {
        if (janela) janela->setValue(pagina);
    });
    // Comes before the check, so the proposal is back in place when a false result raises the
    // exception.
    printer.setDocName(sugestao);
    if (!ok) throw EROZuException("Não foi possível imprimir em " + printer.printerName().toStdString());
}

// The preview's own actions in Portuguese, by the text Qt gives them when no translation is loaded.
constexpr std::pair<const char*, const char*> TextosBarra[] = {
    {"Fit width", "Ajustar à largura"},
    {"Fit page", "Ajustar à página"},
    {"Zoom in", "Ampliar"},
    {"Zoom out", "Reduzir"},
    {"Portrait", "Retrato"},
    {"Landscape", "Paisagem"},
    {"First page", "Primeira página"},
    {"Previous page", "Página anterior"},
    {"Next page", "Próxima página"},
    {"Last page", "Última página"},
    {"Show single page", "Mostrar uma página"},
    {"Show facing pages", "Mostrar páginas lado a lado"},
    {"Show overview of all pages", "Mostrar todas as páginas"},
    {"Print", "Imprimir"},
    {"Page setup", "Configurar página"},
    {"Close", "Fechar"},
};

// Texts are matched whole; an action whose text is not in the table, such as one Qt has already
// translated, keeps its own.
void TraduzirBarra(QToolBar& barra) {
    for (QAction* acao : barra.actions())
        for (const auto& [ingles, portugues] : TextosBarra)
            if (acao->text() == QLatin1String(ingles)) acao->setText(QString::fromUtf8(portugues));
}

// Returns an empty string when the dialog is cancelled, which Visualizar takes as nothing to save.
std::string PerguntarArquivoPDF(QWidget* Pai, const std::string& Sugestao) {
    QFileDialog caixa(Pai, QString::fromUtf8("Salvar PDF"), QString::fromStdString(Sugestao),
                      QStringLiteral("Documento PDF (*.pdf)"));
    // Qt wants the choice of a non-native dialog made before other properties are set, so this
    // precedes the accept mode and suffix.
    PrepararCaixaArquivo(caixa);
    caixa.setAcceptMode(QFileDialog::AcceptSave);
    caixa.setDefaultSuffix(QStringLiteral("pdf"));
    if (caixa.exec() != QDialog::Accepted || caixa.selectedFiles().isEmpty()) return {};
    return caixa.selectedFiles().front().toStdString();
}

}  // namespace

// Members are built in the order the class declares them: FPrinter must stay ahead of FImpressora,
// which takes a reference to it here.
TServicoImpressaoQt::TServicoImpressaoQt()
    : EscolherArquivoPDF(PerguntarArquivoPDF),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FImpressora(std::make_unique<TImpressoraQt>(*FPrinter)) {}

// Defined here because the unique_ptr members need the complete QPrinter and TImpressoraQt to
// delete them.
TServicoImpressaoQt::~TServicoImpressaoQt() = default;

TImpressora& TServicoImpressaoQt::Impressora() { return *FImpressora; }

QPrinter& TServicoImpressaoQt::Printer() { return *FPrinter; }

void TServicoImpressaoQt::Visualizar(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) {
    const std::string sugestao = SugestaoArquivoPDF(Trabalho);
    FPrinter->setDocName(QString::fromStdString(sugestao));
    QPrintPreviewDialog janela(FPrinter.get());
    janela.setWindowTitle(Trabalho.TituloPreview.empty() ? QString::fromUtf8("Visualizar impressão")
                                                         : QString::fromStdString(Trabalho.TituloPreview));
    janela.setWindowFlag(Qt::WindowStaysOnTopHint);
    // An error must not cross Qt's event loop: it is kept and raised once the preview is closed.
    std::exception_ptr erro;
    // The preview can ask for the pages more than once, for instance after a change of
    // orientation, and each request paints the whole document again. Capturing locals by reference
    // works because exec returns before they go out of scope.
    QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, [&](QPrinter* printer) {
        try {
            Pintar(Documento, *printer, Trabalho, false);
        } catch (...) {
            // A later failure replaces an earlier one, so the last is what the caller receives.
            erro = std::current_exception();
        }
    });
    // The save action hangs on this toolbar: if none is found, the preview opens without it.
    if (auto* barra = janela.findChild<QToolBar*>()) {
        TraduzirBarra(*barra);
        if (Trabalho.SalvarPDF) {
            QAction* salvar = barra->addAction(QString::fromUtf8("Salvar PDF"));
            salvar->setObjectName("actSalvarPDF");
            QObject::connect(salvar, &QAction::triggered, &janela, [&] {
                try {
                    // Read at the click, so a function assigned to EscolherArquivoPDF after
                    // construction is the one asked.
                    const std::string arquivo = EscolherArquivoPDF(&janela, CaminhoSugeridoPDF(Trabalho));
                    if (arquivo.empty()) return;
                    TFiltroPDF filtro;
                    filtro.NomeArquivo = arquivo;
                    filtro.Gravar(Documento);
                } catch (...) {
                    erro = std::current_exception();
                }
            });
        }
    }
    janela.exec();
    if (erro) std::rethrow_exception(erro);
}

void TServicoImpressaoQt::Imprimir(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) {
    // Must come before the dialog, which takes its proposed file name from the document name.
    FPrinter->setDocName(QString::fromStdString(SugestaoArquivoPDF(Trabalho)));
    if (Trabalho.MostrarDialogo) {
        QPrintDialog dialogo(FPrinter.get());
        if (dialogo.exec() != QDialog::Accepted) return;
    }
    Pintar(Documento, *FPrinter, Trabalho, Trabalho.MostrarProgresso);
    // A file chosen in the printer dialog was this document's: the next one is proposed its own.
    if (Trabalho.MostrarDialogo) FPrinter->setOutputFileName({});
}
