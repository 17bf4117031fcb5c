#pragma once

#include <span>

#include "platform/db/ChaveDuplicada.h"

// The unique keys of the program's tables that a clerk's save can repeat (a carrier's CNPJ, a movement's number,
// a CT-e's series and number, ...), with what each means to the clerk; the data module's connections name them when
// the server refuses a repeated one.
std::span<const TChaveUnica> ChavesUnicas();
