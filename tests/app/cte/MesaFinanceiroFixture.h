#pragma once

#include <string>

class Tfrmnota;

// "CONTROLE FINANCEIRO" opened from the main window Janela, as the clerk clicks it, on the movement Movimento of its
// record (the test fails when it opens on another), and "&Excluir" clicked; then the window is closed and Janela made
// the active window again.
void ExcluirMovimentoNaMesa(Tfrmnota& Janela, const std::string& Movimento);
