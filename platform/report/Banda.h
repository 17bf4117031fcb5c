#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/report/ControlesRelatorio.h"

// Band kinds in the order a page is built from them.
enum class TTipoBanda { CabecalhoPagina, Titulo, CabecalhoColuna, Detalhe, RodapeColuna, Resumo, RodapePagina };

class TBanda;
// Runs before the band is placed: may change the band and its controls, its height included, and may clear
// Imprimir to leave the band out of this page.
using TAntesImprimirBanda = std::function<void(TBanda& Banda, bool& Imprimir)>;
// Runs after the band was placed: setting NovaPagina ends the page (after the page headers when the band is one
// of them, else before the next band) and, at the end of the report, adds another page.
using TDepoisImprimirBanda = std::function<void(TBanda& Banda, bool& NovaPagina)>;

// A horizontal strip of a report with its controls. A band that is disabled, not printed or 0 high takes no
// space. Controls keep their addresses while the band lives.
class TBanda {
public:
    TBanda(TTipoBanda Tipo, std::string Nome, double Altura) : Tipo(Tipo), Nome(std::move(Nome)), Altura(Altura) {}
    TBanda(const TBanda&) = delete;
    TBanda& operator=(const TBanda&) = delete;

    const TTipoBanda Tipo;
    const std::string Nome;
    bool Habilitada = true;
    double Altura;                 // design pixels
    bool AlinharNoRodape = false;  // summary bands: placed at the bottom of the last page
    TAntesImprimirBanda AntesImprimir;
    TDepoisImprimirBanda DepoisImprimir;

    TControle& Adicionar(TControle Controle);
    void Adicionar(std::initializer_list<TControle> Controles);
    // The control of that name; std::out_of_range names the band and the control when there is none.
    TControle& Controle(const std::string& Nome);
    const std::deque<TControle>& Controles() const { return FControles; }

private:
    std::deque<TControle> FControles;
};
