#pragma once

// Control rows of the DACTE layouts, in design pixels: texts in the band font (Times New Roman, drawn as
// Liberation Serif) at a pixel height, boxes and lines. Internal to fiscal/print.

#include <span>
#include <string>
#include <vector>

#include "platform/report/Banda.h"

namespace cte::dacte {

inline constexpr const char* FonteBandas = "Times New Roman";
// Caption, value and title heights in pixels.
inline constexpr double Legenda = 7;
inline constexpr double Valor = 9;
inline constexpr double Titulo = 11;
inline constexpr double LarguraBanda = 742;
// Texts whose columns are made of blanks (the documents list, the annulled and substituted keys) are drawn in a
// fixed-pitch font, small enough that a kind, an issuer and a key in groups (87 characters) fit half a band.
inline constexpr const char* FonteColunas = "Courier New";
inline constexpr double AlturaColunas = 6.8;

// One line of text; Nome empty for fixed texts no step changes.
TControle Texto(const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo, double Largura,
                double Altura = Legenda, bool Negrito = false, TAlinhamento Alinhamento = TAlinhamento::Esquerda);
// Word-wrapped lines in a box.
TControle Memo(const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo, double Largura,
               double AlturaCaixa, double Altura = Valor, TAlinhamento Alinhamento = TAlinhamento::Esquerda);
TControle Caixa(const std::string& Nome, double Esquerda, double Topo, double Largura, double Altura,
                unsigned Lados = ladoTodos);
TControle LinhaHorizontal(const std::string& Nome, double Esquerda, double Topo, double Largura);
TControle LinhaVertical(const std::string& Nome, double Esquerda, double Topo, double Altura);
// A dashed cutting line across the band at Topo.
void LinhaDeCorte(TBanda& Banda, double Topo, double Largura);
// A framed box with a caption over a bold value: the frame "cx" + the name without its first three letters, the
// caption "rllTitulo" + the same, the value Nome.
void Campo(TBanda& Banda, const std::string& Nome, const std::string& Legenda, double Esquerda, double Topo,
           double Largura, double Altura, TAlinhamento Alinhamento = TAlinhamento::Centro, double AlturaValor = Valor);

// The title row of a band: a bold caption of that height centred over a frame line 4 pixels below it (at 11 for
// a caption's height). Returns the caption.
TControle& TituloBanda(TBanda& Banda, const std::string& Titulo, double Esquerda = 0, double Largura = LarguraBanda,
                       double Altura = Legenda);
// Adds a line to a memo's text.
void AcrescentarLinha(TControle& Memo, const std::string& Linha);
// The height of a memo's lines at its width; 0 for an empty text.
double AlturaDoTexto(const TControle& Memo);
// A one-line text that is wider than its box: its font shrinks point by point down to MenorTamanho points, then
// what still does not fit is cut off.
void CaberNaLargura(TControle& Texto, int MenorTamanho);

// A column of a list band: a caption over one line per item.
struct TColunaLista {
    const char* Nome;  // the memo of the lines
    const char* Legenda;
    double Esquerda, Largura;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;  // of the caption and the lines
};
// The captions at Topo, word-wrapped in a row AlturaLegendas high, a frame line under them and one memo per column
// below it, with a separator named "sep" + the memo's name left of every column not at the band's left edge.
void MontarLista(TBanda& Banda, std::span<const TColunaLista> Colunas, double Topo, double AlturaLegendas = 10);
// One line per item in every column (Itens[i][j] for column j), each cut to its column's width, so that the lines
// of one item stay side by side. Returns the height of the lines, one empty line at least.
double PreencherLista(TBanda& Banda, std::span<const TColunaLista> Colunas,
                      const std::vector<std::vector<std::string>>& Itens);
// The band's height, its frame "cxBanda" 2 pixels shorter and the columns' separators down to the frame's bottom.
void AjustarAlturaLista(TBanda& Banda, std::span<const TColunaLista> Colunas, double Altura);

// The digits of the text when they can be drawn as a Code 128 C barcode (an even count); nothing otherwise.
std::string DigitosCodigoBarras(const std::string& Texto);

// Money with two decimals and quantities with four, "," decimal and "." thousands separators.
std::string TextoMoeda(double Valor);
std::string TextoQuantidade(double Valor);

}  // namespace cte::dacte
