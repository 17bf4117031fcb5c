#pragma once

// Steps the event requests of the document stacks (CT-e, MDF-e) share in their infEvento group.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnTipoCampo.h"

// "ID" + the six-digit event code + the key's characters (its digits and an alphanumeric CNPJ's capital letters)
// + the sequence with at least two digits (1 gives "01").
std::string IdDoEvento(const std::string& TipoEvento, const std::string& Chave, int32_t nSeqEvento);

// The author: a CNPJ holding letters as wCampoCNPJComLetras writes it (admitted or refused by the layout's
// pattern, AdmiteCNPJAlfanumerico); else by its digits, 14 as
// CNPJ, 11 as CPF, each with "Conteúdo inválido" (HP10, HP11) when its check digits fail; a number of any other
// length writes neither element, for the authority answers that itself.
void wAutorEvento(TGerador& Gerador, const TCampoLayout& CNPJ, const TCampoLayout& CPF, const std::string& Documento,
                  bool AdmiteCNPJAlfanumerico);
