#include "fiscal/nfe/pcnNFe.h"

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "platform/rtl/CodePage.h"

namespace nfe {

// NF-e files are UTF-8 as a rule; an older file saved in the 8-bit code page is taken as Windows-1252, since
// this system has no code page of its own to guess from. A text in UTF-16 is refused before that conversion,
// which would hide it from the reader's own check.
void TNFe::SetXMLString(const std::string& XML) {
    RecusarUTF16(XML, "NF-e");
    TNFeR Leitor(*this);
    Leitor.Leitor.Arquivo = Utf8Valido(XML) ? XML : AnsiParaUtf8(XML);
    Leitor.LerXml();
}

}  // namespace nfe
