#pragma once

#include <string>
#include <utility>
#include <vector>

// A UTF-8 text without declaration in every form UTF-16 takes, each with its name: with its byte-order mark and a
// declaration naming UTF-16, either alone or neither, little- and big-endian; and turned into UTF-8 on loading, the
// declaration still naming UTF-16.
std::vector<std::pair<std::string, std::string>> FormasUTF16(const std::string& Texto);
