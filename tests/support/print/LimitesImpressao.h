#pragma once

#include <string>

#include "platform/report/DocumentoPreparado.h"

// The bounds check of printed documents, read from the report layer's record of what it laid out: every item must
// lie inside its page's printable area (the part its margins leave) and no two texts of a page may be drawn over
// each other. Returns one line per fault ("página 1: ..."), the first few of them; empty when there is none.
std::string FaltasDeLimites(const TDocumentoPreparado& Documento);
