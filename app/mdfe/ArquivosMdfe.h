#pragma once

#include <string>

namespace mdfe {
class Manifesto;
class TROZuMDFe;
}  // namespace mdfe

// The manifest XML files the user picks for the desk's tools.

// Empties the component's list and loads the file Arquivo into it without generating anything, after
// VerificarXMLExterno passed its text. Returns the first manifest; raises EROZuException when the file holds none.
mdfe::Manifesto& CarregarArquivoMdfe(mdfe::TROZuMDFe& Componente, const std::string& Arquivo);

// The access key in the manifest's Id (its characters 5 to 48). Raises EROZuException when that is not 44
// digits: such a key never names a file or an event.
std::string ChaveDoManifesto(const mdfe::Manifesto& Documento);

// The document number inside an access key: its characters 26 to 34; empty for a shorter text.
std::string NumeroDaChave(const std::string& Chave);
