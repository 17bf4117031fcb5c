#pragma once

#include <string>
#include <vector>

// Runs a program (looked up in PATH) with an argument list, no shell, and returns what it wrote to its standard
// output. Its standard error is discarded. Raises std::runtime_error when it cannot start or exits non-zero.
std::string ExecutarPrograma(const std::vector<std::string>& Argumentos);
