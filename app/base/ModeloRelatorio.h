#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/report/Banda.h"

class TRelatorio;
class TTabelaMemoria;

// The listings laid out from tables of controls: each band of a layout is one TBandaModelo, its
// controls rows of TPeca in millimetres from the band's corner.
namespace modelo {

// A control. Texto is fixed text, which the layout's TTextoFixo may rewrite (markers such as "{data}"), or,
// beginning with "@", the column of the row being printed. A control with Se prints only when that column holds
// something.
struct TPeca {
    std::string Nome;
    double Esquerda, Topo, Largura;
    std::string Texto;
    double Pontos = 9;
    bool Negrito = false;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;
    std::string Se = {};
};

struct TBandaModelo {
    TTipoBanda Tipo;
    const char* Nome;
    double Altura;                // mm
    const char* Linha = nullptr;  // detail bands: the kind of row they print (column Tipo); null prints every row
    unsigned Regras = 0;          // ladoSuperior, ladoInferior: a rule above or below across the page
    bool NoRodape = false;        // summary bands: at the foot of the last page
    std::vector<TPeca> Pecas = {};
};

using TTextoFixo = std::function<std::string(const std::string& Texto)>;

// Adds the band to the report, Largura (design pixels) wide. A detail band fills its column controls from the
// current row of Linhas, which must outlive the report's preparing, and so must Modelo.
void MontarBanda(TRelatorio& Relatorio, const TBandaModelo& Modelo, double Largura, TTabelaMemoria& Linhas,
                 const TTextoFixo& TextoFixo);

}  // namespace modelo
