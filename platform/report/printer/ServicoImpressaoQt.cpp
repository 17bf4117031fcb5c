#include "platform/report/printer/ServicoImpressaoQt.h"

#include <exception>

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
#include "platform/rtl/Excecoes.h"

class TServicoImpressaoQt::TImpressoraQt : public TImpressora {
public:
    explicit TImpressoraQt(QPrinter& printer) : p(printer) {}

    std::string Nome() const override { return p.printerName().toStdString(); }
    void SetNome(const std::string& Nome) override { p.setPrinterName(QString::fromStdString(Nome)); }
    bool SuportaDuplex() const override {
        QPrinterInfo info(p);
        return info.supportedDuplexModes().size() > 1;
    }
    bool Duplex() const override { return p.duplex() != QPrinter::DuplexNone; }
    void SetDuplex(bool Ligado) override { p.setDuplex(Ligado ? QPrinter::DuplexAuto : QPrinter::DuplexNone); }
    int Copias() const override { return p.copyCount(); }
    void SetCopias(int Copias) override { p.setCopyCount(Copias); }

private:
    QPrinter& p;
};

namespace {

void Pintar(const TDocumentoPreparado& documento, QPrinter& printer, bool progresso) {
    printer.setFullPage(true);
    std::unique_ptr<QProgressDialog> janela;
    if (progresso) {
        janela = std::make_unique<QProgressDialog>(QString::fromUtf8("Imprimindo..."), QString(), 0,
                                                   static_cast<int>(documento.Paginas.size()));
        janela->setWindowModality(Qt::ApplicationModal);
        janela->setMinimumDuration(0);
    }
    bool ok = PintarDocumento(documento, printer, [&](int pagina, int) {
        if (janela) janela->setValue(pagina);
    });
    if (!ok) throw EROZuException("Não foi possível imprimir em " + printer.printerName().toStdString());
}

std::string PerguntarArquivoPDF(QWidget* Pai, const std::string& Sugestao) {
    QFileDialog caixa(Pai, QString::fromUtf8("Salvar PDF"), QString::fromStdString(Sugestao),
                      QStringLiteral("Documento PDF (*.pdf)"));
    caixa.setAcceptMode(QFileDialog::AcceptSave);
    caixa.setDefaultSuffix(QStringLiteral("pdf"));
    if (caixa.exec() != QDialog::Accepted || caixa.selectedFiles().isEmpty()) return {};
    return caixa.selectedFiles().front().toStdString();
}

}  // namespace

TServicoImpressaoQt::TServicoImpressaoQt()
    : EscolherArquivoPDF(PerguntarArquivoPDF),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FImpressora(std::make_unique<TImpressoraQt>(*FPrinter)) {}

TServicoImpressaoQt::~TServicoImpressaoQt() = default;

TImpressora& TServicoImpressaoQt::Impressora() { return *FImpressora; }

QPrinter& TServicoImpressaoQt::Printer() { return *FPrinter; }

void TServicoImpressaoQt::Visualizar(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) {
    FPrinter->setDocName(QString::fromStdString(Trabalho.Nome));
    QPrintPreviewDialog janela(FPrinter.get());
    janela.setWindowTitle(QString::fromStdString(Trabalho.TituloPreview));
    janela.setWindowFlag(Qt::WindowStaysOnTopHint);
    // An error must not cross Qt's event loop: it is kept and raised once the preview is closed.
    std::exception_ptr erro;
    QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, [&](QPrinter* printer) {
        try {
            Pintar(Documento, *printer, false);
        } catch (...) {
            erro = std::current_exception();
        }
    });
    if (auto* barra = janela.findChild<QToolBar*>(); barra && Trabalho.SalvarPDF) {
        QAction* salvar = barra->addAction(QString::fromUtf8("Salvar PDF"));
        salvar->setObjectName("actSalvarPDF");
        QObject::connect(salvar, &QAction::triggered, &janela, [&] {
            try {
                const std::string arquivo = EscolherArquivoPDF(&janela, Trabalho.Nome + ".pdf");
                if (arquivo.empty()) return;
                TFiltroPDF filtro;
                filtro.NomeArquivo = arquivo;
                filtro.Gravar(Documento);
            } catch (...) {
                erro = std::current_exception();
            }
        });
    }
    janela.exec();
    if (erro) std::rethrow_exception(erro);
}

void TServicoImpressaoQt::Imprimir(const TDocumentoPreparado& Documento, const TTrabalhoImpressao& Trabalho) {
    FPrinter->setDocName(QString::fromStdString(Trabalho.Nome));
    if (Trabalho.MostrarDialogo) {
        QPrintDialog dialogo(FPrinter.get());
        if (dialogo.exec() != QDialog::Accepted) return;
    }
    Pintar(Documento, *FPrinter, Trabalho.MostrarProgresso);
}
