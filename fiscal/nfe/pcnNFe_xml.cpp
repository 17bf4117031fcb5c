#include "fiscal/nfe/pcnNFe.h"

#include "fiscal/nfe/pcnNFeR.h"
#include "platform/rtl/CodePage.h"

namespace nfe {

// NF-e files are UTF-8 as a rule; an older file saved in the 8-bit code page is taken as Windows-1252, since
// this system has no code page of its own to guess from.
void TNFe::SetXMLString(const std::string& XML) {
    TNFeR Leitor(*this);
    Leitor.Leitor.Arquivo = Utf8Valido(XML) ? XML : AnsiParaUtf8(XML);
    Leitor.LerXml();
}

}  // namespace nfe
