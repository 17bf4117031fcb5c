// Group writers of TCTeW whose groups are not written yet. Each writes nothing; moving one into the file of its
// group family replaces it.
#include "fiscal/cte/pcteCTeW.h"

namespace cte {

// Service value and its components (vPrest).
void TCTeW::GerarVPrest() {}
// Taxes: ICMS by tax situation, interstate sharing, federal taxes (imp).
void TCTeW::GerarImp() {}
// Key of the complemented CT-e (infCteComp).
void TCTeW::GerarInfCteComp() {}
// Key and date of the annulled CT-e (infCteAnu).
void TCTeW::GerarInfCteAnu() {}
// GTV-e origin address (origem).
void TCTeW::GerarOrigem() {}
// GTV-e destination address (destino).
void TCTeW::GerarDestino() {}
// GTV-e detail: cash kinds, quantity and vehicles (detGTV).
void TCTeW::GerarDetGTV() {}
// Persons authorized to download the XML (autXML).
void TCTeW::GerarAutXML() {}
// Technical responsible with the CSRT hash (infRespTec).
void TCTeW::GerarInfRespTec() {}

}  // namespace cte
