#pragma once

#include <optional>
#include <string>

#include "fiscal/xml/pcnConversao.h"

namespace cte {
class TConhecimentos;
class TROZuCTe;
}  // namespace cte

// The documents of a CT-e this station keeps in the company's CT-e folder, as the issue and the events read them.

// The CT-e of key Chave kept in the processed file Arquivo, loaded as read into Lista in place of what it held; false,
// and Lista as it was, when the file cannot be loaded or holds another document.
bool CarregarCTeGuardado(cte::TConhecimentos& Lista, const std::string& Arquivo, const std::string& Chave);

// The environment the CT-e of key Chave was sent to, read from the document of it this station keeps: Arquivo (its
// "<key>-cte.xml" in the CT-e folder PastaCTe, authorized or not) or an authorization of the key kept for either
// environment (ArquivoCTeAutorizado); none when there is none. The component's list is left empty.
std::optional<TpcnTipoAmbiente> AmbienteDoDocumentoGuardado(cte::TROZuCTe& CTe, const std::string& PastaCTe,
                                                            const std::string& Arquivo, const std::string& Chave);
