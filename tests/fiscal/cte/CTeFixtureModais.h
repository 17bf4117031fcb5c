#pragma once

// Test support for the CT-e writer's modal block: fills the modal group a document uses with content that is
// valid for the layout 3.00 modal schemas, and says where the official CT-e schema package is.

#include <string>

#include "fiscal/cte/pcteCTe.h"

namespace cte_teste {

// Sets ide.modal and fills that modal's group of CTe.infCTeNorm afresh: road (rodo with an RNTRC and one
// collection order; for model 67 rodoOS with a TAF, a vehicle with its owner and an eventual charter), air (two
// handling codes and one dangerous good in infCTeNorm.peri), water (one barge; one container with a seal and an
// NF-e, one with a paper invoice), rail (mutual traffic with one railway involved), pipeline and multimodal (with
// insurance).
void PreencherModal(cte::TCTe& CTe, TpcteModal Modal);

// Where the official CT-e 3.00 schema package is looked for, and that folder when it is there (else empty).
std::string CaminhoSchemasCTe();
std::string PastaSchemasCTe();

}  // namespace cte_teste
