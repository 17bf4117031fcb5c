#pragma once

// Test support for the MDF-e as INI exchange text: a minimal readable text, a manifest with every list of its
// modal filled, and the text and XML of a manifest written, read back into a fresh component and written again.

#include <string>

#include "IniTeste.h"
#include "fiscal/mdfe/ROZuMDFe.h"

namespace mdfe_teste {

using ini_teste::LinhasDaSecao;
using ini_teste::Secoes;
using ini_teste::SeparadorDecimal;
using ini_teste::TemSecao;

// [ide] with the number 7 and [emit] of the test company in Minas Gerais, then the given sections.
std::string IniMinimo(const std::string& Secoes = "");

// PreencherTudo for the modal with a second (or third) item in every list the format holds, the CT-e, the
// transported manifests and the NF-e each in a municipality of their own (documents of two kinds at one position
// would share their groups' sections) and every date at midnight (the format keeps dates only).
void PreencherListas(mdfe::TMDFe& MDFe, mdfe::TModalMDFe Modal);

// The generated manifest's text and XML, and those of the manifest read from that text into a fresh component.
struct IdaEVolta {
    std::string Texto, Xml, TextoLido, XmlLido;
};
IdaEVolta EscreverELer(mdfe::Manifesto& Original);

}  // namespace mdfe_teste
