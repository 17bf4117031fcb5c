#pragma once

// The Qt environment of the bench programs, set before their application exists: the offscreen platform (unless
// QT_QPA_PLATFORM names another), a runtime folder of the user's own when XDG_RUNTIME_DIR is unset, and the
// offscreen platform's notices that it cannot pass windows' size hints on nor raise a window, which it gives for every
// window shown or brought to the front, kept out of the tables. Every other Qt message goes on as Qt prints it.
void PrepararAmbienteQt();
