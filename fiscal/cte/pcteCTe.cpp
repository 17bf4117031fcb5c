#include "fiscal/cte/pcteCTe.h"

#include "platform/rtl/Decimal.h"

namespace cte {

std::string TInfCTe::VersaoStr() const {
    // The separator is fixed: the attribute must read the same whatever the process's regional settings say.
    const std::string valor = versao <= 0 ? "2.00" : FormatarDecimal(versao, 2, '.');
    return "versao=\"" + valor + "\"";
}

}  // namespace cte
