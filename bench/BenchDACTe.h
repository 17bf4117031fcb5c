#pragma once

namespace cte {
struct TCTe;
}

// The A4 DACTE of Modelo with its first page full (every party, 12 value components, observations, notes and ten
// rows of documents), then the A5 DACTE of the same document, written as PDF: prints the median time per page of
// each. Creates the process's QGuiApplication (offscreen unless QT_QPA_PLATFORM says otherwise) when there is none.
void MedirDACTe(const cte::TCTe& Modelo);
