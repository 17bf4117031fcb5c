/*
 * Finds the items of a prepared document that leave their page's printable area and the texts that
 * lie over each other, and describes them as lines of text. Each page is handled alone: one pass
 * tests the boxes against the area and gathers the texts, which are then compared in pairs. The
 * same tolerance serves both tests.
 */
#include "print/LimitesImpressao.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Drawing tolerance in design pixels: lines and frames sit on their box's edge, and a memo's lines touch.
constexpr double Tolerancia = 0.5;
// Limits only the lines returned; the search goes on, so the total stays exact.
constexpr int MaximoFaltas = 12;

std::string Caixa(const QRectF& r) {
    char texto[96];
    std::snprintf(texto, sizeof texto, "(%.1f, %.1f, %.1f x %.1f)", r.left(), r.top(), r.width(), r.height());
    return texto;
}

std::string Descrever(const TItemPreparado& item) {
    // Indexed by the value of TTipoItem: the names must follow the order of its enumerators, and a
    // new one needs its name here.
    static const char* const Tipos[] = {"texto", "linha", "moldura", "retângulo", "imagem"};
    const std::string nome =
        item.Tipo == TTipoItem::Texto ? "\"" + item.Texto.substr(0, 60) + "\"" : Tipos[static_cast<int>(item.Tipo)];
    return nome + " " + Caixa(item.Caixa);
}

bool Sobrepostos(const QRectF& a, const QRectF& b) {
    const QRectF comum = a.intersected(b);
    // Both sides must exceed the tolerance: a shared strip of 80 x 0.3 is accepted, one of 80 x 2
    // is an overlap. Boxes that do not meet give an empty rectangle and so false.
    return comum.width() > Tolerancia && comum.height() > Tolerancia;
}

}  // namespace

std::string FaltasDeLimites(const TDocumentoPreparado& Documento) {
    std::vector<std::string> faltas;
    for (size_t p = 0; p < Documento.Paginas.size(); ++p) {
        const TPaginaPreparada& pagina = Documento.Paginas[p];
        const std::string onde = "página " + std::to_string(p + 1) + ": ";
        // An area starting at 20 accepts an item at 19.6 and reports one at 19.4.
        const QRectF area = pagina.AreaImpressao.adjusted(-Tolerancia, -Tolerancia, Tolerancia, Tolerancia);
        std::vector<const TItemPreparado*> textos;
        for (const TItemPreparado& item : pagina.Itens) {
            const QRectF& c = item.Caixa;
            if (c.left() < area.left() || c.top() < area.top() || c.right() > area.right() ||
                c.bottom() > area.bottom())
                faltas.push_back(onde + Descrever(item) + " fora da área " + Caixa(pagina.AreaImpressao));
            if (item.Tipo == TTipoItem::Texto) textos.push_back(&item);
        }
        // Starting j after i compares each pair once and no text with itself: four texts make six
        // comparisons.
        for (size_t i = 0; i < textos.size(); ++i)
            for (size_t j = i + 1; j < textos.size(); ++j)
                if (Sobrepostos(textos[i]->Caixa, textos[j]->Caixa))
                    faltas.push_back(onde + Descrever(*textos[i]) + " sobre " + Descrever(*textos[j]));
    }
    std::string texto;
    for (size_t i = 0; i < faltas.size() && i < MaximoFaltas; ++i) texto += faltas[i] + "\n";
    // Fifteen faults give twelve lines and then the total; exactly twelve give no closing line.
    if (faltas.size() > MaximoFaltas) texto += "... " + std::to_string(faltas.size()) + " faltas ao todo\n";
    return texto;
}
