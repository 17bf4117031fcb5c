#pragma once

// The signature block a document writer (CT-e, MDF-e) appends as the last child of its root element.

#include <string>

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

// When the option says so for the block's values (DeveGerarAssinatura): sets the block's reference URI ("#" and
// the signed group's Id), writes it indented as Gerador is, and appends it to Gerador's text. Otherwise nothing.
void AnexarAssinatura(TGerador& Gerador, TSignature& Assinatura, TpcnTagAssinatura Opcao, const std::string& URI);
