#pragma once

#include <memory>
#include <span>
#include <string>

#include "app/dados/EsquemaBanco.h"

class Tfrmmodule;
class Tfrmnota;

// One window made at start-up, after the main window.
struct TJanelaInicial {
    const char* Classe;
    const char* Titulo;
};

// The thirty-one windows made after the main window, in their order of creation.
std::span<const TJanelaInicial> JanelasIniciais();

// One run of the program, made after InicializarSistemaFiscal, the QApplication and LigarComponentesAJanela:
// the data module, the main window with its creation step (Tfrmnota::FormCreate), then the windows of
// JanelasIniciais, each hidden and owned by the main window, whose session (SessaoFiscal.h) it reaches through
// that owner: the certificate list is the real one, every other the window registered for its class, else its
// placeholder (JanelasVizinhas.h). A failure escaping a window's creation is shown in the error box and the next
// window follows; a termination requested meanwhile does not stop the later creations. The module outlives the
// windows.
class TPrograma {
public:
    explicit TPrograma(std::string BancoEmpresas = NomeBancoEmpresas);
    ~TPrograma();
    TPrograma(const TPrograma&) = delete;
    TPrograma& operator=(const TPrograma&) = delete;

    Tfrmmodule& Modulo() const { return *modulo_; }
    Tfrmnota& Principal() const { return *principal_; }

    // Shows the main window maximized and runs the event loop until the main window closes or termination is
    // requested; returns the loop's status. When the creation requested termination, shows nothing and returns 0.
    int Executar();

private:
    std::unique_ptr<Tfrmmodule> modulo_;
    std::unique_ptr<Tfrmnota> principal_;
};
