#pragma once

namespace cte {
struct TCTe;
}

// The printed documents of Modelo written as PDF: the A4 DACTE with its first page full (every party, 12 value
// components, observations, notes and twenty documents), the A5 DACTE of the same CT-e, a cancellation event of
// it and a job of 100 such DACTE chained, each beside its floor measured in the same interleaved rounds: the same
// boxes, lines, texts and images painted straight onto Qt's PDF writer with the fonts made once, no bands and no
// layout. Prints the time per page written and the bounds. Creates the process's QGuiApplication (offscreen
// unless QT_QPA_PLATFORM says otherwise) when there is none.
void MedirDACTe(const cte::TCTe& Modelo);
