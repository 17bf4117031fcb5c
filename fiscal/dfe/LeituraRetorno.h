#pragma once

#include <string>

#include "platform/rtl/Excecoes.h"

// The readers of the authorities' replies keep in ErroLeitura why their last reading stopped at a field they
// could not read (a malformed date, number or code); what they had read until then is only half of the reply.

// A reply its reader could not read whole.
class ERetornoIlegivel : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Raises ERetornoIlegivel with the reader's message when ErroLeitura is not empty, so that the call fails before
// anything of the half-read reply is applied or stored. A reply without the group its reader looks for is left to
// the caller.
void ExigirRetornoLido(const std::string& ErroLeitura);
