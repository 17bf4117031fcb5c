#pragma once

#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QWidget;

// The small window the start-up shows while it prepares the database ("Preparando o banco de dados..."): the step
// under way and a bar of the steps done. The work runs between the steps on the same thread; each step lets the
// window paint, so that the screen never stays blank. Closed when destroyed.
class TJanelaPreparo {
public:
    explicit TJanelaPreparo(int Passos);
    ~TJanelaPreparo();
    TJanelaPreparo(const TJanelaPreparo&) = delete;
    TJanelaPreparo& operator=(const TJanelaPreparo&) = delete;

    // Shows the next step's text.
    void Passo(const std::string& Texto);

private:
    std::unique_ptr<QWidget> janela_;
    QLabel* passo_;
    QProgressBar* barra_;
};
