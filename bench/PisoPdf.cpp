#include "bench/PisoPdf.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <tuple>

#include "platform/report/Medidas.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr int Resolucao = 1200;
constexpr double Escala = Resolucao / 96.0;

QPageLayout Layout(const TPaginaPreparada& p) {
    return QPageLayout(
        QPageSize(QSizeF(p.LarguraMM, p.AlturaMM), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

QRectF Escalar(const QRectF& r) { return QRectF(r.topLeft() * Escala, r.size() * Escala); }

}  // namespace

TPisoPdf::TPisoPdf(TDocumentoPreparado Documento) : documento_(std::move(Documento)) {
    std::map<std::tuple<std::string, double, bool, bool, bool>, size_t> indices;
    for (const TPaginaPreparada& p : documento_.Paginas)
        for (const TItemPreparado& item : p.Itens) {
            const TFonte& f = item.Fonte;
            auto [posicao, nova] =
                indices.try_emplace({f.Nome, f.Altura, f.Negrito, f.Italico, f.Sublinhado}, fontes_.size());
            if (nova) {
                const QFont fonte = FonteQt(f, Escala);
                fontes_.push_back({fonte, QFontMetricsF(fonte).ascent()});
            }
            fonteDoItem_.push_back(posicao->second);
        }
}

void TPisoPdf::Gravar(const std::string& Arquivo) const {
    {
        QPdfWriter pdf(QString::fromStdString(Arquivo));
        pdf.setResolution(Resolucao);
        pdf.setPageLayout(Layout(documento_.Paginas.front()));
        QPainter p(&pdf);
        size_t indice = 0;
        const TFontePronta* fonteAtual = nullptr;
        QPen canetaAtual;
        for (size_t i = 0; i < documento_.Paginas.size(); ++i) {
            if (i > 0) pdf.newPage();
            for (const TItemPreparado& item : documento_.Paginas[i].Itens) {
                const TFontePronta& fonte = fontes_[fonteDoItem_[indice++]];
                const QRectF caixa = Escalar(item.Caixa);
                const QPen caneta(QColor::fromRgb(item.Fonte.Cor), item.Espessura * Escala);
                if (caneta != canetaAtual) p.setPen(canetaAtual = caneta);
                switch (item.Tipo) {
                    case TTipoItem::Texto:
                        if (&fonte != fonteAtual) p.setFont((fonteAtual = &fonte)->Fonte);
                        p.drawText(QPointF(caixa.left(), caixa.top() + fonte.Ascendente),
                                   QString::fromStdString(item.Texto));
                        break;
                    case TTipoItem::Linha:
                        p.drawLine(caixa.topLeft(), caixa.bottomRight());
                        break;
                    case TTipoItem::Moldura: {
                        const QLineF lados[] = {{caixa.topLeft(), caixa.topRight()},
                                                {caixa.bottomLeft(), caixa.bottomRight()},
                                                {caixa.topLeft(), caixa.bottomLeft()},
                                                {caixa.topRight(), caixa.bottomRight()}};
                        for (unsigned lado = 0; lado < 4; ++lado)
                            if (item.Lados & (1u << lado)) p.drawLine(lados[lado]);
                        break;
                    }
                    case TTipoItem::Retangulo:
                        p.fillRect(caixa, Qt::black);
                        break;
                    case TTipoItem::Imagem:
                        p.drawImage(caixa, item.Imagem);
                        break;
                }
            }
        }
    }
}

int PaginasPdf(const std::string& Arquivo) {
    const std::string pdf = LerArquivoBytes(Arquivo);
    static const std::regex pagina(R"(/Type\s*/Page\b)");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pagina), std::sregex_iterator()));
}

void GarantirAplicacaoGrafica() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char nome[] = "talvi-bench";
    static char* argv[] = {nome, nullptr};
    static std::unique_ptr<QGuiApplication> aplicacao = std::make_unique<QGuiApplication>(argc, argv);
}
