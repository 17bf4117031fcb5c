/*
 * Finds the one party that counts as the CT-e's taker and copies its data into a common shape.
 */
#include "fiscal/print/DACTeTomador.h"

namespace cte::dacte {

std::optional<TParteCTe> TomadorCTe(const TCTe& c) {
    // A named toma4 wins over whatever toma03 holds; the indicator is read only without that name.
    if (!c.ide.toma4.xNome.empty()) return ParteCTe(c.ide.toma4, c.ide.toma4.enderToma);
    switch (c.ide.toma03.Toma) {
        case tmRemetente:
            return ParteCTe(c.rem, c.rem.enderReme);
        case tmExpedidor:
            return ParteCTe(c.exped, c.exped.enderExped);
        case tmRecebedor:
            return ParteCTe(c.receb, c.receb.enderReceb);
        case tmDestinatario:
            return ParteCTe(c.dest, c.dest.enderDest);
        default:
            return std::nullopt;
    }
}

}  // namespace cte::dacte
