#pragma once

#include <QImage>

#include <string>

// The controls a band holds, in design pixels at 96 per inch relative to the band's top-left corner. A control
// is plain data, so a layout can keep its controls as a table of rows and its print steps can change them by
// name. Texts are UTF-8.

// A font by family and height in design pixels. Families map to metric-compatible free fonts: Times New Roman
// to Liberation Serif, Arial to Liberation Sans, Courier New to Liberation Mono, Lucida Console to DejaVu Sans
// Mono; another name is used as it stands.
struct TFonte {
    std::string Nome = "Arial";
    double Altura = 11;  // pixels at 96 per inch
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    unsigned Cor = 0x000000;  // text colour as 0xRRGGBB

    // The same height in points (72 per inch).
    double Tamanho() const { return Altura * 72.0 / 96.0; }
    void SetTamanho(double Pontos) { Altura = Pontos * 96.0 / 72.0; }
};

enum class TAlinhamento { Esquerda, Centro, Direita };

enum class TTipoControle {
    Rotulo,        // one line of text at the top of its box, aligned in its width; a longer text shrinks down to
                   // 5 points, then is cut with "…" (with no width the text is drawn whole)
    Memo,          // word-wrapped lines; with Crescer the band grows with the lines
    Imagem,        // Imagem drawn stretched, scaled keeping proportions (Dimensionar wins) or at its own size
    Linha,         // from (Esquerda, Topo) to (Esquerda + Largura, Topo + Altura)
    Moldura,       // the sides of the box named by Lados
    Retangulo,     // the box filled
    CodigoBarras,  // Code 128 set C of the digits of Texto, bars centred in the box with a ten-module margin each side
    QRCode,        // QR code of the bytes of Texto, square modules centred in the box
    NumeroPagina,  // Texto with "{pagina}" and "{total}" replaced by the report's page number and page count
};

// Sides of a frame.
enum TLadoMoldura : unsigned { ladoSuperior = 1, ladoInferior = 2, ladoEsquerdo = 4, ladoDireito = 8, ladoTodos = 15 };

struct TControle {
    TTipoControle Tipo = TTipoControle::Rotulo;
    std::string Nome;
    double Esquerda = 0;
    double Topo = 0;
    double Largura = 0;
    double Altura = 0;
    std::string Texto;  // label and memo text (lines split by line breaks), barcode digits, QR text
    TFonte Fonte;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;
    bool Visivel = true;
    bool Crescer = false;        // memo: the box grows to hold every line
    double Entrelinha = 0;       // memo: distance from one line's top to the next's; 0: the font's line spacing
    double Espessura = 1;        // lines and frames, design pixels
    unsigned Lados = ladoTodos;  // frames
    int DigitosPagina = 2;       // page numbers are zero-padded to this many digits
    QImage Imagem;               // images
    bool Dimensionar = false;    // images: scale keeping proportions
    bool Esticar = false;        // images: fill the box
    bool Centralizar = false;    // images: centred in the box
};
