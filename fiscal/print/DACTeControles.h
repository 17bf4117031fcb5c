#pragma once

// Control rows of the DACTE layouts, in design pixels: texts in the band font (Times New Roman, drawn as
// Liberation Serif) at a pixel height, boxes and lines. Internal to fiscal/print.

#include <string>

#include "platform/report/Banda.h"

namespace cte::dacte {

inline constexpr const char* FonteBandas = "Times New Roman";
// Caption, value and title heights in pixels.
inline constexpr double Legenda = 7;
inline constexpr double Valor = 9;
inline constexpr double Titulo = 11;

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
           double Largura, double Altura, TAlinhamento Alinhamento = TAlinhamento::Centro);

// Money with two decimals and quantities with four, "," decimal and "." thousands separators.
std::string TextoMoeda(double Valor);
std::string TextoQuantidade(double Valor);

}  // namespace cte::dacte
