#pragma once

// Test support of the event and inutilization documents: registered events of every kind the document knows,
// filled as the CT-e event tests fill them, an inutilization read from the inutilization tests' texts, and the
// texts of a prepared event page.

#include <string>
#include <vector>

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/cte/pcteInutCTe.h"
#include "platform/report/DocumentoPreparado.h"

namespace cte {
struct TCTe;
class TROZuCTeDACTeRL;
}  // namespace cte

namespace evento_teste {

// An event of the kind for the key Chave in production, sequence 1, sent on the event tests' date and registered
// (cStat 135, protocol 135240000009999 at 10/03/2024 10:00:05), its Id set as the writer sets it, its detail
// filled with the kind's values: a correction letter corrects two fields ("Ação" among them), a cancellation
// protocol 135230000012345 for "Servico nao foi prestado", an EPEC of ICMS 12.5, a GTV of one item...
cte::TInfEventoCollectionItem Evento(TpcnTpEvento Tipo, const std::string& Chave);

// The inutilization of the inutilization tests: request in homologation (tpAmb) and the authority's reply
// (numbers 10 to 20 of series 1, model 57, protocol 135230000000050 received 11/03/2023 10:00:00).
cte::TinutCTe Inutilizacao(TpcnTipoAmbiente tpAmb = taHomologacao);

// The text lines of the event's page 1 laid out by the A4 layout, in drawing order.
std::vector<std::string> LinhasEvento(const cte::TInfEventoCollectionItem& Evento, const cte::TCTe* CTe,
                                      cte::TROZuCTeDACTeRL& DACTe);
// The prepared pages of the event.
TDocumentoPreparado EventoPreparado(const cte::TInfEventoCollectionItem& Evento, const cte::TCTe* CTe,
                                    cte::TROZuCTeDACTeRL& DACTe);

// Whether Linha is one of the Linhas.
bool TemLinha(const std::vector<std::string>& Linhas, const std::string& Linha);
// The lines after the first one equal to Inicio, up to (not including) the first one equal to Fim.
std::vector<std::string> LinhasEntre(const std::vector<std::string>& Linhas, const std::string& Inicio,
                                     const std::string& Fim);

}  // namespace evento_teste
