#pragma once

// Control rows of the printed fiscal documents (DACTE, DAMDFE and their event documents), in design pixels:
// texts in a font family the layout names at a pixel height, boxes and lines, lists of columns, and the texts
// such layouts share (barcode digits, quantities, line breaks of notes). Internal to fiscal/print.

#include <span>
#include <string>
#include <vector>

#include "platform/report/Banda.h"

namespace impresso {

// The heights a layout's captions and values take unless it names others, in pixels.
inline constexpr double AlturaLegenda = 7;
inline constexpr double AlturaValor = 9;
// The page margins of the printed documents, in millimetres.
inline constexpr double MargemPadraoMM = 7;
// The width of a band on an A4 page.
inline constexpr double LarguraBanda = 742;

// One line of text in the font family Fonte; Nome empty for fixed texts no step changes.
TControle Texto(const char* Fonte, const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo,
                double Largura, double Altura = AlturaLegenda, bool Negrito = false,
                TAlinhamento Alinhamento = TAlinhamento::Esquerda);
// Word-wrapped lines in a box.
TControle Memo(const char* Fonte, const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo,
               double Largura, double AlturaCaixa, double Altura = AlturaValor,
               TAlinhamento Alinhamento = TAlinhamento::Esquerda);
TControle Caixa(const std::string& Nome, double Esquerda, double Topo, double Largura, double Altura,
                unsigned Lados = ladoTodos);
TControle LinhaHorizontal(const std::string& Nome, double Esquerda, double Topo, double Largura);
TControle LinhaVertical(const std::string& Nome, double Esquerda, double Topo, double Altura);
// A dashed cutting line across the band at Topo.
void LinhaDeCorte(TBanda& Banda, double Topo, double Largura);
// A framed box with a caption over a bold value: the frame "cx" + the name without its first three letters, the
// caption "rllTitulo" + the same, the value Nome, 5 pixels below the caption's height.
void Campo(const char* Fonte, TBanda& Banda, const std::string& Nome, const std::string& Legenda, double Esquerda,
           double Topo, double Largura, double Altura, TAlinhamento Alinhamento = TAlinhamento::Centro,
           double AlturaDoValor = AlturaValor, double AlturaDaLegenda = AlturaLegenda);

// The title row of a band: a bold caption of that height centred over a frame line 4 pixels below it (at 11 for
// a caption's height). Returns the caption.
TControle& TituloBanda(const char* Fonte, TBanda& Banda, const std::string& Titulo, double Esquerda = 0,
                       double Largura = LarguraBanda, double Altura = AlturaLegenda);
// Adds a line to a memo's text.
void AcrescentarLinha(TControle& Memo, const std::string& Linha);
// The height of a memo's lines at its width; 0 for an empty text.
double AlturaDoTexto(const TControle& Memo);
// A one-line text that is wider than its box: its font shrinks point by point down to MenorTamanho points, then
// what still does not fit is cut off, ending in "…" so that the cut shows.
void CaberNaLargura(TControle& Texto, int MenorTamanho);
// Every line of a memo that is wider than its box is cut, ending in "…", so that the lines of lists set side by
// side stay level.
void CortarLinhas(TControle& Memo);
// A memo whose lines are taller than its box: its font shrinks point by point down to MenorTamanho points, then
// the lines that still do not fit are left out, the last one kept ending in "…". Returns the lines left out, for
// the layout to go on with elsewhere.
std::vector<std::string> CaberNaCaixa(TControle& Memo, int MenorTamanho);

// A mark (a text over the whole block) placed in the room under a memo's lines, so that neither hides the other:
// its font shrinks from Altura pixels down to MenorTamanho points to fit its width, and it is centred between
// the lines' end and the bottom of a block AlturaBloco high, at least Espaco below the lines. Returns where the
// mark ends.
double ColocarMarcaSobTexto(const TControle& Memo, TControle& Marca, double Altura, int MenorTamanho,
                            double AlturaBloco, double Espaco);

// A column of a list band: a caption over one line per item.
struct TColunaLista {
    const char* Nome;  // the memo of the lines
    const char* Legenda;
    double Esquerda, Largura;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;  // of the caption and the lines
};
// The captions at Topo, word-wrapped in a row AlturaLegendas high, a frame line under them and one memo per column
// below it, with a separator named "sep" + the memo's name left of every column not at the band's left edge.
void MontarLista(const char* Fonte, TBanda& Banda, std::span<const TColunaLista> Colunas, double Topo,
                 double AlturaLegendas = 10);
// One line per item in every column (Itens[i][j] for column j), each cut to its column's width, so that the lines
// of one item stay side by side. Returns the height of the lines, one empty line at least.
double PreencherLista(TBanda& Banda, std::span<const TColunaLista> Colunas,
                      const std::vector<std::vector<std::string>>& Itens);
// The band's height, its frame "cxBanda" 2 pixels shorter and the columns' separators down to the frame's bottom.
void AjustarAlturaLista(TBanda& Banda, std::span<const TColunaLista> Colunas, double Altura);

// The characters of an access key as its barcode carries them: its digits when they are an even count (all set C),
// its digits and letters when it holds an alphanumeric CNPJ; nothing otherwise.
std::string TextoCodigoBarras(const std::string& Texto);

// Money with two decimals and quantities with four, "," decimal and "." thousands separators.
std::string TextoMoeda(double Valor);
std::string TextoQuantidade(double Valor);

// "&lt;BR&gt;" in any case and every ";" start a new line.
std::string QuebrasDeLinha(const std::string& Texto);

}  // namespace impresso
