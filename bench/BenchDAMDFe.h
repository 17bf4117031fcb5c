#pragma once

#include <string>

// The A4 DAMDFE written as PDF, beside its floor measured in the same interleaved rounds (the same pages painted
// straight onto Qt's PDF writer): per page of the manifest in Arquivo (a road manifest whose document list fills
// three pages) and, when ArquivoBalcao is given, per document of the manifest in it as the clerk prints it (one
// page). Prints the times and the goal of 50 ms a page for each. Creates the process's QGuiApplication when there
// is none.
void MedirDAMDFe(const std::string& Arquivo, const std::string& ArquivoBalcao);
