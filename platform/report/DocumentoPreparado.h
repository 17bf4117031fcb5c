#pragma once

#include <QImage>
#include <QRectF>

#include <string>
#include <vector>

#include "platform/report/ControlesRelatorio.h"

// A report laid out into pages, ready to paint on any device. Coordinates are pixels at 96 per inch from the
// page's top-left corner (margins and the layout factor already applied).
enum class TTipoItem {
    Texto,      // one line: Caixa starts where the text starts and is as wide as the text and one line high
    Linha,      // from Caixa's top-left to its bottom-right corner
    Moldura,    // the sides of Caixa named by Lados
    Retangulo,  // Caixa filled (barcode bars, QR modules, filled boxes)
    Imagem,     // Imagem drawn into Caixa
};

struct TItemPreparado {
    TTipoItem Tipo = TTipoItem::Texto;
    QRectF Caixa;
    std::string Texto;
    TFonte Fonte;
    double Espessura = 1;
    unsigned Lados = ladoTodos;
    QImage Imagem;
};

struct TPaginaPreparada {
    double LarguraMM = 210;
    double AlturaMM = 297;
    int Numero = 1;  // within its own report of the chain
    int Total = 1;
    QRectF AreaImpressao;  // the part of the page the margins leave
    std::vector<TItemPreparado> Itens;
};

struct TDocumentoPreparado {
    std::string Titulo;  // the first report's title
    std::vector<TPaginaPreparada> Paginas;
};

// Millimetres to design pixels and back.
inline double MilimetrosParaPixels(double Milimetros) { return Milimetros * 96.0 / 25.4; }
