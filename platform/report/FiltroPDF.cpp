#include "platform/report/FiltroPDF.h"

#include <QBuffer>
#include <QPdfWriter>

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/InfoPdf.h"
#include "platform/report/Pintura.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

std::string TFiltroPDF::Gerar(const TDocumentoPreparado& Documento) const {
    const std::string titulo = Titulo.empty() ? Documento.Titulo : Titulo;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200);
        pdf.setTitle(QString::fromStdString(titulo));
        pdf.setCreator(QString::fromStdString(Criador));
        if (!PintarDocumento(Documento, pdf))
            throw EROZuException("Erro ao gerar PDF. Não foi possível desenhar as páginas de " + NomeArquivo);
    }
    const std::string produtor = "Qt " QT_VERSION_STR;
    return AcrescentarInformacoesPdf(bytes.toStdString(), {titulo, Criador, produtor, PalavrasChave});
}

void TFiltroPDF::Gravar(const TDocumentoPreparado& Documento) const {
    GravarArquivoAtomico(NomeArquivo, Gerar(Documento), false);
}
