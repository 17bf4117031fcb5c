#pragma once

#include <string>

// A file of several CT-e whose second one cannot be read: the text of a CT-e file (bare or processed, with or
// without its declaration) followed by a copy of its first document whose emission date is "ontem". Reading the
// whole file fails on the copy, so a caller that takes the first document alone is seen to read no other.
std::string ComCTeIlegivelDepois(const std::string& Texto);
