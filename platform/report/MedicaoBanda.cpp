/*
 * Turns a band's controls into positioned drawing items, splits a measured band at a given height
 * and fills in page numbers once the total is known. Measuring goes control by control through one
 * object that appends to the result and can raise its height. Label cuts and memo line breaks are
 * decided at design size and only then scaled, so the factor does not change them. A page number
 * stays a pattern, with its box kept beside it, until its final text can be measured.
 */
#include "platform/report/MedicaoBanda.h"

#include <algorithm>
#include <cmath>

#include "platform/report/CodigoBarras.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr double MenorFonteRotulo = 5;  // points
constexpr const char* MarcaDeCorte = "…";

// A box from 10, 100 wide, with a text 40 wide gives 40 when centred, 70 at the right and 10
// otherwise. A text wider than the box starts left of it in the first two cases.
double PosicaoAlinhada(double esquerda, double largura, double larguraTexto, TAlinhamento alinhamento) {
    switch (alinhamento) {
        case TAlinhamento::Centro:
            return esquerda + (largura - larguraTexto) / 2;
        case TAlinhamento::Direita:
            return esquerda + largura - larguraTexto;
        default:
            return esquerda;
    }
}

class TMedidor {
public:
    TMedidor(double fator, TBandaMedida& saida) : f(fator), m(saida) {}

    void Medir(const TControle& c) {
        QRectF caixa(c.Esquerda * f, c.Topo * f, c.Largura * f, c.Altura * f);
        TFonte fonte = c.Fonte;
        fonte.Altura *= f;
        switch (c.Tipo) {
            case TTipoControle::Rotulo:
                Rotulo(c, fonte, caixa);
                break;
            case TTipoControle::Memo:
                Memo(c, fonte, caixa);
                break;
            case TTipoControle::Imagem:
                Imagem(c, caixa);
                break;
            case TTipoControle::Linha:
                // Only a line of zero width, a vertical one, may be cut when the band splits; any
                // other stays whole.
                Forma(TTipoItem::Linha, caixa, c, caixa.width() == 0);
                break;
            case TTipoControle::Moldura:
                Forma(TTipoItem::Moldura, caixa, c, true);
                break;
            case TTipoControle::Retangulo:
                Forma(TTipoItem::Retangulo, caixa, c, true);
                break;
            case TTipoControle::CodigoBarras:
                Barras(c.Texto, caixa);
                break;
            case TTipoControle::QRCode:
                QRCode(c.Texto, caixa);
                break;
            case TTipoControle::NumeroPagina:
                NumeroPagina(c, fonte, caixa);
                break;
        }
    }

private:
    // The reference holds only until the next item is added, as the vector may then move its
    // items.
    TItemMedido& Novo(TTipoItem tipo, const QRectF& caixa) {
        TItemMedido& item = m.Itens.emplace_back();
        item.Item.Tipo = tipo;
        item.Item.Caixa = caixa;
        return item;
    }

    // Empty text adds no item, though a memo still counts the line in its height. A negative topo
    // stands for the top of the box.
    void Linha(const std::string& texto, const TFonte& fonte, const QRectF& caixa, TAlinhamento alinhamento,
               double topo = -1) {
        if (texto.empty()) return;
        double largura = LarguraTexto(fonte, texto);
        double x = PosicaoAlinhada(caixa.left(), caixa.width(), largura, alinhamento);
        TItemMedido& item =
            Novo(TTipoItem::Texto, QRectF(x, topo < 0 ? caixa.top() : topo, largura, AlturaLinha(fonte)));
        item.Item.Texto = texto;
        item.Item.Fonte = fonte;
    }

    // A label wider than its box (one with a width) shrinks point by point down to MenorFonteRotulo, then is cut
    // with a mark, so that it never runs over its neighbours.
    void Rotulo(const TControle& c, TFonte fonte, const QRectF& caixa) {
        std::string texto = StringReplace(StringReplace(c.Texto, "\r\n", " "), "\n", " ");
        if (c.Largura > 0) {
            // desenho is the unscaled font, compared with the unscaled width; only its resulting
            // height is carried, scaled, to the font that is drawn.
            TFonte desenho = c.Fonte;
            while (LarguraTexto(desenho, texto) > c.Largura + Folga && desenho.Tamanho() > MenorFonteRotulo) {
                desenho.SetTamanho(std::max(MenorFonteRotulo, desenho.Tamanho() - 1));
                fonte.Altura = desenho.Altura * f;
            }
            // The text is cut to the width less that of the mark, so that both fit together;
            // trailing blanks go before the mark is added.
            if (LarguraTexto(desenho, texto) > c.Largura + Folga)
                texto = TrimRight(CortarTexto(desenho, texto, c.Largura - LarguraTexto(desenho, MarcaDeCorte))) +
                        MarcaDeCorte;
        }
        Linha(texto, fonte, caixa, c.Alinhamento);
    }

    // Lines are broken and spaced as designed, then scaled: the font drawn at another size is a pixel size off,
    // which would otherwise add up over a long memo and break lines apart from what the layout measured.
    void Memo(const TControle& c, const TFonte& fonte, const QRectF& caixa) {
        std::vector<std::string> linhas = QuebrarLinhas(c.Fonte, c.Texto, c.Largura);
        const double altura = (c.Entrelinha > 0 ? c.Entrelinha : AlturaLinha(c.Fonte)) * f;
        for (size_t i = 0; i < linhas.size(); ++i)
            Linha(linhas[i], fonte, caixa, c.Alinhamento, caixa.top() + static_cast<double>(i) * altura);
        // The band can only grow here: at factor 1, three lines of 15 in a memo at 10 need 55, so
        // a band of 40 becomes 55 and one of 60 stays.
        if (c.Crescer) m.Altura = std::max(m.Altura, caixa.top() + static_cast<double>(linhas.size()) * altura);
    }

    void Imagem(const TControle& c, const QRectF& caixa) {
        if (c.Imagem.isNull()) return;
        QSizeF tamanho(c.Imagem.width() * f, c.Imagem.height() * f);
        // Fitting wins over stretching: a 200 by 100 image in a 100 by 100 box becomes 100 by 50
        // and, centred below, starts 25 down. With neither, the image keeps its own scaled size.
        if (c.Dimensionar)
            tamanho.scale(caixa.size(), Qt::KeepAspectRatio);
        else if (c.Esticar)
            tamanho = caixa.size();
        QPointF origem = caixa.topLeft();
        if (c.Centralizar || c.Dimensionar)
            origem += QPointF((caixa.width() - tamanho.width()) / 2, (caixa.height() - tamanho.height()) / 2);
        Novo(TTipoItem::Imagem, QRectF(origem, tamanho)).Item.Imagem = c.Imagem;
    }

    void Forma(TTipoItem tipo, const QRectF& caixa, const TControle& c, bool divisivel) {
        TItemMedido& item = Novo(tipo, caixa);
        item.Item.Espessura = c.Espessura * f;
        item.Item.Lados = c.Lados;
        item.Divisivel = divisivel;
    }

    void Barras(const std::string& digitos, const QRectF& caixa) {
        if (digitos.empty()) return;
        std::vector<int> barras = BarrasCode128(digitos);
        int modulos = 0;
        for (int b : barras) modulos += b;
        // Scanners need a blank margin of ten modules on each side, which the box's neighbours (frame lines,
        // texts) do not leave: the bars are narrowed and centred so that the box itself holds that margin.
        const double modulo = caixa.width() / (modulos + 2 * ZonaSilenciosaCode128);
        // With margins of ten, 80 modules in a box 200 wide are 2 wide each, and the first bar
        // starts 20 in.
        double x = caixa.left() + ZonaSilenciosaCode128 * modulo;
        for (size_t i = 0; i < barras.size(); ++i) {
            // Widths alternate between bar and space, starting with a bar, so even positions are
            // drawn and odd ones only advance x.
            if (i % 2 == 0) Novo(TTipoItem::Retangulo, QRectF(x, caixa.top(), barras[i] * modulo, caixa.height()));
            x += barras[i] * modulo;
        }
    }

    void QRCode(const std::string& texto, const QRectF& caixa) {
        if (texto.empty()) return;
        std::vector<std::vector<bool>> modulos = ModulosQRCode(texto);
        const double n = static_cast<double>(modulos.size());
        // The shorter side sets the module size, so modules stay square: 30 of them in a box 100
        // by 60 are 2 wide, with 20 left blank at each side.
        const double lado = std::min(caixa.width(), caixa.height()) / n;
        const double x0 = caixa.left() + (caixa.width() - lado * n) / 2;
        const double y0 = caixa.top() + (caixa.height() - lado * n) / 2;
        // One box per run of dark modules in a row: fewer items and no seams inside a run.
        for (size_t y = 0; y < modulos.size(); ++y) {
            for (size_t x = 0; x < modulos[y].size();) {
                if (!modulos[y][x]) {
                    ++x;
                    continue;
                }
                size_t fim = x;
                while (fim < modulos[y].size() && modulos[y][fim]) ++fim;
                Novo(TTipoItem::Retangulo, QRectF(x0 + x * lado, y0 + y * lado, (fim - x) * lado, lado));
                x = fim;
            }
        }
    }

    void NumeroPagina(const TControle& c, const TFonte& fonte, const QRectF& caixa) {
        // The width stays zero until PreencherNumeroPagina has the final text to measure.
        TItemMedido& item = Novo(TTipoItem::Texto, QRectF(caixa.left(), caixa.top(), 0, AlturaLinha(fonte)));
        item.Item.Texto = c.Texto.empty() ? "{pagina}/{total}" : c.Texto;
        item.Item.Fonte = fonte;
        item.NumeroPagina = true;
        item.CaixaEsquerda = caixa.left();
        item.CaixaLargura = caixa.width();
        item.Alinhamento = c.Alinhamento;
        item.Digitos = c.DigitosPagina;
    }

    double f;
    TBandaMedida& m;
};

bool Atravessa(const TItemMedido& item, double corte) {
    return item.Item.Caixa.top() < corte - Folga && item.Item.Caixa.bottom() > corte + Folga;
}

}  // namespace

TBandaMedida MedirBanda(const TBanda& Banda, double Fator) {
    TBandaMedida m;
    m.Altura = Banda.Altura * Fator;
    TMedidor medidor(Fator, m);
    for (const TControle& c : Banda.Controles())
        if (c.Visivel) medidor.Medir(c);
    return m;
}

TBandaMedida DividirBanda(TBandaMedida& Banda, double Disponivel) {
    double corte = Disponivel;
    // Lowering the cut to spare one item can make it cross another, so the items are checked until
    // nothing changes. From 100, an item at 90 to 110 lowers the cut to 90, which crosses one at
    // 80 to 95, and the cut ends at 80. It only ever decreases, so the loop ends.
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (const auto& item : Banda.Itens) {
            if (item.Divisivel || !Atravessa(item, corte) || item.Item.Caixa.top() <= Folga) continue;
            corte = item.Item.Caixa.top();
            mudou = true;
        }
    }
    if (corte <= Folga) corte = Disponivel;

    TBandaMedida primeira, resto;
    primeira.Altura = corte;
    resto.Altura = Banda.Altura - corte;
    for (auto& item : Banda.Itens) {
        QRectF caixa = item.Item.Caixa;
        if (caixa.top() >= corte - Folga) {
            item.Item.Caixa.translate(0, -corte);
            resto.Itens.push_back(std::move(item));
        } else if (item.Divisivel && caixa.bottom() > corte + Folga) {
            // Copied because both parts need it: a frame from 20 to 120 cut at 100 leaves 20 to
            // 100 here and 0 to 20 in the rest.
            TItemMedido parte = item;
            parte.Item.Caixa.setBottom(corte);
            primeira.Itens.push_back(std::move(parte));
            item.Item.Caixa = QRectF(caixa.left(), 0, caixa.width(), caixa.bottom() - corte);
            resto.Itens.push_back(std::move(item));
        } else {
            // What remains ends by the cut or is an indivisible item at the band's top, kept whole
            // even where it reaches past.
            primeira.Itens.push_back(std::move(item));
        }
    }
    Banda = std::move(resto);
    return primeira;
}

void PreencherNumeroPagina(TItemMedido& Item, int Pagina, int Total) {
    const size_t digitos = static_cast<size_t>(std::max(1, Item.Digitos));
    std::string texto = StringReplace(Item.Item.Texto, "{pagina}", PadLeft(std::to_string(Pagina), digitos));
    texto = StringReplace(texto, "{total}", PadLeft(std::to_string(Total), digitos));
    double largura = LarguraTexto(Item.Item.Fonte, texto);
    Item.Item.Texto = texto;
    // The left edge goes first: setLeft keeps the right edge and so changes the width, which the
    // next call then sets.
    Item.Item.Caixa.setLeft(PosicaoAlinhada(Item.CaixaEsquerda, Item.CaixaLargura, largura, Item.Alinhamento));
    Item.Item.Caixa.setWidth(largura);
    Item.NumeroPagina = false;
}
