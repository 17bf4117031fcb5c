#pragma once

#include <functional>
#include <string>

class QWidget;

// What a window's lookup showed while it ran, cancelled by the clerk once its request reached the peer.
struct TConsultaCancelada {
    std::string Texto;           // the progress line's text
    int Batidas = 0;             // ticks of a 20 ms timer of the window's thread before the cancel
    double Segundos = 1e9;       // from the click on "Cancelar" to the handler's return
    bool ProgressoFicou = true;  // the progress line still a child of the window after the return
};

// The ticks a lookup's window sees before its cancel: the window's events ran for that long while the handler ran.
inline constexpr int BatidasAntesDoCancelamento = 10;

// Runs Clique (the handler that starts the lookup) and, once the window's thread has ticked
// BatidasAntesDoCancelamento times, the progress line "progressoConsulta" shows over Janela and PedidoChegou says
// the peer has the request, grabs the window with the line over it into
// <PastaArtefatosJanelas>/<Imagem>.png (none when Imagem is empty) and clicks its "Cancelar".
TConsultaCancelada CancelarConsultaEmAndamento(QWidget* Janela, const std::function<bool()>& PedidoChegou,
                                               const std::function<void()>& Clique, const std::string& Imagem = "");
