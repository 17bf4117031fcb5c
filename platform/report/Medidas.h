#pragma once

#include <QFont>
#include <QFontMetricsF>

#include <string>
#include <vector>

#include "platform/report/ControlesRelatorio.h"

// Text measurement in design pixels. Texts are measured at the PDF's resolution, so a laid-out line ends where
// the painted one does. Needs a QGuiApplication; fonts and measured widths are kept per thread and dropped with
// the application, so the captions that repeat on every page are looked up and measured once.

// The Qt font of a TFonte at Escala device pixels per design pixel (the family mapped to its free font).
QFont FonteQt(const TFonte& Fonte, double Escala);

// The Qt font of a TFonte at Escala and its metrics, loaded once per family, pixel size and style.
struct TFonteCarregada {
    QFont Fonte;
    QFontMetricsF Metricas;
};
const TFonteCarregada& FonteCarregada(const TFonte& Fonte, double Escala);
// The family name a TFonte is drawn with.
std::string FamiliaDesenho(const std::string& Nome);

double LarguraTexto(const TFonte& Fonte, const std::string& Texto);
// Height of one line (line spacing) and the distance from a line's top to its baseline.
double AlturaLinha(const TFonte& Fonte);
double Ascendente(const TFonte& Fonte);

// The text split at its line breaks (CR LF, CR or LF) and word-wrapped to Largura: breaks at blanks, a word
// wider than the line is cut between characters. An empty paragraph stays an empty line.
std::vector<std::string> QuebrarLinhas(const TFonte& Fonte, const std::string& Texto, double Largura);

// The longest beginning of the text (whole characters) that is at most Largura wide: the text itself when it fits.
std::string CortarTexto(const TFonte& Fonte, const std::string& Texto, double Largura);
