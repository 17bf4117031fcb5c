#pragma once

// The service taker of a CT-e as the printed documents find it. Internal to fiscal/print.

#include <optional>
#include <string>

#include "fiscal/cte/pcteCTe.h"

namespace cte::dacte {

// A party's name, documents, phone and address, copied out of whichever group holds it.
struct TParteCTe {
    std::string xNome, CNPJCPF, IE, fone;
    TEndereco Endereco;
};

template <class TParte>
TParteCTe ParteCTe(const TParte& Parte, const TEndereco& Endereco) {
    return {Parte.xNome, Parte.CNPJCPF, Parte.IE, Parte.fone, Endereco};
}

// The taker of a CT-e of model 57: the other taker (toma4) when it is named, else the party the indicator
// (toma03) names; nothing for any other indicator.
std::optional<TParteCTe> TomadorCTe(const TCTe& CTe);

}  // namespace cte::dacte
