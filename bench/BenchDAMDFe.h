#pragma once

#include <string>

// The A4 DAMDFE of the manifest in the file Arquivo (a road manifest whose document list fills three pages)
// written as PDF, beside its floor measured in the same interleaved rounds: the same pages painted straight onto
// Qt's PDF writer. Prints the time per page written and the goal of 50 ms a page. Creates the process's
// QGuiApplication when there is none.
void MedirDAMDFe(const std::string& Arquivo);
