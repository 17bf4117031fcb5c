#pragma once

#include <string>

#include <QVariant>

class TDataSet;

namespace cte {
class TRetEventoCTe;
}  // namespace cte

// What the editor's event buttons read from the authority's reply and from an access key.

// The one reading of an event's answer every CT-e window makes, from the first event result of the reply:
// registered and linked to the CT-e (134, with an alert about the document's state, and 135); registered but not
// linked to it (136); a duplicate (a reason holding "Duplicidade de Evento", in any case: the same event was
// registered before, by a send whose answer was lost, so the document stands as the first answer would have left
// it); or refused (anything else, a reply without any event result included).
enum class TRespostaEvento { Vinculado, NaoVinculado, Duplicidade, Recusado };
TRespostaEvento LerRespostaEvento(const cte::TRetEventoCTe& Retorno);

// What the clerk is told on a registration the authority did not link to the CT-e.
inline constexpr const char* MensagemEventoNaoVinculado =
    "Evento registrado pela SEFAZ, mas não vinculado ao CT-e (situação 136).";

// The issuer's CNPJ written in a key: its characters 7 to 20 (fewer, or none, for a shorter key).
std::string CNPJDaChave(const std::string& Chave);

// The column Coluna of the CT-e record current in Nota as the server now holds it (notassai, by its key INDEX), read
// without a lock: for the marks the events set, which nothing takes back. Null when the record is no longer stored.
QVariant ColunaNoServidor(TDataSet& Nota, const std::string& Coluna);
