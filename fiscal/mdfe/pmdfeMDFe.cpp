#include "fiscal/mdfe/pmdfeMDFe.h"

#include "platform/rtl/Decimal.h"

namespace mdfe {

std::string TinfMDFe::VersaoTexto() const {
    // The separator is fixed: the attribute must read the same whatever the process's regional settings say.
    return versao <= 0 ? "1.00" : FormatarDecimal(versao, 2, '.');
}

std::string TinfMDFe::VersaoStr() const { return "versao=\"" + VersaoTexto() + "\""; }

}  // namespace mdfe
