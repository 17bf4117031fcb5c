#pragma once

// Steps every document writer (CT-e, MDF-e) takes around its groups: starting a generation afresh, and the
// QR-code supplement after the signed group (infCTeSupl, infMDFeSupl), one text field carried in a CDATA section
// so that the URL's "&" and "?" need no escaping.

#include <string>

#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnTipoCampo.h"

// Empties the output (XML and TXT), the alerts and the TXT layout, and puts the indentation level and the tag
// path back at the start: a generation cut short by a lookup failure must not shift the next one's.
void IniciarGeracao(TGerador& Gerador);

// Nothing for an empty text. Otherwise the group with the field holding "<![CDATA[" + Texto + "]]>" (the
// markers count in the field's sizes). A text holding "]]>" would end the section early and let the rest out as
// markup: the field is written empty instead, with the alert "Conteúdo inválido".
void wSuplementoCData(TGerador& Gerador, const TGrupoLayout& Grupo, const TCampoLayout& Campo,
                      const std::string& Texto);
