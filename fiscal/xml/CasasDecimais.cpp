/*
 * Maps each listed decimal field type to its places; a new decimal type needs its own case here,
 * or it gets -1.
 */
#include "fiscal/xml/CasasDecimais.h"

int CasasDecimais(TpcnTipoCampo Tipo) {
    switch (Tipo) {
        case tcDe2:
            return 2;
        case tcDe3:
            return 3;
        case tcDe4:
            return 4;
        case tcDe5:
            return 5;
        case tcDe6:
            return 6;
        case tcDe7:
            return 7;
        case tcDe8:
            return 8;
        case tcDe10:
            return 10;
        default:
            return -1;
    }
}
