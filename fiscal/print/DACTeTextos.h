#pragma once

// Texts that both DACTE layouts print alike: the issuer's data, the protocol heading and line. Internal to
// fiscal/print.

#include <string>

namespace cte {
struct TCTe;
struct TProcCTe;
class TObsContCollection;
}  // namespace cte

namespace cte::dacte {

// One per line: the street with its number (none when the number is "0"), the complement and the district when
// there are any, zip code, town and state, the masked CNPJ, the state registration and the masked phone. Each
// layout adds its own lines after these.
std::string DadosEmitente(const TCTe& CTe);

// The protocol heading of an authorized (100), cancelled (101) or denied (110) CT-e; Outro for any other status.
std::string TituloProtocolo(int cStat, const std::string& Outro);
// Texto when not empty; else the protocol number, three blanks and the receipt's date and time in the system's
// format (nothing after the blanks without a date).
std::string LinhaProtocolo(const TProcCTe& Protocolo, const std::string& Texto);

// The footer's "DATA E HORA DA IMPRESSÃO: " followed by the time of printing.
std::string DataHoraImpressao();

// Texto followed by one "xCampo: xTexto" line per item.
std::string ListaObservacoes(const TObsContCollection& Lista, std::string Texto = "");

}  // namespace cte::dacte
