#pragma once

#include <functional>

class QObject;

// The windows that keep something of a company's rows beyond what their data-aware controls show (the row they
// were on, a caption or a list made from the rows): as a company change begins, before the data module's datasets
// close, and once they are open again on the database the change ends on, each is told, so that a window shown
// shows that company's rows. GUI thread only.

// Lasts while Dono lives; either call may be empty.
void AoTrocarDeEmpresa(QObject& Dono, std::function<void()> Antes, std::function<void()> Depois);
// Tell every registered window, in the order of registration.
void AvisarInicioDaTroca();
void AvisarFimDaTroca();
