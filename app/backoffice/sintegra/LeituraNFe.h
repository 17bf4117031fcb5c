#pragma once

#include <string>

namespace nfe {
class TNFe;
class TNotasFiscais;
}  // namespace nfe

// The NF-e of an import file of the SINTEGRA window, read into Notas (emptied first) under the rules of outside
// files; the import takes the first. The document stays in Notas. EROZuException "Nenhuma NFE encontrada no
// arquivo <file>" when the file holds none; the list's own refusals pass on.
const nfe::TNFe& LerNFeImportada(nfe::TNotasFiscais& Notas, const std::string& Arquivo);
