#pragma once

// The Qt environment of the bench programs, set before their application exists: the offscreen platform (unless
// QT_QPA_PLATFORM names another), a runtime folder of the user's own when XDG_RUNTIME_DIR is unset, and the
// offscreen platform's notice that it cannot pass windows' size hints on, which it gives for every window shown,
// kept out of the tables. Every other Qt message goes on as Qt prints it.
void PrepararAmbienteQt();
