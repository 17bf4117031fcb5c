/*
 * Builds the controls of printed fiscal documents and makes their text fit the space given. Forma
 * fills the common geometry, Texto and Memo add font and content, and Campo, TituloBanda and
 * MontarLista put finished groups into a band. A list takes three steps in order: MontarLista
 * creates the columns, PreencherLista fills them and returns the height they need, and
 * AjustarAlturaLista stretches band, frame and separators to the final height. The last two find
 * the controls by name, so the same columns must be passed each time.
 */
#include "fiscal/print/ControlesImpressos.h"

#include <algorithm>

#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace impresso {

namespace {

// A dash of 4 and a gap of 3 make LinhaDeCorte start a dash every 7 units.
constexpr double Traco = 4;
constexpr double Intervalo = 3;
constexpr double ValorLista = 8;  // list bands: the items' text height
// Tolerance for rounding in height comparisons: text that exactly fills its box must not count as
// too tall.
constexpr double Folga = 1e-6;
constexpr const char* MarcaDeCorte = "…";

// The longest beginning of the text that fits the width with the cut mark after it, and the mark.
std::string ComMarcaDeCorte(const TFonte& Fonte, const std::string& Texto, double Largura) {
    // The mark's width is taken off before cutting, so text and mark together stay within Largura.
    // Trimming keeps a space from standing before the mark.
    return TrimRight(CortarTexto(Fonte, Texto, Largura - LarguraTexto(Fonte, MarcaDeCorte))) + MarcaDeCorte;
}

TControle Forma(TTipoControle Tipo, const std::string& Nome, double Esquerda, double Topo, double Largura,
                double Altura) {
    TControle c;
    c.Tipo = Tipo;
    c.Nome = Nome;
    c.Esquerda = Esquerda;
    c.Topo = Topo;
    c.Largura = Largura;
    c.Altura = Altura;
    return c;
}

}  // namespace

TControle Texto(const char* Fonte, const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo,
                double Largura, double Altura, bool Negrito, TAlinhamento Alinhamento) {
    // The control is 2 units taller than its text: a text height of 8 gives a control of 10.
    TControle c = Forma(TTipoControle::Rotulo, Nome, Esquerda, Topo, Largura, Altura + 2);
    c.Texto = Conteudo;
    c.Fonte.Nome = Fonte;
    c.Fonte.Altura = Altura;
    c.Fonte.Negrito = Negrito;
    c.Alinhamento = Alinhamento;
    return c;
}

TControle Memo(const char* Fonte, const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo,
               double Largura, double AlturaCaixa, double Altura, TAlinhamento Alinhamento) {
    TControle c = Texto(Fonte, Nome, Conteudo, Esquerda, Topo, Largura, Altura, false, Alinhamento);
    c.Tipo = TTipoControle::Memo;
    // Replaces the one-line height set by Texto; the font keeps Altura, the box gets AlturaCaixa.
    c.Altura = AlturaCaixa;
    return c;
}

TControle Caixa(const std::string& Nome, double Esquerda, double Topo, double Largura, double Altura, unsigned Lados) {
    TControle c = Forma(TTipoControle::Moldura, Nome, Esquerda, Topo, Largura, Altura);
    c.Lados = Lados;
    return c;
}

TControle LinhaHorizontal(const std::string& Nome, double Esquerda, double Topo, double Largura) {
    return Forma(TTipoControle::Linha, Nome, Esquerda, Topo, Largura, 0);
}

TControle LinhaVertical(const std::string& Nome, double Esquerda, double Topo, double Altura) {
    return Forma(TTipoControle::Linha, Nome, Esquerda, Topo, 0, Altura);
}

void LinhaDeCorte(TBanda& Banda, double Topo, double Largura) {
    // The last dash is shortened to end at Largura: for a width of 16 dashes start at 0, 7 and 14,
    // and the third is 2 long instead of 4.
    for (double x = 0; x < Largura; x += Traco + Intervalo)
        Banda.Adicionar(LinhaHorizontal("", x, Topo, std::min(Traco, Largura - x)));
}

void Campo(const char* Fonte, TBanda& b, const std::string& Nome, const std::string& Legenda, double x, double y,
           double w, double h, TAlinhamento Alinhamento, double AlturaDoValor, double AlturaDaLegenda) {
    // The first three characters of Nome are taken as a prefix and replaced: "rllSerie" gives
    // "cxSerie" and "rllTituloSerie". A name shorter than three characters makes substr throw.
    b.Adicionar(Caixa("cx" + Nome.substr(3), x, y, w, h));
    b.Adicionar(
        Texto(Fonte, "rllTitulo" + Nome.substr(3), Legenda, x + 2, y + 2, w - 4, AlturaDaLegenda, false, Alinhamento));
    b.Adicionar(Texto(Fonte, Nome, "", x + 2, y + AlturaDaLegenda + 5, w - 4, AlturaDoValor, true, Alinhamento));
}

TControle& TituloBanda(const char* Fonte, TBanda& b, const std::string& Titulo, double x, double w, double Altura) {
    TControle& titulo = b.Adicionar(Texto(Fonte, "", Titulo, x + 4, 1, w - 8, Altura, true, TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", x, Altura + 4, w));
    return titulo;
}

// The line break is put before the new line and only when there is text already, so no break is
// left at either end; an empty line added to an empty memo leaves no trace.
void AcrescentarLinha(TControle& Memo, const std::string& Linha) {
    Memo.Texto += (Memo.Texto.empty() ? "" : "\n") + Linha;
}

double AlturaDoTexto(const TControle& Memo) {
    if (Memo.Texto.empty()) return 0;
    // A line spacing set on the control wins over the font's own. Three wrapped lines at a spacing
    // of 10 give a height of 30.
    const double entrelinha = Memo.Entrelinha > 0 ? Memo.Entrelinha : AlturaLinha(Memo.Fonte);
    return static_cast<double>(QuebrarLinhas(Memo.Fonte, Memo.Texto, Memo.Largura).size()) * entrelinha;
}

void CaberNaLargura(TControle& t, int MenorTamanho) {
    // Shrinking comes first, so characters are lost only when the text is still too wide
    // afterwards.
    TDFeReportFortes::DiminuirFonteSeNecessario(t, MenorTamanho);
    if (LarguraTexto(t.Fonte, t.Texto) > t.Largura) t.Texto = ComMarcaDeCorte(t.Fonte, t.Texto, t.Largura);
}

// Cuts each line on its own without wrapping, so the number of lines stays the same, empty ones
// included. For "a\nb" the passes start at 0 and 2; inicio is 0 only in the first, which therefore
// adds no break.
void CortarLinhas(TControle& m) {
    std::string texto;
    for (size_t inicio = 0, fim = 0; fim != std::string::npos; inicio = fim + 1) {
        fim = m.Texto.find('\n', inicio);
        const std::string linha = m.Texto.substr(inicio, fim == std::string::npos ? fim : fim - inicio);
        texto += (inicio ? "\n" : "") +
                 (LarguraTexto(m.Fonte, linha) > m.Largura ? ComMarcaDeCorte(m.Fonte, linha, m.Largura) : linha);
    }
    m.Texto = texto;
}

// Shrinks the font step by step, then cuts whole lines, and returns the lines left over for the
// caller to place elsewhere. An empty result means everything fits: the text is then untouched,
// though the font may be smaller.
std::vector<std::string> CaberNaCaixa(TControle& m, int MenorTamanho) {
    const double minimo = std::max(1, MenorTamanho);
    auto entrelinha = [&] { return m.Entrelinha > 0 ? m.Entrelinha : AlturaLinha(m.Fonte); };
    std::vector<std::string> linhas = QuebrarLinhas(m.Fonte, m.Texto, m.Largura);
    while (static_cast<double>(linhas.size()) * entrelinha() > m.Altura + Folga && m.Fonte.Tamanho() > minimo) {
        // Steps of one size, the last one clipped to the minimum: from 7.5 with a minimum of 6 it
        // goes to 6.5 and then 6. The text is wrapped again after each step because a smaller font
        // fits more on a line.
        m.Fonte.SetTamanho(std::max(minimo, m.Fonte.Tamanho() - 1));
        linhas = QuebrarLinhas(m.Fonte, m.Texto, m.Largura);
    }
    const size_t cabem = std::max<size_t>(1, static_cast<size_t>((m.Altura + Folga) / entrelinha()));
    if (linhas.size() <= cabem) return {};
    std::vector<std::string> resto(linhas.begin() + static_cast<std::ptrdiff_t>(cabem), linhas.end());
    linhas.resize(cabem);
    // The mark takes room of its own: a last line it does not fit beside goes with the rest, whole.
    while (linhas.size() > 1 && LarguraTexto(m.Fonte, linhas.back() + MarcaDeCorte) > m.Largura) {
        // Inserted at the front, so the rest stays in reading order.
        resto.insert(resto.begin(), linhas.back());
        linhas.pop_back();
    }
    linhas.back() = ComMarcaDeCorte(m.Fonte, linhas.back() + " ", m.Largura);
    // Rebuilt from the wrapped lines, which turns the wrapping points into real line breaks.
    m.Texto.clear();
    for (const std::string& linha : linhas) AcrescentarLinha(m, linha);
    return resto;
}

double ColocarMarcaSobTexto(const TControle& Memo, TControle& Marca, double Altura, int MenorTamanho,
                            double AlturaBloco, double Espaco) {
    Marca.Fonte.Altura = Altura;
    TDFeReportFortes::DiminuirFonteSeNecessario(Marca, MenorTamanho);
    const double alturaMarca = AlturaLinha(Marca.Fonte);
    const double fimTexto = Memo.Topo + Memo.Altura;
    // Centres the mark in the space between the text and the end of the block, but never closer to
    // the text than Espaco. With text ending at 40, a block of 100 and a mark 20 high, the gap is
    // (100 - 40 - 20) / 2 = 20, the mark starts at 60 and 80 is returned. In a tight block the
    // returned end can lie beyond AlturaBloco.
    Marca.Topo = fimTexto + std::max(Espaco, (AlturaBloco - fimTexto - alturaMarca) / 2);
    return Marca.Topo + alturaMarca;
}

// Colunas must hold at least one column, since the closing line starts at the first one. Value
// memos and separators are created with height 0 and get their real height from the two functions
// below.
void MontarLista(const char* Fonte, TBanda& b, std::span<const TColunaLista> Colunas, double Topo,
                 double AlturaLegendas) {
    double fim = 0;
    for (const TColunaLista& c : Colunas) {
        b.Adicionar(Memo(Fonte, "", c.Legenda, c.Esquerda + 2, Topo + 1, c.Largura - 4, AlturaLegendas - 1,
                         AlturaLegenda, c.Alinhamento));
        b.Adicionar(Memo(Fonte, c.Nome, "", c.Esquerda + 2, Topo + AlturaLegendas + 2, c.Largura - 4, 0, ValorLista,
                         c.Alinhamento));
        // A column at the left edge has no separator; AjustarAlturaLista skips the same columns,
        // as it would otherwise look for a control that was not created.
        if (c.Esquerda > 0) b.Adicionar(LinhaVertical(std::string("sep") + c.Nome, c.Esquerda, Topo, 0));
        fim = std::max(fim, c.Esquerda + c.Largura);
    }
    b.Adicionar(LinhaHorizontal("", Colunas.front().Esquerda, Topo + AlturaLegendas, fim - Colunas.front().Esquerda));
}

double PreencherLista(TBanda& b, std::span<const TColunaLista> Colunas,
                      const std::vector<std::vector<std::string>>& Itens) {
    double altura = 0;
    for (size_t j = 0; j < Colunas.size(); ++j) {
        TControle& memo = b.Controle(Colunas[j].Nome);
        memo.Texto.clear();
        for (size_t i = 0; i < Itens.size(); ++i) {
            // A row with fewer cells than columns gives blank text here, so the rows below it stay
            // aligned.
            const std::string& texto = j < Itens[i].size() ? Itens[i][j] : std::string();
            // Each item is cut to a single line: if one wrapped, later rows of this column would
            // slip against the others.
            memo.Texto += (i ? "\n" : "") + CortarTexto(memo.Fonte, texto, memo.Largura);
        }
        // An empty last line still counts: the rows of every column end together.
        memo.Altura = static_cast<double>(std::max<size_t>(1, Itens.size())) * AlturaLinha(memo.Fonte);
        altura = std::max(altura, memo.Altura);
    }
    return altura;
}

void AjustarAlturaLista(TBanda& b, std::span<const TColunaLista> Colunas, double Altura) {
    b.Altura = Altura;
    // MontarLista does not create cxBanda, so the band must already have it. For a height of 50
    // the frame gets 48, and a separator starting at 10 gets 38, which also ends at 48.
    b.Controle("cxBanda").Altura = Altura - 2;
    for (const TColunaLista& c : Colunas) {
        if (c.Esquerda <= 0) continue;
        TControle& separador = b.Controle(std::string("sep") + c.Nome);
        separador.Altura = Altura - 2 - separador.Topo;
    }
}

std::string TextoCodigoBarras(const std::string& Texto) {
    std::string caracteres = CaracteresDaChave(Texto);
    // A key holding an alphanumeric CNPJ's letters is drawn whole (its digits alone would be another key).
    if (caracteres != SomenteDigitos(Texto)) return caracteres;
    // For digits alone an odd count gives an empty text: 44 digits are returned, 43 are not.
    return caracteres.size() % 2 == 0 ? caracteres : "";
}

std::string TextoMoeda(double Valor) { return FormatarDecimalBR("#,###,###,##0.00", Valor); }

std::string TextoQuantidade(double Valor) { return FormatarDecimalBR(",0.0000", Valor); }

std::string QuebrasDeLinha(const std::string& Texto) {
    // The break mark is replaced first because it contains semicolons itself; replacing ";" first
    // would split it and it would no longer be found.
    return StringReplace(StringReplace(Texto, "&lt;BR&gt;", "\n", true, true), ";", "\n");
}

}  // namespace impresso
