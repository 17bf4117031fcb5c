#pragma once

#include <string>
#include <vector>

// Every regular file below Pasta, sorted; empty when Pasta does not exist.
std::vector<std::string> ArquivosAbaixo(const std::string& Pasta);
