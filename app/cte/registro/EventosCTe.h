#pragma once

#include <string>

namespace cte {
class TRetEventoCTe;
}  // namespace cte

// What the editor's event buttons read from the authority's reply and from an access key.

// The outcome of a cancellation, read from the first event result of the reply: registered (135, 136), cancelled
// before (a reason holding "Duplicidade de Evento", in any case) or refused (anything else, a reply without any
// event result included).
enum class TDesfechoCancelamento { Registrado, JaCancelado, Recusado };
TDesfechoCancelamento DesfechoCancelamento(const cte::TRetEventoCTe& Retorno);

// The issuer's CNPJ written in a key: its characters 7 to 20 (fewer, or none, for a shorter key).
std::string CNPJDaChave(const std::string& Chave);
