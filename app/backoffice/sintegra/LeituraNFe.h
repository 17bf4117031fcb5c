#pragma once

#include <string>

namespace nfe {
class TNFe;
class TNotasFiscais;
}  // namespace nfe

// The first NF-e of an import file of the SINTEGRA window, read into Notas (emptied first) under the rules of
// outside files; the file's other documents are neither checked nor read, so a file of many costs no model of each.
// The document stays in Notas. EROZuException "Nenhuma NFE encontrada no arquivo <file>" when the file holds none;
// the list's own refusals pass on.
const nfe::TNFe& LerNFeImportada(nfe::TNotasFiscais& Notas, const std::string& Arquivo);
