/*
 * Draws prepared pages on a paged device, one device page for each. Item boxes arrive in design
 * pixels, 96 to the inch, and are multiplied by a single scale taken from the device. One object
 * paints the whole document, so the pen and font it remembers carry over from page to page. A
 * device that refuses painting, or fails to finish it, gives a false result.
 */
#include "platform/report/Pintura.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <unordered_map>

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Medidas.h"

namespace {

QPageLayout LayoutDaPagina(const TPaginaPreparada& p) {
    // Width and height are passed as they are, so the orientation stays portrait even for a wide
    // page: 297 by 210 mm is already landscape. ExactMatch keeps a near-standard size from being
    // replaced by the standard one.
    QPageSize tamanho(QSizeF(p.LarguraMM, p.AlturaMM), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    return QPageLayout(tamanho, orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QRectF Escalar(const QRectF& r, double s) { return QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s); }

// Paints the items of one document, keeping the pen and the font between items that share them.
class TPintor {
public:
    TPintor(QPainter& p, const QPaintDevice& dispositivo, double s) : p(p), dispositivo(dispositivo), s(s) {}

    void Pintar(const TItemPreparado& item);

private:
    void Caneta(unsigned cor, double espessura) {
        if (cor == corCaneta && espessura == espessuraCaneta) return;
        QPen caneta(QColor::fromRgb(cor));
        caneta.setWidthF(espessura);
        p.setPen(caneta);
        corCaneta = cor;
        espessuraCaneta = espessura;
    }

    // The font of the text set on the painter; its ascent on this device.
    double Fonte(const TFonte& fonte) {
        // The address identifies the font below: the font cache holds each one behind a pointer,
        // so it does not move while other fonts are loaded.
        const TFonteCarregada& f = FonteCarregada(fonte, s);
        auto [posicao, nova] = ascendentes.try_emplace(&f, 0.0);
        if (nova) posicao->second = QFontMetricsF(f.Fonte, &dispositivo).ascent();
        if (&f != fonteAtual) {
            p.setFont(f.Fonte);
            fonteAtual = &f;
        }
        return posicao->second;
    }

    QPainter& p;
    const QPaintDevice& dispositivo;
    const double s;
    std::unordered_map<const TFonteCarregada*, double> ascendentes;
    const TFonteCarregada* fonteAtual = nullptr;
    unsigned corCaneta = 0;
    // Starts at -1 so that a first item with a width of zero or more sets the pen, even when its
    // colour is 0.
    double espessuraCaneta = -1;
};

void TPintor::Pintar(const TItemPreparado& item) {
    const QRectF caixa = Escalar(item.Caixa, s);
    if (item.Tipo == TTipoItem::Texto) {
        const double ascendente = Fonte(item.Fonte);
        Caneta(item.Fonte.Cor, item.Espessura * s);
        // drawText takes the baseline, while the box gives the top of the line, so the ascent is
        // added.
        p.drawText(QPointF(caixa.left(), caixa.top() + ascendente), QString::fromStdString(item.Texto));
        return;
    }
    Caneta(0x000000, item.Espessura * s);
    switch (item.Tipo) {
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
        case TTipoItem::Texto:
            break;
    }
}

}  // namespace

bool PintarDocumento(const TDocumentoPreparado& Documento, QPagedPaintDevice& Dispositivo,
                     const std::function<void(int, int)>& Progresso) {
    if (Documento.Paginas.empty()) return true;
    // begin opens the first page, so its size has to be set before; later pages get theirs before
    // newPage for the same reason.
    Dispositivo.setPageLayout(LayoutDaPagina(Documento.Paginas.front()));
    QPainter p;
    if (!p.begin(&Dispositivo)) return false;
    // At 1200 dots per inch the scale is 12.5, so a box 60 design pixels wide covers 750 device
    // pixels.
    const double s = Dispositivo.logicalDpiX() / 96.0;
    TPintor pintor(p, Dispositivo, s);
    const int total = static_cast<int>(Documento.Paginas.size());
    for (int i = 0; i < total; ++i) {
        const TPaginaPreparada& pagina = Documento.Paginas[i];
        if (i > 0) {
            Dispositivo.setPageLayout(LayoutDaPagina(pagina));
            Dispositivo.newPage();
        }
        for (const TItemPreparado& item : pagina.Itens) pintor.Pintar(item);
        if (Progresso) Progresso(i + 1, total);
    }
    return p.end();
}
