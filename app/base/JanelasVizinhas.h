#pragma once

#include <functional>
#include <string>

class QWidget;

// The windows of the MDF-e desk, the registries and the back office that the main window opens, reached by
// class name through a small registry: each of those subsystems registers a maker for its windows. Until one is
// registered, a placeholder stands in: a window with the window's caption and a line saying it is not available
// yet.

// Makes the window, owned by Dono (a top-level window of its own, not a child widget).
using TFabricaJanela = std::function<QWidget*(QWidget* Dono)>;

// Replaces any maker registered before under that class name; an empty maker brings the placeholder back.
void RegistrarJanela(const std::string& Classe, TFabricaJanela Fabrica);

// The registered window, or the placeholder of that class: object name Classe, the caption of the window (the
// button's caption when the window has none).
QWidget* CriarJanela(const std::string& Classe, const std::string& Titulo, QWidget* Dono);

inline constexpr const char* TextoJanelaIndisponivel = "Esta janela ainda não está disponível nesta versão.";
