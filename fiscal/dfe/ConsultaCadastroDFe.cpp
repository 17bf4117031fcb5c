/*
 * Compares a state code with Mato Grosso's after converting it to upper case; an empty one gives
 * false.
 */
#include "fiscal/dfe/ConsultaCadastroDFe.h"

#include "platform/rtl/TextUtil.h"

bool UFEhMatoGrosso(const std::string& UF) { return UpperCase(UF) == UFMatoGrosso; }
