#pragma once

// Test support for the CT-e writer's modal block: fills the modal group a document uses with content that is
// valid for the layout 3.00 modal schemas, and validates XML against the official CT-e schema package.

#include <libxml/tree.h>

#include <string>

#include "fiscal/cte/pcteCTe.h"

namespace cte_teste {

// Sets ide.modal and fills that modal's group of CTe.infCTeNorm afresh: road (rodo with an RNTRC and one collection
// order; for model 67 rodoOS with a TAF, a vehicle with its owner and an eventual charter), air (two
// handling codes and one dangerous good in infCTeNorm.peri), water (one barge, one container with a seal, an invoice
// and an NF-e), rail (mutual traffic with one railway involved), pipeline and multimodal (with insurance).
void PreencherModal(cte::TCTe& CTe, TpcteModal Modal);

// Where the official CT-e 3.00 schema package is looked for, and that folder when it is there (else empty).
std::string CaminhoSchemasCTe();
std::string PastaSchemasCTe();

// The first node an XPath expression selects ("c:" is the CT-e namespace), null when none.
xmlNode* PrimeiroNo(xmlDoc* Doc, const std::string& XPath);

// Validates the whole document, or with Elemento only that element's subtree, against one schema file of the
// package. Returns libxml2's messages (each "line N: message"), empty when valid. Includes and imports are read
// from the package folder only: the loader refuses the network.
std::string ErrosDeSchemaCTe(xmlDoc* Doc, const std::string& Schema, xmlNode* Elemento = nullptr);

}  // namespace cte_teste
