#pragma once

#include <functional>
#include <string>

class QWidget;

// A lookup run from a window (zip code, taxpayer registry): Consulta runs on a worker thread while a progress line
// (object name "progressoConsulta", showing Texto) with a "Cancelar" button stays over the windows, whose events keep
// running. Returns true when the lookup ended, raising here what it raised; false when the clerk cancelled: every
// HTTP exchange of the worker is cut at once, the worker is waited for (a few milliseconds), whatever it raised is
// dropped, and the caller applies nothing. Main thread only; Consulta touches no widget and no dataset.
bool ConsultarCancelavel(QWidget* Dono, const std::string& Texto, const std::function<void()>& Consulta);
