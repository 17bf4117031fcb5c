#pragma once

// Steps every document writer (CT-e, NF-e, MDF-e) takes around its groups: starting a generation afresh, the
// technical responsible's group, and the QR-code supplement after the signed group (infCTeSupl, infMDFeSupl),
// one text field carried in a CDATA section so that the URL's "&" and "?" need no escaping.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnGruposComuns.h"
#include "fiscal/xml/pcnTipoCampo.h"

// Empties the output (XML and TXT), the alerts and the TXT layout, and puts the indentation level and the tag
// path back at the start: a generation cut short by a lookup failure must not shift the next one's.
void IniciarGeracao(TGerador& Gerador);

// Nothing for an empty text. Otherwise the group with the field holding "<![CDATA[" + Texto + "]]>" (the
// markers count in the field's sizes). A text holding "]]>" would end the section early and let the rest out as
// markup: the field is written empty instead, with the alert "Conteúdo inválido".
void wSuplementoCData(TGerador& Gerador, const TGrupoLayout& Grupo, const TCampoLayout& Campo,
                      const std::string& Texto);

// The rows of one layout's infRespTec group.
struct TCamposRespTec {
    TGrupoLayout Grupo;
    TCampoLayout CNPJ, xContato, email, fone, idCSRT, hashCSRT;
    bool AdmiteCNPJAlfanumerico = false;  // the layout's CNPJ pattern
};

// The technical responsible, when its CNPJ is filled: CNPJ, contact, e-mail and telephone as held, then, when
// the writer has both an identifier and a code, the identifier and the hash of the code with the document's key
// (HashCSRT). The code itself is the responsible's secret: it reaches neither the XML nor an alert. The model's
// own idCSRT and hashCSRT (as read) are not written.
void wInfRespTec(TGerador& Gerador, const TCamposRespTec& Campos, const TinfRespTec& Resp, int32_t IdCSRT,
                 const std::string& CSRT, const std::string& Chave);
