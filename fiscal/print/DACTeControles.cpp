/*
 * Builds the control rows of the DACTE bands as plain values. Forma sets type, name and position,
 * the text, box and line functions add what their kind needs, and a row reaches a band only
 * through Adicionar. Campo combines a frame and two texts into one captioned field.
 */
#include "fiscal/print/DACTeControles.h"

#include <algorithm>

#include "platform/rtl/Decimal.h"

namespace cte::dacte {

namespace {

constexpr double Traco = 4;
constexpr double Intervalo = 3;

// The other properties keep TControle's defaults until the calling function sets them.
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

TControle Texto(const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo, double Largura,
                double Altura, bool Negrito, TAlinhamento Alinhamento) {
    // The label is 2 pixels taller than its font, so a caption 7 high takes 9.
    TControle c = Forma(TTipoControle::Rotulo, Nome, Esquerda, Topo, Largura, Altura + 2);
    c.Texto = Conteudo;
    c.Fonte.Nome = FonteBandas;
    c.Fonte.Altura = Altura;
    c.Fonte.Negrito = Negrito;
    c.Alinhamento = Alinhamento;
    return c;
}

TControle Memo(const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo, double Largura,
               double AlturaCaixa, double Altura, TAlinhamento Alinhamento) {
    TControle c = Texto(Nome, Conteudo, Esquerda, Topo, Largura, Altura, false, Alinhamento);
    c.Tipo = TTipoControle::Memo;
    // Texto made the box one line high; only the box grows here, the font keeps Altura.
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
    // Dashes start every 7 pixels and the last is clipped to the width: a width of 10 gives 0 to 4
    // and 7 to 10.
    for (double x = 0; x < Largura; x += Traco + Intervalo)
        Banda.Adicionar(LinhaHorizontal("", x, Topo, std::min(Traco, Largura - x)));
}

void Campo(TBanda& b, const std::string& Nome, const std::string& Legenda, double x, double y, double w, double h,
           TAlinhamento Alinhamento) {
    // Nome needs at least its three-letter prefix, since substr throws on a shorter name:
    // "rllCFOP" gives "cxCFOP" and "rllTituloCFOP".
    b.Adicionar(Caixa("cx" + Nome.substr(3), x, y, w, h));
    b.Adicionar(Texto("rllTitulo" + Nome.substr(3), Legenda, x + 2, y + 2, w - 4, dacte::Legenda, false, Alinhamento));
    // The caption box ends at y + 11, so the value starts just below it; it stays empty until
    // looked up by Nome.
    b.Adicionar(Texto(Nome, "", x + 2, y + 12, w - 4, Valor, true, Alinhamento));
}

std::string TextoMoeda(double Valor) { return FormatarDecimalBR("#,###,###,##0.00", Valor); }

std::string TextoQuantidade(double Valor) { return FormatarDecimalBR(",0.0000", Valor); }

}  // namespace cte::dacte
