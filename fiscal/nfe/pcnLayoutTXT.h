#pragma once

// The NF-e TXT exchange layout: the template lines that let the NF-e writer render a document as pipe-separated
// records, one per line, in the same pass that writes its XML (TGerador::gtNivel, gtCampo, gtAjustarRegistros).
//
// A template line is "<SELECTOR>RECORD|FIELD¨|FIXED|...": the selector is the item ID of the group whose opening
// emits the line, the record name is the output line's first field, a field ending in "¨" is filled by the XML
// field of that tag, any other field is fixed text ("^ID^" stands for the Id of infNFe).
//
// The layout of 4.00 is held whole (pcnLayoutTXT_400.cpp); 3.10 is told by its differences from 4.00, 2.00 by its
// differences from 3.10 and 1.10 by its differences from 2.00 (pcnLayoutTXT_anteriores.cpp).

#include <string>

#include "platform/rtl/StringList.h"

namespace nfe {

// The template lines of the layout version "1.10", "2.00", "3.10" or "4.00" (compared exactly), upper-cased
// (the letters a-z only, so "¨" and "^" stay as they are), in layout order: 87, 105, 118 and 130 lines. Any other
// text, "3.00" or "4.0" among them, gives no line.
TStringList CarregarLayoutTXT(const std::string& Versao);

}  // namespace nfe
