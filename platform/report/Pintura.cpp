#include "platform/report/Pintura.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Medidas.h"

namespace {

QPageLayout LayoutDaPagina(const TPaginaPreparada& p) {
    QPageSize tamanho(QSizeF(p.LarguraMM, p.AlturaMM), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    return QPageLayout(tamanho, orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QRectF Escalar(const QRectF& r, double s) { return QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s); }

void PintarItem(QPainter& p, const QPaintDevice& dispositivo, const TItemPreparado& item, double s) {
    const QRectF caixa = Escalar(item.Caixa, s);
    QPen caneta(Qt::black);
    caneta.setWidthF(item.Espessura * s);
    p.setPen(caneta);
    switch (item.Tipo) {
        case TTipoItem::Texto: {
            QFont fonte = FonteQt(item.Fonte, s);
            p.setFont(fonte);
            p.setPen(QColor::fromRgb(item.Fonte.Cor));
            QFontMetricsF m(fonte, &dispositivo);
            p.drawText(QPointF(caixa.left(), caixa.top() + m.ascent()), QString::fromStdString(item.Texto));
            break;
        }
        case TTipoItem::Linha:
            p.drawLine(caixa.topLeft(), caixa.bottomRight());
            break;
        case TTipoItem::Moldura:
            if (item.Lados & ladoSuperior) p.drawLine(caixa.topLeft(), caixa.topRight());
            if (item.Lados & ladoInferior) p.drawLine(caixa.bottomLeft(), caixa.bottomRight());
            if (item.Lados & ladoEsquerdo) p.drawLine(caixa.topLeft(), caixa.bottomLeft());
            if (item.Lados & ladoDireito) p.drawLine(caixa.topRight(), caixa.bottomRight());
            break;
        case TTipoItem::Retangulo:
            p.fillRect(caixa, Qt::black);
            break;
        case TTipoItem::Imagem:
            p.drawImage(caixa, item.Imagem);
            break;
    }
}

}  // namespace

bool PintarDocumento(const TDocumentoPreparado& Documento, QPagedPaintDevice& Dispositivo,
                     const std::function<void(int, int)>& Progresso) {
    if (Documento.Paginas.empty()) return true;
    Dispositivo.setPageLayout(LayoutDaPagina(Documento.Paginas.front()));
    QPainter p;
    if (!p.begin(&Dispositivo)) return false;
    const double s = Dispositivo.logicalDpiX() / 96.0;
    const int total = static_cast<int>(Documento.Paginas.size());
    for (int i = 0; i < total; ++i) {
        const TPaginaPreparada& pagina = Documento.Paginas[i];
        if (i > 0) {
            Dispositivo.setPageLayout(LayoutDaPagina(pagina));
            Dispositivo.newPage();
        }
        for (const TItemPreparado& item : pagina.Itens) PintarItem(p, Dispositivo, item, s);
        if (Progresso) Progresso(i + 1, total);
    }
    return p.end();
}
