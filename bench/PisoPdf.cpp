/*
 * Draws an already laid out document straight onto a QPdfWriter, as the floor that report printing
 * is compared with, and words the comparison. The constructor resolves fonts once and notes which
 * one each item uses; writing then walks pages and items in that same order, so the two must stay
 * in step. The rest counts the pages of a written PDF, makes sure a Qt application exists and
 * turns measured times into table lines and a verdict on the targets.
 */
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

#include "bench/AmbienteQt.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr int Resolucao = 1200;
// From units of 96 to the inch to the writer's dots: 1200 / 96 is 12.5, so a box 10 wide becomes
// 125 dots.
constexpr double Escala = Resolucao / 96.0;

QPageLayout Layout(const TPaginaPreparada& p) {
    // No margins, so that coordinates count from the paper's edge, and an exact match, so that the
    // size isn't swapped for a near standard one.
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
            // The next free index is offered, and an equal font already known keeps its old one:
            // fonts A, B, A give the indices 0, 1, 0 and two ready fonts. Colour is not in the
            // key, as it goes into the pen.
            auto [posicao, nova] =
                indices.try_emplace({f.Nome, f.Altura, f.Negrito, f.Italico, f.Sublinhado}, fontes_.size());
            if (nova) {
                const QFont fonte = FonteQt(f, Escala);
                fontes_.push_back({fonte, QFontMetricsF(fonte).ascent()});
            }
            // One entry for every item, text or not, in page order, which is how Gravar reads them
            // back.
            fonteDoItem_.push_back(posicao->second);
        }
}

void TPisoPdf::Gravar(const std::string& Arquivo) const {
    {
        QPdfWriter pdf(QString::fromStdString(Arquivo));
        pdf.setResolution(Resolucao);
        // Set before the painter starts. The first page's size serves the whole file, and the
        // document must have at least one page.
        pdf.setPageLayout(Layout(documento_.Paginas.front()));
        QPainter p(&pdf);
        size_t indice = 0;
        const TFontePronta* fonteAtual = nullptr;
        QPen canetaAtual;
        for (size_t i = 0; i < documento_.Paginas.size(); ++i) {
            if (i > 0) pdf.newPage();
            for (const TItemPreparado& item : documento_.Paginas[i].Itens) {
                // The index moves on for lines, frames and images too; advancing it for texts
                // alone would give later texts the wrong font.
                const TFontePronta& fonte = fontes_[fonteDoItem_[indice++]];
                const QRectF caixa = Escalar(item.Caixa);
                const QPen caneta(QColor::fromRgb(item.Fonte.Cor), item.Espessura * Escala);
                if (caneta != canetaAtual) p.setPen(canetaAtual = caneta);
                switch (item.Tipo) {
                    case TTipoItem::Texto:
                        // Comparing addresses is enough, since equal fonts share one entry and the
                        // list doesn't change while writing.
                        if (&fonte != fonteAtual) p.setFont((fonteAtual = &fonte)->Fonte);
                        // drawText takes the baseline, so the font's ascent is added to the top of
                        // the box.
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
                        // Bit 0 is the top, 1 the bottom, 2 the left and 3 the right, in the order
                        // of the array above: Lados of 3 draws top and bottom.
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
    // The word boundary keeps out the /Type /Pages nodes of the page tree, which would inflate the
    // count.
    static const std::regex pagina(R"(/Type\s*/Page\b)");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pagina), std::sregex_iterator()));
}

void GarantirAplicacaoGrafica() {
    if (QCoreApplication::instance()) return;
    // Must come before the application is constructed, as Qt reads its environment then.
    PrepararAmbienteQt();
    // Static because QGuiApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char nome[] = "talvi-bench";
    static char* argv[] = {nome, nullptr};
    static std::unique_ptr<QGuiApplication> aplicacao = std::make_unique<QGuiApplication>(argc, argv);
}

TLinhaTabela TImpressao::PorPagina() const {
    // Zero pages divide by 1 instead of 0, while the label still shows the real count. Time and
    // floor are divided alike, so the ratio stays that of the document.
    const int paginas = std::max(1, Paginas);
    return {Nome + " (" + std::to_string(Paginas) + " pág.)", Micros / paginas,
            "as mesmas páginas direto no QPdfWriter", MicrosPiso / paginas};
}

TLinhaTabela TImpressao::PorDocumento() const {
    return {Nome + " (" + std::to_string(Paginas) + " pág.)", Micros, "as mesmas páginas direto no QPdfWriter",
            MicrosPiso};
}

void ImprimirMeta(const TImpressao& Caso, const TMetaImpressao& Meta) {
    const TLinhaTabela pagina = Caso.PorPagina();
    const double razao = Caso.Micros / Caso.MicrosPiso;
    bool atende = pagina.Micros < Meta.MicrosPorPagina;
    std::string metas = "menos de " + std::to_string(static_cast<int>(Meta.MicrosPorPagina / 1000)) + " ms";
    // A ratio target of 0 or less means there is none: only the time per page decides. That limit
    // is strict, while the ratio may equal its target.
    if (Meta.VezesPiso > 0) {
        atende = atende && razao <= Meta.VezesPiso;
        metas += " e até " + std::to_string(static_cast<int>(Meta.VezesPiso)) + "x o piso";
    }
    std::printf("%s: %.1f ms por página, %.2fx o piso (meta%s: %s): %s\n", pagina.Caso.c_str(), pagina.Micros / 1000,
                razao, Meta.VezesPiso > 0 ? "s" : "", metas.c_str(), Veredito(atende).c_str());
}

std::string Veredito(bool Atende) { return Atende ? "atende" : "NÃO atende"; }
