#pragma once

#include <string>
#include <vector>

// The text files of the back-office windows: each line ends with CR LF, the text is in the system's 8-bit code
// page, and the whole file is written under a temporary name, then renamed over any older one, in the
// installation folder. That folder must exist already: EInOutError names it when it does not, and then no file is
// written. The file name stays UTF-8. Returns the file's path.
std::string GravarTextoRetaguarda(const std::string& Nome, const std::vector<std::string>& Linhas);
// The EInOutError GravarTextoRetaguarda raises for the file Nome when the installation folder is missing, raised
// before the work that makes the file begins.
void ExigirPastaRetaguarda(const std::string& Nome);

// "Janeiro" to "Dezembro" for 1 to 12.
std::string NomeDoMes(int Mes);
