/*
 * Builds a PDF in memory and returns it or saves it. Painting goes through a write-only device
 * that collects the bytes, and the document information is appended to the finished result. Saving
 * generates the whole PDF first, so a painting error is raised before the target file is touched.
 */
#include "platform/report/FiltroPDF.h"

#include <QIODevice>
#include <QPdfWriter>

#include <utility>

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/InfoPdf.h"
#include "platform/report/Pintura.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The writer's output, gathered straight into the string the PDF is returned in.
class TSaidaPdf : public QIODevice {
public:
    std::string Bytes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Dados, qint64 Tamanho) override {
        Bytes.append(Dados, static_cast<size_t>(Tamanho));
        return Tamanho;
    }
};

}  // namespace

std::string TFiltroPDF::Gerar(const TDocumentoPreparado& Documento) const {
    const std::string titulo = Titulo.empty() ? Documento.Titulo : Titulo;
    TSaidaPdf saida;
    saida.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before its output is extended below.
        QPdfWriter pdf(&saida);
        pdf.setResolution(1200);
        pdf.setTitle(QString::fromStdString(titulo));
        pdf.setCreator(QString::fromStdString(Criador));
        if (!PintarDocumento(Documento, pdf))
            throw EROZuException("Erro ao gerar PDF. Não foi possível desenhar as páginas de " + NomeArquivo);
    }
    AcrescentarInformacoesPdf(saida.Bytes, {titulo, Criador, "Qt " QT_VERSION_STR, PalavrasChave});
    // A member of a local is not moved implicitly; without the move the whole PDF would be copied.
    return std::move(saida.Bytes);
}

void TFiltroPDF::Gravar(const TDocumentoPreparado& Documento) const {
    GravarArquivoAtomico(NomeArquivo, Gerar(Documento), false);
}
